#pragma once
// A file opened in text or binary mode for reading or writing, over the C library's FILE.
// Text mode differs from binary only in ReadLine / WriteString: lines lose "\r\n", "\n" or a
// lone "\r".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CStdioFile {
public:
    enum Mode : unsigned {
        modeRead = 1,
        modeWrite = 2, // creates or truncates
        modeText = 4,  // otherwise binary
    };

    CStdioFile() = default;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    bool Open(const std::string& path, unsigned mode);
    // Closes the file; false when bytes written to it could not all be stored (a full disk).
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& GetFilePath() const { return m_path; }

    // Reads up to count bytes; returns the number read (short at the end of the file).
    std::size_t Read(void* buffer, std::size_t count);
    // Writes count bytes; false when not all were written.
    bool Write(const void* buffer, std::size_t count);
    bool WriteString(const std::string& text);
    // Reads one line without its line end; false at the end of the file with nothing read.
    bool ReadLine(std::string& line);
    // Reads the whole file, from its start, into bytes in one go; false (bytes empty) when it
    // could not all be read. Callers bound GetLength first: this allocates that much.
    bool ReadWhole(std::string& bytes);

    bool Seek(std::int64_t offset, int origin = SEEK_SET);
    std::int64_t GetPosition() const;
    std::int64_t GetLength() const;
    bool Flush();

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_writing = false;
};
