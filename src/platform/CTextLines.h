#pragma once
// The lines of a text held in memory, cut as CStdioFile::ReadLine cuts a file's: each line ends
// at "\n", "\r\n", a lone "\r" (old Macintosh files) or the end of the text, and comes without
// its line end. Readers that load a whole file once walk it with this instead of reading it again
// line by line.

#include <cstddef>
#include <string_view>

class CTextLines {
public:
    explicit CTextLines(std::string_view text, std::size_t start = 0)
        : m_text(text), m_position(start < text.size() ? start : text.size()) {}

    // The next line; false at the end of the text with nothing left.
    bool Next(std::string_view& line) {
        if (m_position >= m_text.size()) {
            return false;
        }
        std::size_t end = m_text.find_first_of("\r\n", m_position);
        if (end == std::string_view::npos) {
            end = m_text.size();
        }
        line = m_text.substr(m_position, end - m_position);
        m_position = end < m_text.size() ? end + 1 : end;
        if (end < m_text.size() && m_text[end] == '\r' && m_position < m_text.size() &&
            m_text[m_position] == '\n') {
            ++m_position;
        }
        return true;
    }

    // Offset of the first byte not read yet.
    std::size_t Position() const { return m_position; }

private:
    std::string_view m_text;
    std::size_t m_position;
};
