#include "platform/CStdioFile.h"
#include "platform/CTextLines.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The defaulted comparison covers text and position together, so two lists match only if both
// agree on every line.
struct Line {
    std::string text;
    std::int64_t next; // position after the line
    bool operator==(const Line&) const = default;
};

std::vector<Line> FileLines(CStdioFile& file) {
    std::vector<Line> lines;
    std::string text;
    while (file.ReadLine(text)) {
        lines.push_back({text, file.GetPosition()});
    }
    return lines;
}

// Copies each view into a string of its own. Positions count from the beginning of the text, not
// from the start offset, so they compare directly with file positions.
std::vector<Line> MemoryLines(std::string_view bytes, std::size_t start = 0) {
    std::vector<Line> lines;
    CTextLines cursor(bytes, start);
    std::string_view text;
    while (cursor.Next(text)) {
        lines.push_back({std::string(text), static_cast<std::int64_t>(cursor.Position())});
    }
    return lines;
}

// Lines cut from memory are the lines the file gives, at the same positions, so a reader may
// load a file once and keep the offsets it would have seen reading it line by line.
TEST(TextLines, CutAsTheFileCutsItsLines) {
    // The suffix keeps the text after the embedded NUL, and the very long line is there to outgrow
    // a read buffer of usual size.
    const std::string cases[] = {
        "",       "one",         "one\ntwo\n",        "one\r\ntwo\r\n\r\n",
        "\n\n\n", "a\rb\r\r\nc", "nul\0inside\nend"s, std::string(100000, 'x') + "\nshort",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        CStdioFile file;
        ASSERT_TRUE(file.Open(WriteFile(TestFolder() / "lines.txt", bytes), CStdioFile::modeRead));
        std::vector<Line> expected = FileLines(file);
        EXPECT_EQ(MemoryLines(bytes), expected);
        if (!expected.empty()) {
            std::size_t second = static_cast<std::size_t>(expected.front().next);
            // Starting at the second line must give the rest of the list unchanged: for
            // "one\ntwo\n" the start is 4 and what remains is "two" with position 8.
            EXPECT_EQ(MemoryLines(bytes, second),
                      std::vector<Line>(expected.begin() + 1, expected.end()));
        }
    }
}

// Files from old Macintosh tools end their lines with a lone "\r": read as one line, an OBJ of
// them would give a single vertex.
TEST(TextLines, EveryKindOfLineEndEndsALine) {
    const std::string bytes = "a\rb\r\nc\nd\r\re";
    const std::vector<std::string> expected = {"a", "b", "c", "d", "", "e"};
    CStdioFile file;
    ASSERT_TRUE(file.Open(WriteFile(TestFolder() / "ends.txt", bytes), CStdioFile::modeRead));
    std::vector<std::string> fromFile, fromMemory;
    for (const Line& line : FileLines(file)) {
        fromFile.push_back(line.text);
    }
    for (const Line& line : MemoryLines(bytes)) {
        fromMemory.push_back(line.text);
    }
    EXPECT_EQ(fromFile, expected);
    EXPECT_EQ(fromMemory, expected);
}

TEST(TextLines, AStartBeyondTheTextGivesNoLine) {
    // 4 is the length of the text, the first start with nothing left to read.
    EXPECT_TRUE(MemoryLines("abc\n", 4).empty());
    EXPECT_TRUE(MemoryLines("abc\n", 99).empty());
}

TEST(StdioFile, ReadWholeGivesEveryByteFromTheStart) {
    const std::string bytes = "first\r\n\0second\nno end"s;
    CStdioFile file;
    ASSERT_TRUE(file.Open(WriteFile(TestFolder() / "whole.bin", bytes), CStdioFile::modeRead));
    std::string line;
    // Moves the position past the first line, so ReadWhole has to go back to the beginning by
    // itself.
    ASSERT_TRUE(file.ReadLine(line));
    std::string whole = "stale";
    ASSERT_TRUE(file.ReadWhole(whole));
    EXPECT_EQ(whole, bytes);

    CStdioFile closed;
    // A failed read must also empty the string, so old content cannot pass for the file's.
    whole = "stale";
    EXPECT_FALSE(closed.ReadWhole(whole));
    EXPECT_TRUE(whole.empty());
}

} // namespace
