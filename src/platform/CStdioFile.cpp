#include "platform/CStdioFile.h"

CStdioFile::~CStdioFile() {
    Close();
}

bool CStdioFile::Open(const std::string& path, unsigned mode) {
    Close();
    const char* how = (mode & modeWrite) ? ((mode & modeRead) ? "w+b" : "wb") : "rb";
    m_file = std::fopen(path.c_str(), how);
    if (m_file != nullptr) {
        m_path = path;
    }
    return m_file != nullptr;
}

void CStdioFile::Close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_path.clear();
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
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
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
    long here = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    long end = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return end;
}

bool CStdioFile::Flush() {
    return m_file != nullptr && std::fflush(m_file) == 0;
}
