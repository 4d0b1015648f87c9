/*
 * Keeps a list of distinct file paths, newest first and at most the capacity long, and makes menu
 * captions from it. Loading and adding both put paths in canonical form, so plain string
 * comparison finds duplicates. Changes stay in memory until Save hands the list to the settings.
 */
#include "app/CRecentFileList.h"

#include "platform/PathNames.h"

#include <algorithm>

CRecentFileList::CRecentFileList(CSettings& settings, std::size_t capacity)
    : m_settings(settings), m_capacity(capacity) {}

void CRecentFileList::Load() {
    m_paths.clear();
    for (const std::string& stored : m_settings.LoadRecentFiles()) {
        if (m_paths.size() == m_capacity) {
            break;
        }
        if (stored.empty()) {
            continue;
        }
        // Lists written by earlier versions may name one file in two ways.
        std::string path = CanonicalPath(stored);
        // Appending keeps the stored order; going through Insert would reverse it.
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) {
            m_paths.push_back(path);
        }
    }
}

void CRecentFileList::Save() const {
    m_settings.SaveRecentFiles(m_paths);
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // The same file reached through "./", "..", a relative path or a linked folder must not take
    // two entries.
    Insert(CanonicalPath(path));
}

// Expects a canonical path. With capacity 3, inserting C into A, B, C gives C, A, B; inserting D
// then drops B.
void CRecentFileList::Insert(const std::string& path) {
    auto found = std::find(m_paths.begin(), m_paths.end(), path);
    if (found != m_paths.end()) {
        m_paths.erase(found);
    }
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > m_capacity) {
        m_paths.resize(m_capacity);
    }
}

void CRecentFileList::Remove(std::size_t index) {
    if (index < m_paths.size()) {
        m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

std::string CRecentFileList::MenuCaption(std::size_t index, const std::string& workDir) const {
    if (index >= m_paths.size()) {
        return {};
    }
    const std::string& path = m_paths[index];
    std::string shown = path;
    // Only a file directly in workDir is shortened: with "/w/", "/w/a.x" shows as "a.x" but
    // "/w/s/a.x" stays whole.
    if (!workDir.empty() && path.size() > workDir.size() &&
        path.compare(0, workDir.size(), workDir) == 0 &&
        path.find('/', workDir.size()) == std::string::npos) {
        shown = path.substr(workDir.size());
    }
    std::string caption = "&" + std::to_string(index + 1) + " ";
    for (char c : shown) {
        caption += c;
        // A doubled ampersand shows as a literal one in the menu: "a&b" at index 0 becomes "&1
        // a&&b".
        if (c == '&') {
            caption += '&';
        }
    }
    return caption;
}
