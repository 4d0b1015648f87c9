/*
 * Checks, table by table, how a line of OBJ text is cut into tokens and how those become numbers.
 * CObjLine separates the statement from its operands, ReadNumbers and ParseObjCorner turn operands
 * into values, and ResolveObjIndex turns a corner's number into a zero-based index. Refused input
 * shows as false, or as -1 for an index.
 */
#include "formats/CObjLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const CObjLine& line) {
    std::vector<std::string> tokens;
    // An empty statement is left out, so a skipped line yields an empty list and not one empty
    // string.
    if (!line.Statement().empty()) {
        tokens.emplace_back(line.Statement());
    }
    for (int i = 0; i < line.OperandCount(); ++i) {
        tokens.emplace_back(line.Operand(i));
    }
    return tokens;
}

// A line is skipped exactly when no token stands before its comment.
TEST(ObjLine, CutsAtBlanksAndTabsAndEndsAtAComment) {
    std::string corners;
    std::vector<std::string> fan = {"f"};
    for (int i = 1; i <= 936; ++i) {
        corners += " " + std::to_string(i) + "/" + std::to_string(i);
        fan.push_back(std::to_string(i) + "/" + std::to_string(i));
    }
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    // A # ends the line even inside a token, so skin#2 gives skin. The long rows show that neither
    // a 5000-character name nor a face of 936 corners is cut short.
    const Case cases[] = {
        {"v 1 2 3", {"v", "1", "2", "3"}},
        {"\t f  1/2/3\t4//5 ", {"f", "1/2/3", "4//5"}},
        {"", {}},
        {" \t ", {}},
        {"# a comment", {}},
        {"#no blank", {}},
        {"  \t# indented comment", {}},
        {"f 1 2 3 # tri", {"f", "1", "2", "3"}},
        {"f 1 2 3# tri # again", {"f", "1", "2", "3"}},
        {"usemtl skin#2", {"usemtl", "skin"}},
        {"o#name", {"o"}},
        {"usemtl\tmy\tskin", {"usemtl", "my", "skin"}},
        {"g " + std::string(254, 'n'), {"g", std::string(254, 'n')}},
        {"g " + std::string(5000, 'n') + " x", {"g", std::string(5000, 'n'), "x"}},
        {"f" + corners, fan},
        {"# " + std::string(1000, 'c'), {}},
        {std::string(300, ' '), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        CObjLine line;
        line.Assign(c.text);
        EXPECT_EQ(Tokens(line), c.tokens);
        // The cast comes before the subtraction, so an empty list gives -1, raised to 0, and not a
        // wrapped unsigned value.
        EXPECT_EQ(line.OperandCount(), std::max(static_cast<int>(c.tokens.size()) - 1, 0));
        EXPECT_EQ(line.IsSkipped(), c.tokens.empty());
    }
}

TEST(ObjLine, TokensAreTakenOneByOneOffTheFront) {
    // The escape is \t followed by the letters ab, so the first token is ab.
    std::string_view rest = " \tab  c\t";
    std::vector<std::string> taken;
    for (std::string_view token = TakeObjToken(rest); !token.empty(); token = TakeObjToken(rest)) {
        taken.emplace_back(token);
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(rest, "");
}

TEST(ObjLine, ReadsNumbersOrRefusesOperandsThatAreNone) {
    struct Case {
        std::string text;
        int count;
        bool ok;
        std::vector<float> values;
    };
    // A number is read as far as it goes, so 1.5abc gives 1.5, and operands past the count are
    // ignored. 1e-60 underflows to 0 and passes, while 1e39 exceeds float's largest value of about
    // 3.4e38 and is refused.
    const Case cases[] = {
        {"v 1 -2.5 3e2", 3, true, {1.0f, -2.5f, 300.0f}},
        {"v +1 .5 -.25", 3, true, {1.0f, 0.5f, -0.25f}},
        {"v 1.5abc 2 3", 3, true, {1.5f, 2.0f, 3.0f}},
        {"v 1 2 3 4", 3, true, {1.0f, 2.0f, 3.0f}},
        {"vt 0.25 0.75", 2, true, {0.25f, 0.75f}},
        {"v 1e-60 0 0", 3, true, {0.0f, 0.0f, 0.0f}},
        {"v 1 2", 3, false, {}},
        {"v", 3, false, {}},
        {"v a 2 3", 3, false, {}},
        {"v 1 nan 3", 3, false, {}},
        {"v 1 inf 3", 3, false, {}},
        {"v 1 1e39 3", 3, false, {}},
        {"v 1 +-2 3", 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CObjLine line;
        line.Assign(c.text);
        // No row expects -7, so a slot left unwritten shows up even where 0 is expected.
        float out[3] = {-7.0f, -7.0f, -7.0f};
        ASSERT_EQ(line.ReadNumbers(c.count, out), c.ok);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(out[i], c.values[i]) << "number " << i;
        }
    }
}

TEST(ObjLine, CornerFieldsAreVertexTextureNormalAndEmptyOnesAbsent) {
    struct Case {
        std::string token;
        bool ok;
        std::optional<long> vertex, texture, normal;
    };
    // Only the vertex field is required. A 0 still parses here; it is ResolveObjIndex that turns
    // it down. The last number is too large even for a 64-bit long.
    const Case cases[] = {
        {"5", true, 5, std::nullopt, std::nullopt},
        {"5/2", true, 5, 2, std::nullopt},
        {"5//3", true, 5, std::nullopt, 3},
        {"5/2/3", true, 5, 2, 3},
        {"-1/-2/-3", true, -1, -2, -3},
        {"5/", true, 5, std::nullopt, std::nullopt},
        {"5/2/", true, 5, 2, std::nullopt},
        {"0", true, 0, std::nullopt, std::nullopt},
        {"7x/2", true, 7, 2, std::nullopt},
        {"/2/3", false, std::nullopt, {}, {}},
        {"a/2", false, std::nullopt, {}, {}},
        {"5/b", false, 5, {}, {}},
        {"5/2/c", false, 5, 2, {}},
        {"99999999999999999999", false, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        ObjCornerNumbers corner;
        ASSERT_EQ(ParseObjCorner(c.token, corner), c.ok);
        // The fields of a refused corner are not compared.
        if (c.ok) {
            EXPECT_EQ(corner.vertex, c.vertex);
            EXPECT_EQ(corner.texture, c.texture);
            EXPECT_EQ(corner.normal, c.normal);
        }
    }
}

TEST(ObjLine, IndicesCountFromOneOrBackFromTheLastItemRead) {
    struct Case {
        long number;
        int count;
        int index;
    };
    // With 10 items, -3 gives 10 - 3 = 7, while 0 and numbers past either end give -1. The last
    // two lie one beyond the range of a 32-bit int, so they must be refused before any narrowing.
    const Case cases[] = {
        {1, 10, 0},  {10, 10, 9},  {11, 10, -1},          {0, 10, -1},
        {-1, 10, 9}, {-10, 10, 0}, {-11, 10, -1},         {-1, 0, -1},
        {1, 0, -1},  {-3, 10, 7},  {2147483648L, 10, -1}, {-2147483649L, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " of " + std::to_string(c.count));
        EXPECT_EQ(ResolveObjIndex(c.number, c.count), c.index);
    }
}

} // namespace
