/*
 * Wraps one C FILE handle whose path and writing flag are set on opening and cleared on closing.
 * Opening closes any earlier file first, so one object can serve several files in turn. With no
 * file open, reads and writes fail and the position and length are -1. The destructor drops the
 * result of closing, so a caller that must know its data was stored calls Close itself.
 */
#include "platform/CStdioFile.h"

#include <unistd.h>

CStdioFile::~CStdioFile() {
    Close();
}

bool CStdioFile::Open(const std::string& path, unsigned mode) {
    Close();
    // modeText changes nothing here, as the stream is binary either way. modeRead | modeWrite
    // gives "w+b", which truncates just as "wb" does.
    const char* how = (mode & modeWrite) ? ((mode & modeRead) ? "w+b" : "wb") : "rb";
    m_file = std::fopen(path.c_str(), how);
    if (m_file != nullptr) {
        m_path = path;
        m_writing = (mode & modeWrite) != 0;
    }
    return m_file != nullptr;
}

bool CStdioFile::Close() {
    bool complete = true;
    if (m_file != nullptr) {
        // Buffered bytes reach the file only here; a full disk shows now, and the data is on the
        // disk before a caller renames the file over the one it replaces.
        if (m_writing) {
            complete = std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
        }
        // fclose stands first so that the handle is released even when the flush failed.
        complete = std::fclose(m_file) == 0 && complete;
        m_file = nullptr;
    }
    m_path.clear();
    m_writing = false;
    return complete;
}

std::size_t CStdioFile::Read(void* buffer, std::size_t count) {
    if (m_file == nullptr || count == 0) {
        return 0;
    }
    return std::fread(buffer, 1, count, m_file);
}

bool CStdioFile::Write(const void* buffer, std::size_t count) {
    if (m_file == nullptr) {
        return false;
    }
    return count == 0 || std::fwrite(buffer, 1, count, m_file) == count;
}

bool CStdioFile::WriteString(const std::string& text) {
    return Write(text.data(), text.size());
}

bool CStdioFile::ReadLine(std::string& line) {
    line.clear();
    if (m_file == nullptr) {
        return false;
    }
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(m_file)) != EOF) {
        any = true;
        if (c == '\n') {
            break;
        }
        // "\r\n" and a lone "\r" (old Macintosh files) end a line as "\n" does.
        if (c == '\r') {
            // Looks one byte ahead: "a\rb" puts "b" back for the next call, while "a\r\nb"
            // swallows the "\n".
            const int next = std::fgetc(m_file);
            if (next != '\n' && next != EOF) {
                std::ungetc(next, m_file);
            }
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    // An empty line returns true with line empty, which tells it from the end of the file.
    return any;
}

bool CStdioFile::ReadWhole(std::string& bytes) {
    bytes.clear();
    std::int64_t length = GetLength();
    if (length < 0 || !Seek(0)) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(length));
    if (Read(bytes.data(), bytes.size()) != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool CStdioFile::Seek(std::int64_t offset, int origin) {
    return m_file != nullptr && std::fseek(m_file, static_cast<long>(offset), origin) == 0;
}

std::int64_t CStdioFile::GetPosition() const {
    return m_file == nullptr ? -1 : static_cast<std::int64_t>(std::ftell(m_file));
}

std::int64_t CStdioFile::GetLength() const {
    if (m_file == nullptr) {
        return -1;
    }
    // The position is put back afterwards, so asking for the length does not disturb reading.
    long here = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    long end = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return end;
}

bool CStdioFile::Flush() {
    return m_file != nullptr && std::fflush(m_file) == 0;
}
