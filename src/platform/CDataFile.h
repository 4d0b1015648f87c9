#pragma once
// The base of every file reader and writer: fixed opening modes, little-endian primitives and the
// fixed string forms over CStdioFile, and the object table (the named objects a file holds, each
// with the offset where reading it starts) with the choice the user makes before an import.
//
// Reading past the end of the file yields zero bytes, and the file remembers that it happened
// (HitEnd) until the next Seek or ClearEnd, so a reader can refuse a truncated file instead of
// taking the zeros for data.

#include "platform/CStdioFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPrompter;

// Width of an object name in the table, its NUL included: names keep at most 39 characters.
constexpr int DATAFILE_NAME_SIZE = 40;
// Rows the object table grows by whenever it is full.
constexpr int DATAFILE_TABLE_GROWTH = 100;

struct ObjectEntry {
    char name[DATAFILE_NAME_SIZE] = {};
    std::int32_t offset = 0;
};

class CDataFile : public CStdioFile {
public:
    CDataFile() = default;
    virtual ~CDataFile() = default;

    // Opening: each returns whether the file is open. Write forms create or truncate the file.
    bool OpenTextRead(const std::string& path);
    bool OpenTextWrite(const std::string& path);
    bool OpenBinaryRead(const std::string& path);
    bool OpenBinaryWrite(const std::string& path);
    // Read-write forms: an existing file opened for reading and writing, its content kept.
    // CStdioFile has no mode that opens without truncating, so these refuse (false) rather than
    // destroy the file's content; no format uses them.
    bool OpenTextReadWrite(const std::string& path);
    bool OpenBinaryReadWrite(const std::string& path);

    // True once a read wanted more bytes than the file had left.
    bool HitEnd() const { return m_hitEnd; }
    void ClearEnd() { m_hitEnd = false; }
    // Bytes between the position and the end of the file (0 when not open).
    std::int64_t BytesLeft() const;
    // Seeks as CStdioFile does and forgets an end reached before.
    bool Seek(std::int64_t offset, int origin = SEEK_SET);
    // Moves to offset only when it lies after the position and not beyond the end of the file;
    // otherwise marks the end as reached and returns false. Chunk and section walkers use it so
    // that a zero or backward length cannot make them loop.
    bool SkipTo(std::int64_t offset);

    // Reading primitives, low byte first; missing bytes read as 0 and set HitEnd.
    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16();
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32();
    float ReadFloat();
    double ReadDouble();
    // Reads a NUL-terminated string whole (up to and including its NUL, or to the end of the
    // file); keeps at most size - 1 characters in buffer, always terminated when size > 0.
    // Returns the length of the string as stored in the file.
    int ReadCString(int size, char* buffer);
    // Reads a length byte L, then min(L, size - 1) characters into buffer, terminated. The other
    // characters of a longer string stay unread. Returns L.
    int ReadCountedString(int size, char* buffer);
    // Reads width bytes into buffer and makes the last of them NUL; returns the string length.
    int ReadFixedString(int width, char* buffer);

    // Writing primitives, low byte first; each returns false when the file refused the bytes,
    // and WriteFailed stays true from then on.
    bool WriteByte(unsigned value);
    bool WriteUInt16(unsigned value);
    bool WriteUInt32(std::uint32_t value);
    bool WriteInt32(std::int32_t value);
    // The float's 32-bit pattern, as WriteInt32 writes it.
    bool WriteFloat(float value);
    bool WriteDouble(double value);
    // The text and a NUL, the text cut to width - 1 characters.
    bool WriteCString(int width, const std::string& text);
    // Exactly width bytes: the text cut to width - 1 characters, then NUL bytes.
    bool WriteFixedString(int width, const std::string& text);
    // Exactly width bytes: the text cut to width - 1 characters, blanks up to width - 1, a NUL.
    bool WritePaddedString(int width, const std::string& text);
    // A length byte n = min(length, maximum, 255), then n characters.
    bool WriteCountedString(int maximum, const std::string& text);
    bool WriteFailed() const { return m_writeFailed; }

    // The same forms over memory.
    static std::int16_t GetInt16(const std::uint8_t* bytes);
    static void PutUInt16(std::uint8_t* bytes, unsigned value);
    // Fills all width bytes: the text cut to width - 1 characters, then NUL bytes.
    static void PutFixedString(char* destination, int width, const std::string& text);

    // The object table.
    void ClearObjects();
    // Appends a row (the name cut to 39 characters); false when memory runs out or the offset
    // does not fit a row, the table then keeping its rows.
    bool AddObject(const std::string& name, std::int64_t offset);
    // Rewrites an existing row; false for an index outside the table.
    bool SetObject(int index, const std::string& name, std::int64_t offset);
    int ObjectCount() const { return m_objectCount; }
    int SpareRows() const { return m_spareRows; }
    // Row index, which must be below ObjectCount.
    const ObjectEntry& Object(int index) const { return m_objects[index]; }
    bool IsScanned() const { return m_scanned; }

    // Splits a trailing decimal number off a name, never taking its first character:
    // 'walk012' -> 'walk', 12; 'run' -> 'run', 0; '123' -> '1', 23. Numbers too large for an
    // int give INT_MAX.
    static void SplitFrameName(const std::string& name, std::string& base, int& number);
    // The file's name without folder and extension ('cube' for '/models/cube.obj').
    std::string GetFileTitle() const;

    virtual bool GetDefaultObject(int& object);
    // Asks what to import. title empty: the frame chooser's own caption. framesMode offers frame
    // names, otherwise sequence names. On return object is a position in that list (the first
    // frame of a chosen sequence, 0 for the root), sequence the chosen sequence (counted from 0)
    // or -1 when a frame or the root was chosen, and loadAll whether every object is wanted.
    // False when the user cancelled.
    virtual bool ChooseImportOption(CPrompter& prompter, const std::string& title,
                                    int& defaultObject, int& sequence, int& object, bool& loadAll,
                                    bool framesMode);
    // With whole nonzero the single name file title; otherwise each row's base name where it
    // differs from the one before.
    virtual bool ListSequenceNames(int& count, std::vector<std::string>& names, int whole);
    // With whole nonzero the single name file title + "1"; otherwise each row's name, with
    // "_001" appended when it does not end in a digit.
    virtual bool ListFrameNames(int& count, std::vector<std::string>& names, int whole);
    virtual bool ListObjectNames(int& count, std::vector<std::string>& names);
    // Fills the table once, leaving the file position and the end flag as they were.
    virtual void EnsureScanned();

protected:
    // Fills the table from the file; the base class holds no objects.
    virtual void ScanObjects() {}
    void SetScanned() { m_scanned = true; }
    // The choice of the formats whose files hold several meshes: "Load All" or one frame.
    bool ChooseLoadAllOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                             int& sequence, int& object, bool& loadAll, bool framesMode);

private:
    std::size_t ReadBytes(std::uint8_t* bytes, std::size_t count);
    bool WriteBytes(const void* bytes, std::size_t count);
    bool OfferedNames(bool framesMode, std::vector<std::string>& names);
    bool RunFrameChooser(CPrompter& prompter, const std::string& title,
                         const std::vector<std::string>& names, int& sequence, int& object);
    static void StoreName(ObjectEntry& row, const std::string& name);
    static int FirstOfSequence(const std::vector<std::string>& names, int sequence);

    bool m_scanned = false;
    int m_objectCount = 0;
    std::unique_ptr<ObjectEntry[]> m_objects;
    int m_spareRows = 0;
    bool m_hitEnd = false;
    bool m_writeFailed = false;
};
