/*
 * These tests pin down the behaviour of CDataFile: number and string forms in a file and in
 * memory, open modes, end-of-file state, the table of named objects, and the import choices built
 * on that table. Most tests walk a table of cases, writing known bytes to a test folder or reading
 * back what was written, then compare value, position and end flag. The later tests use small
 * subclasses whose scan lists fixed rows, with a scripted prompter that gives queued answers and
 * records each question. Answers must be queued before the call that asks for them.
 */
#include "platform/CDataFile.h"

#include "CScriptedPrompter.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using namespace std::string_literals;

// Puts the bytes in a test file and opens it for reading on the given object. The open is checked
// with EXPECT, so a failure is reported but the caller goes on. The name matters where the file's
// title is part of the result, as in the cube.obj list test.
std::string OpenedOver(CDataFile& file, const std::string& bytes,
                       const std::string& name = "data.bin") {
    std::string path = WriteFile(TestFolder() / name, bytes);
    EXPECT_TRUE(file.OpenBinaryRead(path));
    return path;
}

// One row of the number table. The reader returns double so that a single table can hold every
// type: a double represents each 32-bit integer and each float exactly, so the results can be
// compared with plain equality.
struct NumberCase {
    const char* label;
    std::string bytes;
    std::function<double(CDataFile&)> read;
    double expected;
    std::int64_t consumed;
    bool hitEnd;
};

TEST(DataFileRead, NumbersAreLittleEndianAndZeroPastTheEnd) {
    // The s suffix is needed on rows that contain a zero byte, because a std::string built from a
    // plain literal stops at the first NUL and "\x00\x80" would become an empty file. In the short
    // rows the missing high bytes count as zero: 01 02 03 read as uint32 gives 0x030201, consumes
    // three bytes and sets the end flag.
    const NumberCase cases[] = {
        {"byte", "\x7f", [](CDataFile& f) { return f.ReadByte(); }, 127, 1, false},
        {"byte at the end", "", [](CDataFile& f) { return f.ReadByte(); }, 0, 0, true},
        {"uint16 FF FF", "\xff\xff", [](CDataFile& f) { return f.ReadUInt16(); }, 65535, 2, false},
        {"int16 FF FF", "\xff\xff", [](CDataFile& f) { return f.ReadInt16(); }, -1, 2, false},
        {"int16 00 80", "\x00\x80"s, [](CDataFile& f) { return f.ReadInt16(); }, -32768, 2, false},
        {"int16 FF 7F", "\xff\x7f", [](CDataFile& f) { return f.ReadInt16(); }, 32767, 2, false},
        {"uint32 01 02 03 04", "\x01\x02\x03\x04", [](CDataFile& f) { return f.ReadUInt32(); },
         0x04030201, 4, false},
        {"uint32 FF FF FF FF", "\xff\xff\xff\xff", [](CDataFile& f) { return f.ReadUInt32(); },
         4294967295.0, 4, false},
        {"int32 FE FF FF FF", "\xfe\xff\xff\xff", [](CDataFile& f) { return f.ReadInt32(); }, -2, 4,
         false},
        {"float 1.5", "\x00\x00\xc0\x3f"s, [](CDataFile& f) { return f.ReadFloat(); }, 1.5, 4,
         false},
        {"double -2", "\x00\x00\x00\x00\x00\x00\x00\xc0"s,
         [](CDataFile& f) { return f.ReadDouble(); }, -2.0, 8, false},
        {"uint16 over one byte", "\x34", [](CDataFile& f) { return f.ReadUInt16(); }, 0x34, 1,
         true},
        {"uint32 over three bytes", "\x01\x02\x03", [](CDataFile& f) { return f.ReadUInt32(); },
         0x030201, 3, true},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new object for each row keeps the end flag of one case from leaking into the next.
        CDataFile file;
        OpenedOver(file, c.bytes);
        EXPECT_EQ(c.read(file), c.expected);
        EXPECT_EQ(file.GetPosition(), c.consumed);
        // Taking the last byte does not count as reaching the end; only a read that wants more
        // than is there does. FF FF read as uint16 consumes both bytes and leaves the flag clear,
        // while 34 alone sets it.
        EXPECT_EQ(file.HitEnd(), c.hitEnd);
    }
}

// One row of the string table. The result is kept apart from the kept text because the two can
// differ: a cut string may still report its full length.
struct StringReadCase {
    const char* label;
    std::string bytes;
    std::function<int(CDataFile&, char*)> read;
    std::string kept;
    int result;
    std::int64_t consumed;
    bool hitEnd;
};

TEST(DataFileRead, StringFormsCutAndConsumeAsTheirRulesSay) {
    // The size counts the terminator, so size 4 keeps at most three characters. A C string is
    // consumed through its NUL even when cut: "abcdef" at size 4 keeps "abc", returns 6 and moves
    // 7 bytes. A counted string moves only over what it kept: length 5 at size 4 returns 5 but
    // stops after 4 bytes. A fixed string consumes its whole field and returns the length of the
    // kept text. The length bytes stand in literals of their own because a hex escape would
    // otherwise swallow the letters a to f that follow.
    const StringReadCase cases[] = {
        {"c string longer than size", "abcdef\0xyz"s,
         [](CDataFile& f, char* b) { return f.ReadCString(4, b); }, "abc", 6, 7, false},
        {"c string shorter than size", "ab\0xyz"s,
         [](CDataFile& f, char* b) { return f.ReadCString(8, b); }, "ab", 2, 3, false},
        {"c string of size - 1", "abc\0"s,
         [](CDataFile& f, char* b) { return f.ReadCString(4, b); }, "abc", 3, 4, false},
        {"c string without NUL", "abc", [](CDataFile& f, char* b) { return f.ReadCString(8, b); },
         "abc", 3, 3, true},
        {"counted string that fits",
         "\x03"
         "abcz",
         [](CDataFile& f, char* b) { return f.ReadCountedString(8, b); }, "abc", 3, 4, false},
        {"counted string too long",
         "\x05"
         "abcde",
         [](CDataFile& f, char* b) { return f.ReadCountedString(4, b); }, "abc", 5, 4, false},
        {"counted string cut by the end",
         "\x05"
         "ab",
         [](CDataFile& f, char* b) { return f.ReadCountedString(8, b); }, "ab", 5, 3, true},
        {"fixed string full", "abcd", [](CDataFile& f, char* b) { return f.ReadFixedString(4, b); },
         "abc", 3, 4, false},
        {"fixed string padded", "ab\0\0xy"s,
         [](CDataFile& f, char* b) { return f.ReadFixedString(6, b); }, "ab", 2, 6, false},
        {"fixed string cut by the end", "ab",
         [](CDataFile& f, char* b) { return f.ReadFixedString(6, b); }, "ab", 2, 2, true},
    };
    for (const StringReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        CDataFile file;
        OpenedOver(file, c.bytes);
        char buffer[16];
        // The fill makes sure that the terminator found below was put there by the read and is not
        // a zero left over in the buffer. The largest size passed in the table is 8, well within
        // the 16 bytes.
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(c.read(file, buffer), c.result);
        EXPECT_EQ(std::string(buffer), c.kept);
        EXPECT_EQ(file.GetPosition(), c.consumed);
        EXPECT_EQ(file.HitEnd(), c.hitEnd);
    }
}

// One row of the write table. The bytes are the complete expected file, so a surplus byte fails
// the test as surely as a wrong one.
struct WriteCase {
    const char* label;
    std::function<bool(CDataFile&)> write;
    std::string bytes;
};

TEST(DataFileWrite, EachPrimitiveWritesExactlyItsBytes) {
    // The sizes mean different things. For C, fixed and padded strings they include the
    // terminator, so "abcd" in a width of 3 becomes "ab" and a NUL. The C form stops after its
    // NUL, whereas the fixed form fills the width with zeros and the padded form with spaces
    // before a final NUL. For counted strings the maximum counts characters only, and the length
    // byte caps it at 255: 300 characters with a maximum of 1000 are stored as FF and 255
    // characters.
    const WriteCase cases[] = {
        {"byte keeps the low byte", [](CDataFile& f) { return f.WriteByte(0x1ff); }, "\xff"},
        {"uint16", [](CDataFile& f) { return f.WriteUInt16(0x1234); }, "\x34\x12"},
        {"uint32", [](CDataFile& f) { return f.WriteUInt32(0x04030201); }, "\x01\x02\x03\x04"},
        {"int32 -2", [](CDataFile& f) { return f.WriteInt32(-2); }, "\xfe\xff\xff\xff"},
        {"float 1.5", [](CDataFile& f) { return f.WriteFloat(1.5f); }, "\x00\x00\xc0\x3f"s},
        {"double -2", [](CDataFile& f) { return f.WriteDouble(-2.0); },
         "\x00\x00\x00\x00\x00\x00\x00\xc0"s},
        {"c string short", [](CDataFile& f) { return f.WriteCString(8, "ab"); }, "ab\0"s},
        {"c string long", [](CDataFile& f) { return f.WriteCString(4, "abcdef"); }, "abc\0"s},
        {"fixed string short", [](CDataFile& f) { return f.WriteFixedString(8, "ab"); },
         "ab\0\0\0\0\0\0"s},
        {"fixed string long", [](CDataFile& f) { return f.WriteFixedString(3, "abcd"); }, "ab\0"s},
        {"fixed string of the width", [](CDataFile& f) { return f.WriteFixedString(3, "abc"); },
         "ab\0"s},
        {"padded string short", [](CDataFile& f) { return f.WritePaddedString(6, "ab"); },
         "ab   \0"s},
        {"padded string long", [](CDataFile& f) { return f.WritePaddedString(4, "abcdef"); },
         "abc\0"s},
        {"counted string short", [](CDataFile& f) { return f.WriteCountedString(8, "abc"); },
         "\x03"
         "abc"},
        {"counted string cut to maximum",
         [](CDataFile& f) { return f.WriteCountedString(3, "abcdef"); },
         "\x03"
         "abc"},
        {"counted string never beyond its byte",
         [](CDataFile& f) { return f.WriteCountedString(1000, std::string(300, 'q')); },
         "\xff" + std::string(255, 'q')},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::path path = TestFolder() / "out.bin";
        {
            // The inner block ends the life of the file object before the bytes are read back,
            // since buffered output may not have reached the disk while it is still open.
            CDataFile file;
            ASSERT_TRUE(file.OpenBinaryWrite(path.string()));
            EXPECT_TRUE(c.write(file));
            EXPECT_FALSE(file.WriteFailed());
        }
        EXPECT_EQ(ReadWholeFile(path), c.bytes);
    }
}

TEST(DataFileWrite, WritingToAFileOpenedForReadingFailsAndIsRemembered) {
    CDataFile file;
    OpenedOver(file, "abc");
    // The failure shows up twice: in the return value of this call and in WriteFailed afterwards,
    // so a caller may write a whole series and check once.
    EXPECT_FALSE(file.WriteUInt32(7));
    EXPECT_TRUE(file.WriteFailed());
}

// Bytes that only the final flush tries to store are lost on a full disk: closing says so, where
// every buffered write before it looked fine.
TEST(DataFileWrite, ClosingReportsBytesThatTheDiskRefused) {
    // This Linux device accepts an open but refuses stored data with a "no space" error. Other
    // platforms may not have it, so the test is skipped there.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    CDataFile full;
    ASSERT_TRUE(full.OpenBinaryWrite("/dev/full"));
    // Four bytes fit in the stream's buffer, so this write succeeds; the error can only surface
    // when Close flushes them.
    EXPECT_TRUE(full.WriteUInt32(7));
    EXPECT_FALSE(full.Close());

    // The same steps on an ordinary file must succeed, which rules out a Close that reports
    // failure whatever happened.
    CDataFile file;
    ASSERT_TRUE(file.OpenBinaryWrite((TestFolder() / "closed.bin").string()));
    EXPECT_TRUE(file.WriteUInt32(7));
    EXPECT_TRUE(file.Close());
}

// These forms work on the caller's memory and need no open file. Reading is signed, so FF FF gives
// -1.
TEST(DataFileMemory, TwoByteFormsAreLowByteFirst) {
    const std::uint8_t minusOne[] = {0xff, 0xff};
    const std::uint8_t value[] = {0x34, 0x12};
    EXPECT_EQ(CDataFile::GetInt16(minusOne), -1);
    EXPECT_EQ(CDataFile::GetInt16(value), 0x1234);
    // The third byte is a guard. Only the low 16 bits of 0x12345 are stored, that is 0x2345 as 45
    // 23, and the guard must keep its value.
    std::uint8_t out[3] = {0, 0, 0xaa};
    CDataFile::PutUInt16(out, 0x12345);
    EXPECT_EQ(out[0], 0x45);
    EXPECT_EQ(out[1], 0x23);
    EXPECT_EQ(out[2], 0xaa);
}

// The last byte of the field is reserved for a terminator: width 4 holds three characters, and
// width 1 holds nothing but the NUL.
TEST(DataFileMemory, FixedStringFieldKeepsWhatFitsAndClearsTheRest) {
    struct Case {
        int width;
        std::string text;
        std::string field; // the whole field plus one guard byte that must stay 'X'
    };
    const Case cases[] = {
        {4, "ab", "ab\0\0X"s},
        {4, "abcd", "abc\0X"s},
        {4, "abcdefgh", "abc\0X"s},
        {1, "abc", "\0X"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char field[8];
        // Starting from X instead of zero reveals both faults at once: a tail that was not cleared
        // and a write beyond the width.
        std::memset(field, 'X', sizeof field);
        CDataFile::PutFixedString(field, c.width, c.text);
        // The explicit length, width plus one, carries the comparison past embedded NULs and
        // includes the guard byte. Without it the check would stop at the end of the text.
        EXPECT_EQ(std::string(field, c.field.size()), c.field);
    }
}

TEST(DataFileEnd, SeekForgetsTheEndAndBytesLeftCounts) {
    CDataFile file;
    OpenedOver(file, "abcd");
    EXPECT_EQ(file.BytesLeft(), 4);
    // Reading exactly the four bytes present leaves nothing over but does not set the end flag. It
    // takes the further ReadByte to set it.
    file.ReadUInt32();
    EXPECT_FALSE(file.HitEnd());
    EXPECT_EQ(file.BytesLeft(), 0);
    file.ReadByte();
    EXPECT_TRUE(file.HitEnd());
    // A successful seek clears the flag, and the count follows the new position: 4 bytes less 1
    // leaves 3.
    EXPECT_TRUE(file.Seek(1));
    EXPECT_FALSE(file.HitEnd());
    EXPECT_EQ(file.BytesLeft(), 3);
}

// A refused skip leaves the position where it was and raises the end flag, so a caller that only
// checks HitEnd notices a bad offset too, even one that points backward.
TEST(DataFileEnd, SkipToOnlyMovesForwardWithinTheFile) {
    struct Case {
        const char* label;
        std::int64_t from;
        std::int64_t to;
        bool moved;
    };
    // The file holds ten bytes, so 10 is a valid target just behind the last byte and 11 is the
    // first one refused. A step of zero length counts as a move.
    const Case cases[] = {
        {"forward", 2, 6, true},           {"to the very end", 2, 10, true},
        {"zero-length step", 4, 4, false}, {"backward", 6, 2, false},
        {"beyond the end", 2, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CDataFile file;
        OpenedOver(file, "0123456789");
        ASSERT_TRUE(file.Seek(c.from));
        EXPECT_EQ(file.SkipTo(c.to), c.moved);
        EXPECT_EQ(file.HitEnd(), !c.moved);
        EXPECT_EQ(file.GetPosition(), c.moved ? c.to : c.from);
    }
}

TEST(DataFileOpen, ModesCreateReadAndRefuseAsDocumented) {
    std::filesystem::path folder = TestFolder();
    // One object goes through all the modes, which also checks that it can be opened again after a
    // failed open and after Close.
    CDataFile file;
    EXPECT_FALSE(file.OpenTextRead((folder / "missing.txt").string()));
    EXPECT_FALSE(file.OpenBinaryRead((folder / "missing.bin").string()));

    ASSERT_TRUE(file.OpenTextWrite((folder / "a.txt").string()));
    EXPECT_TRUE(file.WriteString("line one\nline two\n"));
    file.Close();
    ASSERT_TRUE(file.OpenTextRead((folder / "a.txt").string()));
    std::string line;
    EXPECT_TRUE(file.ReadLine(line));
    // ReadLine hands over the text without its newline.
    EXPECT_EQ(line, "line one");
    file.Close();

    // Opening for reading and writing must not empty the file it was meant to edit.
    std::string path = WriteFile(folder / "keep.bin", "precious");
    // Both calls are expected to fail although the file exists. Comparing the content afterwards
    // proves that the refusal happened without truncating it.
    EXPECT_FALSE(file.OpenBinaryReadWrite(path));
    EXPECT_FALSE(file.OpenTextReadWrite(path));
    EXPECT_EQ(ReadWholeFile(path), "precious");
}

TEST(DataFileTable, GrowsByOneHundredRowsAndKeepsEveryRow) {
    CDataFile file;
    for (int i = 0; i < 150; ++i) {
        ASSERT_TRUE(file.AddObject("row" + std::to_string(i), i * 10));
        // Capacity is the rows in use plus the spare ones. It stays at 100 for rows 0 to 99 and
        // becomes 200 when row 100, the 101st, is added.
        int capacity = file.ObjectCount() + file.SpareRows();
        EXPECT_EQ(capacity, i < 100 ? 100 : 200) << "after row " << i;
    }
    ASSERT_EQ(file.ObjectCount(), 150);
    // The first and last rows of each block of one hundred in use: these are the places where a
    // copy made while growing would lose or shift something.
    for (int i : {0, 99, 100, 149}) {
        EXPECT_STREQ(file.Object(i).name, ("row" + std::to_string(i)).c_str());
        EXPECT_EQ(file.Object(i).offset, i * 10);
    }
    file.ClearObjects();
    EXPECT_EQ(file.ObjectCount(), 0);
    // Clearing gives up the spare capacity as well as the rows.
    EXPECT_EQ(file.SpareRows(), 0);
    EXPECT_FALSE(file.IsScanned());
}

TEST(DataFileTable, NamesAreCutToThirtyNineCharactersAndBadRowsRefused) {
    CDataFile file;
    // 45 characters must come back as the first 39, and the name of exactly 39 below must survive
    // whole.
    std::string longName(45, 'n');
    ASSERT_TRUE(file.AddObject(longName, 0));
    EXPECT_EQ(std::string(file.Object(0).name), longName.substr(0, 39));
    ASSERT_TRUE(file.AddObject(std::string(39, 'm'), 5));
    EXPECT_EQ(std::string(file.Object(1).name), std::string(39, 'm'));

    EXPECT_FALSE(file.AddObject("negative", -1));
    // The sum is made in 64 bits, because adding 1 to INT32_MAX as an int would overflow before
    // the call. An offset above the 32-bit range has to be refused, not cut down.
    EXPECT_FALSE(file.AddObject("too far", std::int64_t{INT32_MAX} + 1));
    // A refused row must not take up a place in the table.
    EXPECT_EQ(file.ObjectCount(), 2);

    EXPECT_TRUE(file.SetObject(1, "renamed", 7));
    EXPECT_STREQ(file.Object(1).name, "renamed");
    EXPECT_EQ(file.Object(1).offset, 7);
    // Index 2 equals the count, so this shows that SetObject replaces existing rows and cannot
    // append one.
    EXPECT_FALSE(file.SetObject(2, "beyond", 0));
    EXPECT_FALSE(file.SetObject(-1, "before", 0));
}

// Splitting moves back over the digits at the end but keeps at least one character for the base,
// so "123" gives "1" and 23, and "7" stays whole with number 0. Digits followed by a letter, as in
// "b7c", are not a frame number.
TEST(DataFileNames, SplitFrameNameTakesTrailingDigitsButNeverTheFirstCharacter) {
    struct Case {
        std::string name;
        std::string base;
        int number;
    };
    // Leading zeros do not count, so "012" is 12. A number too large for an int stops at INT_MAX
    // and does not wrap around.
    const Case cases[] = {
        {"walk012", "walk", 12},
        {"run", "run", 0},
        {"123", "1", 23},
        {"7", "7", 0},
        {"", "", 0},
        {"a_001", "a_", 1},
        {"b7c", "b7c", 0},
        {"x99999999999", "x", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with values that no case expects, so a path that returns without
        // setting them, for example on the empty name, would be caught.
        std::string base = "stale";
        int number = -5;
        CDataFile::SplitFrameName(c.name, base, number);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(number, c.number);
    }
}

// A format whose scan lists fixed rows, counting how often it runs and moving the file position
// as a real scan does.
class CListedFile : public CDataFile {
public:
    // Passing false for hasDefault makes GetDefaultObject report that there is nothing to choose,
    // which the choice test without a default object needs.
    explicit CListedFile(std::vector<std::string> rows, bool hasDefault = true)
        : m_rows(std::move(rows)), m_hasDefault(hasDefault) {}
    bool GetDefaultObject(int& object) override {
        object = 0;
        return m_hasDefault;
    }
    // Public so that a test can tell a scan that ran again from a list served out of the existing
    // rows.
    int m_scans = 0;

protected:
    // Rebuilds the table from the fixed rows, all at offset 0. SetScanned comes last: it marks the
    // table as complete, and that mark lets later list calls use the rows without another scan.
    void ScanObjects() override {
        ++m_scans;
        ClearObjects();
        for (const std::string& row : m_rows) {
            AddObject(row, 0);
        }
        // Going to the end and reading once more leaves the position moved and the end flag set.
        // The caller has to restore both, and the test on scanning once checks that it does.
        Seek(0, SEEK_END);
        ReadByte();
        SetScanned();
    }

private:
    std::vector<std::string> m_rows;
    bool m_hasDefault;
};

// The same fixed rows, but with the import choice that first asks whether to load everything. The
// constructors are inherited, so both variants are built alike.
class CLoadAllFile : public CListedFile {
public:
    using CListedFile::CListedFile;
    // Hands all arguments on to ChooseLoadAllOption, so a call through a CDataFile reference
    // reaches that variant by virtual dispatch.
    bool ChooseImportOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                            int& sequence, int& object, bool& loadAll, bool framesMode) override {
        return ChooseLoadAllOption(prompter, title, defaultObject, sequence, object, loadAll,
                                   framesMode);
    }
};

TEST(DataFileNames, ListsFollowTheRowsOrTheFileTitle) {
    struct Case {
        const char* label;
        std::vector<std::string> rows;
        bool frames;
        int whole;
        std::vector<std::string> listed;
    };
    // "b7" already contains a digit and keeps its name, while "a" and even the empty name get
    // _001. Only neighbouring rows are joined into a sequence, so "walk003" after "run001" makes a
    // second "walk". With the whole flag set, the rows are ignored in favour of the file title:
    // "cube1" as a frame, "cube" as a sequence.
    const Case cases[] = {
        {"frames add _001 to names without a digit",
         {"a", "b7", ""},
         true,
         0,
         {"a_001", "b7", "_001"}},
        {"whole file as one frame", {"a", "b7"}, true, 1, {"cube1"}},
        {"sequences join consecutive equal bases",
         {"walk001", "walk002", "run001", "walk003"},
         false,
         0,
         {"walk", "run", "walk"}},
        {"whole file as one sequence", {"walk001"}, false, 1, {"cube"}},
        {"no rows", {}, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CListedFile file(c.rows);
        OpenedOver(file, "0123", "cube.obj");
        // The old entry must be gone afterwards, also in the case without rows, where success
        // means an empty list and a count of 0.
        std::vector<std::string> names = {"stale"};
        int count = -1;
        bool listed = c.frames ? file.ListFrameNames(count, names, c.whole)
                               : file.ListSequenceNames(count, names, c.whole);
        EXPECT_TRUE(listed);
        EXPECT_EQ(names, c.listed);
        EXPECT_EQ(count, static_cast<int>(c.listed.size()));
    }
}

TEST(DataFileNames, EnsureScannedScansOnceAndLeavesPositionAndEndAlone) {
    CListedFile file({"one", "two"});
    OpenedOver(file, "0123456789");
    // A position in the middle of the file, since both 0 and the end could be reached without any
    // restoring.
    ASSERT_TRUE(file.Seek(3));
    std::vector<std::string> names;
    int count = 0;
    // The first list call triggers the scan. The two further lists below must be served from the
    // same rows, leaving the scan count at 1.
    ASSERT_TRUE(file.ListObjectNames(count, names));
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_FALSE(file.HitEnd());
    file.ListFrameNames(count, names, 0);
    file.ListSequenceNames(count, names, 0);
    EXPECT_EQ(file.m_scans, 1);
    EXPECT_TRUE(file.IsScanned());
}

// An accepted answer that carries an item code: zero and up is a row, -1 the root, and -2 and
// below a sequence.
ScriptedAnswer Frame(int data) {
    ScriptedAnswer answer;
    answer.data = data;
    return answer;
}

ScriptedAnswer Yes() {
    return ScriptedAnswer();
}

// Serves as "no" to the import question and as cancel in the frame dialog.
ScriptedAnswer No() {
    ScriptedAnswer answer;
    answer.ok = false;
    return answer;
}

// Collects everything ChooseImportOption gives back. The -9 values are expected by no case, and
// loadAll starts as true so that a choice of a single object has to clear it.
struct Choice {
    bool result = false;
    int defaultObject = -1;
    int sequence = -9;
    int object = -9;
    bool loadAll = true;
};

// Calls through the base class, so the same helper exercises the plain variant and the load-all
// variant.
Choice Choose(CDataFile& file, CPrompter& prompter, bool framesMode,
              const std::string& title = "") {
    Choice c;
    c.result = file.ChooseImportOption(prompter, title, c.defaultObject, c.sequence, c.object,
                                       c.loadAll, framesMode);
    return c;
}

TEST(DataFileChoice, OneObjectAsksNothing) {
    for (bool loadAllVariant : {false, true}) {
        SCOPED_TRACE(loadAllVariant ? "load-all variant" : "plain");
        CListedFile plain({"only"});
        CLoadAllFile withLoadAll({"only"});
        // The cast gives both arms of the conditional a common type. The result is a reference to
        // one of the two objects, so no copy is made and the virtual calls still reach the derived
        // class.
        CDataFile& file = loadAllVariant ? static_cast<CDataFile&>(withLoadAll) : plain;
        OpenedOver(file, "x");
        // No answer is queued, because with one row neither variant may ask. Both return row 0 in
        // sequence 0 directly.
        CScriptedPrompter prompter;
        Choice c = Choose(file, prompter, true);
        EXPECT_TRUE(c.result);
        EXPECT_EQ(c.object, 0);
        EXPECT_EQ(c.sequence, 0);
        EXPECT_FALSE(c.loadAll);
        EXPECT_EQ(c.defaultObject, 0);
        EXPECT_TRUE(prompter.Questions().empty());
    }
}

TEST(DataFileChoice, PlainChoiceAsksForAFrameAndReadsTheChosenItem) {
    struct Case {
        const char* label;
        ScriptedAnswer answer;
        bool result;
        int object;
        int sequence;
    };
    // The item code is turned into a row and a sequence. A sequence code gives the sequence as -2
    // minus the code: -3 becomes sequence 1, "run", whose first row is 2. A frame keeps its row
    // with sequence -1, the root becomes row 0, and cancel leaves both at 0.
    const Case cases[] = {
        {"a frame", Frame(2), true, 2, -1},
        {"the root", Frame(-1), true, 0, -1},
        {"the first sequence", Frame(-2), true, 0, 0},
        {"the second sequence", Frame(-3), true, 2, 1},
        {"cancel", No(), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CListedFile file({"walk001", "walk002", "run001"});
        OpenedOver(file, "x");
        CScriptedPrompter prompter;
        prompter.Queue(c.answer);
        Choice choice = Choose(file, prompter, true);
        EXPECT_EQ(choice.result, c.result);
        EXPECT_EQ(choice.object, c.object);
        EXPECT_EQ(choice.sequence, c.sequence);
        EXPECT_FALSE(choice.loadAll);
        // This has to be an ASSERT, since the next line takes the first question and would index
        // an empty list otherwise.
        ASSERT_EQ(prompter.Questions().size(), 1u);
        const PromptRecord& asked = prompter.Questions()[0];
        EXPECT_EQ(asked.kind, "ChooseFrame");
        EXPECT_EQ(asked.caption, "Select the name of a frame to load:");
        EXPECT_EQ(asked.list, (std::vector<std::string>{"walk001", "walk002", "run001"}));
    }
}

TEST(DataFileChoice, PlainChoiceOffersSequencesUnderTheGivenTitle) {
    CListedFile file({"walk001", "walk002", "run001"});
    OpenedOver(file, "x");
    CScriptedPrompter prompter;
    // The dialog lists sequences this time, yet the code means the same: -3 is still the second
    // sequence.
    prompter.Queue(Frame(-3));
    Choice c = Choose(file, prompter, false, "Pick an animation");
    EXPECT_TRUE(c.result);
    EXPECT_EQ(c.sequence, 1);
    ASSERT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(prompter.Questions()[0].caption, "Pick an animation");
    EXPECT_EQ(prompter.Questions()[0].list, (std::vector<std::string>{"walk", "run"}));
}

TEST(DataFileChoice, PlainChoiceFailsWithoutADefaultObject) {
    // There are two rows to choose from, but the missing default object makes the call fail before
    // any question is asked.
    CListedFile file({"a1", "a2"}, false);
    OpenedOver(file, "x");
    CScriptedPrompter prompter;
    EXPECT_FALSE(Choose(file, prompter, true).result);
    EXPECT_TRUE(prompter.Questions().empty());
}

TEST(DataFileChoice, LoadAllVariantAsksTheImportOptionFirst) {
    struct Case {
        const char* label;
        std::vector<ScriptedAnswer> answers;
        std::vector<std::string> kinds;
        bool result;
        bool loadAll;
        int object;
        int sequence;
    };
    // A yes ends the matter after one question. A no leads on to the frame dialog, which works as
    // in the plain variant: code -3 is sequence 1, and since "box" and "ball" are sequences of one
    // row each, it starts at row 1. A second no cancels the import.
    const Case cases[] = {
        {"load all", {Yes()}, {"AskImportOption"}, true, true, 0, 0},
        {"select a frame",
         {No(), Frame(1)},
         {"AskImportOption", "ChooseFrame"},
         true,
         false,
         1,
         -1},
        {"select a sequence",
         {No(), Frame(-3)},
         {"AskImportOption", "ChooseFrame"},
         true,
         false,
         1,
         1},
        {"select, then cancel",
         {No(), No()},
         {"AskImportOption", "ChooseFrame"},
         false,
         false,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CLoadAllFile file({"box", "ball"});
        OpenedOver(file, "x");
        CScriptedPrompter prompter;
        for (const ScriptedAnswer& answer : c.answers) {
            prompter.Queue(answer);
        }
        Choice choice;
        // A start value of 5 shows that the default object is written in each case, also on
        // cancel; it must come back as the 0 that GetDefaultObject gives.
        choice.defaultObject = 5;
        choice.result = file.ChooseImportOption(prompter, "", choice.defaultObject, choice.sequence,
                                                choice.object, choice.loadAll, true);
        EXPECT_EQ(choice.result, c.result);
        EXPECT_EQ(choice.loadAll, c.loadAll);
        EXPECT_EQ(choice.object, c.object);
        EXPECT_EQ(choice.sequence, c.sequence);
        EXPECT_EQ(choice.defaultObject, 0);
        // Comparing the kinds as a list checks the order of the questions as well as their number.
        std::vector<std::string> kinds;
        for (const PromptRecord& asked : prompter.Questions()) {
            kinds.push_back(asked.kind);
        }
        EXPECT_EQ(kinds, c.kinds);
        // Only the cases that reach the frame dialog have a second question to look at. Its names
        // carry _001 because neither row contains a digit.
        if (kinds.size() == 2) {
            EXPECT_EQ(prompter.Questions()[1].caption, "Select the name of a frame to load:");
            EXPECT_EQ(prompter.Questions()[1].list,
                      (std::vector<std::string>{"box_001", "ball_001"}));
        }
    }
}

} // namespace
