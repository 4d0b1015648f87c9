#pragma once
// The whole text of a text-format file, read once and kept for the scans and reads that walk it.
// Files larger than a cap are refused before a byte of them is read; asking again for the same
// path gives the text (or the reason it could not be had) without reading the file again.

#include <cstdint>
#include <string>

class CStdioFile;

class CWholeText {
public:
    explicit CWholeText(std::int64_t maxBytes) : m_maxBytes(maxBytes) {}

    // The text of the open file, unless that of the same path is held already. False, with the
    // reason in Failure(), when the file is not open, is larger than the cap or cannot be read.
    bool Load(CStdioFile& file);

    const std::string& Text() const { return m_text; }
    const std::string& Failure() const { return m_failure; }

private:
    std::int64_t m_maxBytes;
    bool m_loaded = false;
    std::string m_path;
    std::string m_text;
    std::string m_failure;
};
