/*
 * Keeps one file's text under its path, an empty m_failure standing for success.
 */
#include "platform/CWholeText.h"

#include "platform/CStdioFile.h"

bool CWholeText::Load(CStdioFile& file) {
    if (m_loaded && m_path == file.GetFilePath()) {
        return m_failure.empty();
    }
    // Set before the attempt, so a failure is remembered as well.
    m_loaded = true;
    m_path = file.GetFilePath();
    m_failure.clear();
    m_text.clear();
    if (!file.IsOpen()) {
        m_failure = "the file is not open";
    } else if (file.GetLength() > m_maxBytes) {
        // Bytes to whole MB: 67108864 >> 20 is 64.
        m_failure = "the file is larger than " + std::to_string(m_maxBytes >> 20) + " MB";
    } else if (!file.ReadWhole(m_text)) {
        m_failure = "the file could not be read";
    }
    return m_failure.empty();
}
