// fuzz-seeds: ../shared/testdata/bmp/* ../shared/testdata/pcx/* ../shared/testdata/tga/*
// fuzz-seeds: ../shared/testdata/md2/* ../shared/testdata/ms3d/* ../shared/testdata/3ds/*
//
// The byte-level primitives every binary reader stands on, driven by the file itself: each byte
// read as an operation code picks the next read, seek or object-table edit, whose operands come
// from the bytes after it. Every result is checked against the input held in memory, so a wrong
// value, a wrong position, a missed end of file or a write past a buffer all stop the run.

#include "FuzzFile.h"

#include "cli/CCliPrompter.h"
#include "platform/CDataFile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "datafile: %s\n", what);
        std::abort();
    }
}

// Operations read from the file, so that a file which seeks backwards still ends.
constexpr int MAX_OPERATIONS = 512;

class CDataFileRun {
public:
    CDataFileRun(const std::uint8_t* data, std::size_t size, const std::string& path)
        : m_data(data), m_size(static_cast<std::int64_t>(size)) {
        Check(m_file.OpenBinaryRead(path), "the input file does not open");
    }

    void Run() {
        // The end flag is left as the operations leave it, so that each checks it carries over.
        for (int i = 0; i < MAX_OPERATIONS && m_file.GetPosition() < m_size; ++i) {
            Execute(m_file.ReadByte());
        }
        Check(m_file.BytesLeft() == Left(m_file.GetPosition()), "BytesLeft at the end");
        CheckTable();
    }

private:
    std::uint8_t At(std::int64_t i) const { return i >= 0 && i < m_size ? m_data[i] : 0; }
    std::int64_t Left(std::int64_t position) const {
        return std::max<std::int64_t>(0, m_size - position);
    }

    // The little-endian value of width bytes at position, zeros past the end.
    std::uint64_t Expected(std::int64_t position, int width) const {
        std::uint64_t value = 0;
        for (int k = width - 1; k >= 0; --k) {
            value = (value << 8) | At(position + k);
        }
        return value;
    }

    // After a read that wanted `wanted` bytes at `start`: the file moved over the bytes it had
    // and says whether it ran out.
    void CheckMoved(std::int64_t start, std::int64_t wanted, bool endBefore, const char* what) {
        std::int64_t got = std::min(wanted, Left(start));
        if (m_file.GetPosition() != start + got) {
            std::fprintf(stderr, "datafile: %s moved to %lld, not %lld\n", what,
                         static_cast<long long>(m_file.GetPosition()),
                         static_cast<long long>(start + got));
            std::abort();
        }
        Check(m_file.HitEnd() == (endBefore || got < wanted), what);
    }

    // The number reader `which` picks, its value as the bits it read.
    std::uint64_t ReadNumber(int which) {
        switch (which) {
        case 0:
            return m_file.ReadByte();
        case 1:
            return m_file.ReadUInt16();
        case 2:
            return static_cast<std::uint16_t>(m_file.ReadInt16());
        case 3:
            return m_file.ReadUInt32();
        case 4:
            return static_cast<std::uint32_t>(m_file.ReadInt32());
        case 5:
            return std::bit_cast<std::uint32_t>(m_file.ReadFloat());
        default:
            return std::bit_cast<std::uint64_t>(m_file.ReadDouble());
        }
    }

    void CheckNumber(int which) {
        static const int WIDTHS[] = {1, 2, 2, 4, 4, 4, 8};
        static const char* const NAMES[] = {"ReadByte",  "ReadUInt16", "ReadInt16", "ReadUInt32",
                                            "ReadInt32", "ReadFloat",  "ReadDouble"};
        std::int64_t start = m_file.GetPosition();
        bool endBefore = m_file.HitEnd();
        std::uint64_t value = ReadNumber(which);
        Check(value == Expected(start, WIDTHS[which]), NAMES[which]);
        CheckMoved(start, WIDTHS[which], endBefore, NAMES[which]);
    }

    // A buffer of exactly `size` bytes on the heap, so that a write past it is caught.
    static std::unique_ptr<char[]> Buffer(int size) {
        return std::make_unique<char[]>(static_cast<std::size_t>(std::max(size, 1)));
    }

    std::string ReadCString() {
        int size = m_file.ReadByte() - 16; // some sizes of 0 and below
        std::int64_t start = m_file.GetPosition();
        bool endBefore = m_file.HitEnd();
        std::unique_ptr<char[]> buffer = Buffer(size);
        int length = m_file.ReadCString(size, buffer.get());
        std::int64_t stored = 0;
        while (At(start + stored) != 0) {
            ++stored;
        }
        Check(length == stored, "ReadCString's length");
        if (size > 0) {
            std::int64_t kept = std::min<std::int64_t>(stored, size - 1);
            Check(std::memcmp(buffer.get(), m_data + std::min(start, m_size),
                              static_cast<std::size_t>(kept)) == 0 &&
                      buffer[kept] == '\0',
                  "ReadCString's text");
        }
        // A string that runs to the end of the file also reads the end's zero.
        CheckMoved(start, stored + 1, endBefore, "ReadCString");
        return size > 0 ? std::string(buffer.get()) : std::string();
    }

    void ReadCountedString() {
        int size = m_file.ReadByte() - 16;
        std::int64_t start = m_file.GetPosition();
        bool endBefore = m_file.HitEnd();
        std::unique_ptr<char[]> buffer = Buffer(size);
        int stored = m_file.ReadCountedString(size, buffer.get());
        Check(stored == At(start), "ReadCountedString's length");
        int kept = std::clamp(stored, 0, std::max(0, size - 1));
        for (int k = 0; k < kept && size > 0; ++k) {
            Check(buffer[k] == static_cast<char>(At(start + 1 + k)), "ReadCountedString's text");
        }
        Check(size <= 0 || buffer[kept] == '\0', "ReadCountedString's end");
        CheckMoved(start, 1 + kept, endBefore, "ReadCountedString");
    }

    void ReadFixedString() {
        int width = m_file.ReadByte() - 16;
        std::int64_t start = m_file.GetPosition();
        bool endBefore = m_file.HitEnd();
        std::unique_ptr<char[]> buffer = Buffer(width);
        int length = m_file.ReadFixedString(width, buffer.get());
        if (width <= 0) {
            Check(length == 0, "ReadFixedString of no width");
            CheckMoved(start, 0, endBefore, "ReadFixedString of no width");
            return;
        }
        int expected = 0;
        while (expected < width - 1 && At(start + expected) != 0) {
            ++expected;
        }
        Check(length == expected, "ReadFixedString's length");
        // The length stops at the first zero, so it never runs past the file's bytes.
        Check(std::memcmp(buffer.get(), m_data + std::min(start, m_size),
                          static_cast<std::size_t>(length)) == 0,
              "ReadFixedString's text");
        CheckMoved(start, width, endBefore, "ReadFixedString");
    }

    void Seek() {
        std::int64_t offset = m_file.ReadUInt16() % (m_size + 8);
        Check(m_file.Seek(offset) && m_file.GetPosition() == offset && !m_file.HitEnd(), "Seek");
        Check(m_file.BytesLeft() == Left(offset), "BytesLeft after Seek");
    }

    void SkipTo() {
        std::int64_t here = m_file.GetPosition();
        std::int64_t offset = static_cast<std::int16_t>(m_file.ReadUInt16()) + here;
        here = m_file.GetPosition();
        bool endBefore = m_file.HitEnd();
        bool allowed = offset > here && offset <= m_size;
        Check(m_file.SkipTo(offset) == allowed, "SkipTo's answer");
        Check(m_file.GetPosition() == (allowed ? offset : here), "SkipTo's position");
        Check(m_file.HitEnd() == (endBefore || !allowed), "SkipTo's end");
        Check(m_file.BytesLeft() == Left(m_file.GetPosition()), "BytesLeft after SkipTo");
    }

    static std::string Stored(const std::string& name) {
        return name.substr(0, DATAFILE_NAME_SIZE - 1);
    }

    void AddObject() {
        std::string name = ReadCString();
        std::int64_t offset = m_file.ReadInt32();
        bool allowed = offset >= 0;
        Check(m_file.AddObject(name, offset) == allowed, "AddObject's answer");
        if (allowed) {
            m_rows.emplace_back(Stored(name), offset);
        }
    }

    void SetObject() {
        int index = m_file.ReadByte() - 2;
        std::string name = ReadCString();
        std::int64_t offset = m_file.ReadInt32();
        bool allowed = index >= 0 && index < static_cast<int>(m_rows.size()) && offset >= 0;
        Check(m_file.SetObject(index, name, offset) == allowed, "SetObject's answer");
        if (allowed) {
            m_rows[static_cast<std::size_t>(index)] = {Stored(name), offset};
        }
    }

    void SplitFrameName() {
        std::string name = ReadCString();
        std::string base;
        int number = -1;
        CDataFile::SplitFrameName(name, base, number);
        std::string digits = name.substr(std::min(base.size(), name.size()));
        Check(name.rfind(base, 0) == 0 && (name.empty() || !base.empty()), "SplitFrameName's base");
        Check(digits.find_first_not_of("0123456789") == std::string::npos,
              "SplitFrameName's digits");
        Check(base.size() <= 1 || base.back() < '0' || base.back() > '9',
              "SplitFrameName left a digit");
        Check(number >= 0 &&
                  (digits.size() > 9 || number == (digits.empty() ? 0 : std::stoi(digits))),
              "SplitFrameName's number");
    }

    void ChooseImportOption() {
        CliAnswers answers;
        answers.object = m_file.ReadByte() % 4 - 1;
        bool framesMode = (m_file.ReadByte() & 1) != 0;
        std::ostringstream messages;
        CCliPrompter prompter(answers, messages);
        int defaultObject = -1, sequence = -1, object = -1;
        bool loadAll = true;
        std::vector<std::string> names;
        int count = 0;
        if (framesMode) {
            m_file.ListFrameNames(count, names, 0);
        } else {
            m_file.ListSequenceNames(count, names, 0);
        }
        if (m_file.ChooseImportOption(prompter, "", defaultObject, sequence, object, loadAll,
                                      framesMode)) {
            Check(object >= 0 && (names.empty() || object < count), "ChooseImportOption's object");
            // Without a question asked the answer is the first sequence, 0, even of an empty table.
            Check(sequence < std::max<int>(1, static_cast<int>(names.size())),
                  "ChooseImportOption's sequence");
        }
    }

    // The table the file holds is the one its edits made, whatever was listed in between.
    void CheckTable() {
        Check(m_file.ObjectCount() == static_cast<int>(m_rows.size()), "ObjectCount");
        std::vector<std::string> names;
        int count = -1;
        m_file.ListObjectNames(count, names);
        Check(count == static_cast<int>(m_rows.size()) && names.size() == m_rows.size(),
              "ListObjectNames's count");
        std::vector<std::string> frames;
        m_file.ListFrameNames(count, frames, 0);
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const ObjectEntry& row = m_file.Object(static_cast<int>(i));
            Check(row.name == m_rows[i].first && names[i] == m_rows[i].first, "a row's name");
            Check(row.offset == m_rows[i].second, "a row's offset");
            Check(frames[i].rfind(names[i], 0) == 0, "a frame name");
        }
    }

    void Execute(std::uint8_t operation) {
        switch (operation % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            CheckNumber(operation % 16);
            break;
        case 7:
            ReadCString();
            break;
        case 8:
            ReadCountedString();
            break;
        case 9:
            ReadFixedString();
            break;
        case 10:
            Seek();
            break;
        case 11:
            SkipTo();
            break;
        case 12:
            AddObject();
            break;
        case 13:
            SetObject();
            break;
        case 14:
            SplitFrameName();
            break;
        default:
            ChooseImportOption();
            break;
        }
    }

    const std::uint8_t* m_data;
    std::int64_t m_size;
    CDataFile m_file;
    std::vector<std::pair<std::string, std::int64_t>> m_rows;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile file(".bin");
    CDataFileRun run(data, size, file.Write(data, size));
    run.Run();
    return 0;
}
