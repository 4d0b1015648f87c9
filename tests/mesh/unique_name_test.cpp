/*
 * Checks how a name is made unique by adding two random letters, with the randomness replaced by
 * fixed draws so that each result can be predicted. MakeUniqueName builds one candidate into a
 * buffer and shortens the name first if the letters would not fit. FreeName keeps a name that is
 * free, and otherwise draws candidates until its predicate accepts one or it gives up.
 */
#include "mesh/MakeUniqueName.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A generator that plays back fixed draws, then repeats the last one.
NameRandom Draws(std::vector<int> values) {
    // The position lives behind a shared pointer, so copies of the generator continue one common
    // sequence. The list needs at least one draw, because the index is clamped to the last.
    auto next = std::make_shared<size_t>(0);
    return [values, next]() {
        int value = values[std::min(*next, values.size() - 1)];
        ++*next;
        return value;
    };
}

struct UniqueNameCase {
    const char* label;
    std::string wanted;
    int maxLength;
    std::vector<int> draws;
    std::string expected;
};

class MakeUniqueNameTest : public ::testing::TestWithParam<UniqueNameCase> {};

TEST_P(MakeUniqueNameTest, BuildsTheCandidate) {
    const auto& c = GetParam();
    std::string buffer = "unchanged";
    ASSERT_TRUE(MakeUniqueName(buffer, c.wanted, c.maxLength, Draws(c.draws)));
    EXPECT_EQ(buffer, c.expected);
    EXPECT_LE(static_cast<int>(buffer.size()), std::min(c.maxLength, NAME_MAX_LENGTH));
}

const std::string kVowels30(30, 'a');

// Up to 29 characters leave room for two letters within 31. A longer name keeps its first
// character and later vowels, y included. If that is still too long, three characters in the
// middle give way to an X: 30 vowels become 13 + X + 14. With limit 3, "joint" shrinks to "joi"
// and then to "X". For the folded draws, 1 and 0 give 1 (A), 2 and 1 give 3 (C).
INSTANTIATE_TEST_SUITE_P(
    Cases, MakeUniqueNameTest,
    ::testing::Values(
        UniqueNameCase{"AppendsTwoLetters", "joint", 31, {1, 2}, "jointAB"},
        UniqueNameCase{"LastLetter", "joint", 31, {26, 26}, "jointZZ"},
        // '@' (0) and the codes above 'Z' (27..31) are drawn again.
        UniqueNameCase{"DiscardsNonLetters", "j", 31, {0, 27, 31, 3, 4}, "jCD"},
        // The high half of a draw is folded onto its low five bits.
        UniqueNameCase{"FoldsHighBits", "j", 31, {0x10000, 0x20001}, "jAC"},
        UniqueNameCase{"EmptyBecomesX", "", 31, {5, 6}, "XEF"},
        UniqueNameCase{
            "TwentyNineFits", std::string(29, 'b'), 31, {1, 1}, std::string(29, 'b') + "AA"},
        UniqueNameCase{
            "ThirtyKeepsFirstAndVowels", "abcdefghijklmnopqrstuvwxyzabcd", 31, {1, 2}, "aeiouyaAB"},
        UniqueNameCase{"AllVowelsLoseThreeInTheMiddle",
                       kVowels30,
                       31,
                       {1, 2},
                       std::string(13, 'a') + "X" + std::string(14, 'a') + "AB"},
        UniqueNameCase{"TightLimitCondensesTwice", "joint", 3, {1, 2}, "XAB"},
        UniqueNameCase{"LimitAboveThirtyOneIsThirtyOne", std::string(30, 'b'), 40, {1, 2}, "bAB"}),
    [](const auto& info) { return std::string(info.param.label); });

// Two letters and one character of the name need three places, so a limit of 2 fails and the
// buffer is not touched.
TEST(MakeUniqueName, RefusesALimitBelowThree) {
    std::string buffer = "kept";
    EXPECT_FALSE(MakeUniqueName(buffer, "joint", 2, Draws({1})));
    EXPECT_EQ(buffer, "kept");
}

TEST(FreeName, KeepsAFreeNameAndCutsItToThirtyOne) {
    auto none = [](const std::string&) { return false; };
    EXPECT_EQ(FreeName("joint", none, Draws({1})), "joint");
    EXPECT_EQ(FreeName(std::string(40, 'q'), none, Draws({1})), std::string(31, 'q'));
}

TEST(FreeName, DrawsAgainUntilTheCandidateIsFree) {
    std::set<std::string> taken{"joint", "jointAA"};
    auto isTaken = [&taken](const std::string& n) { return taken.count(n) != 0; };
    // The first two draws give the taken "jointAA", the next two "jointAB". The new candidate
    // starts again from "joint", not from the rejected one.
    EXPECT_EQ(FreeName("joint", isTaken, Draws({1, 1, 1, 2})), "jointAB");
}

// The number of attempts is bounded, so a predicate that rejects everything ends in an empty
// result.
TEST(FreeName, GivesUpWhenEveryCandidateIsTaken) {
    auto all = [](const std::string&) { return true; };
    EXPECT_EQ(FreeName("joint", all, Draws({1})), std::nullopt);
}

} // namespace
