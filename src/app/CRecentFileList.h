#pragma once
// The recent-file list of the File menu: at most four paths, most recent first, kept through the
// settings seam between runs.

#include "app/CommandIds.h"
#include "platform/CSettings.h"

#include <cstddef>
#include <string>
#include <vector>

class CRecentFileList {
public:
    explicit CRecentFileList(CSettings& settings, std::size_t capacity = RECENT_FILE_COUNT);

    // Reads the stored list, each path made canonical: empty and repeated entries are dropped, at
    // most capacity are kept.
    void Load();
    void Save() const;

    // Puts path first, made absolute and canonical (CanonicalPath), so one file is one entry
    // however it was named; an entry already in the list moves up instead of doubling.
    void Add(const std::string& path);
    // Forgets entry index (a file that could not be opened); out-of-range indices are ignored.
    void Remove(std::size_t index);

    const std::vector<std::string>& Paths() const { return m_paths; }
    std::size_t Capacity() const { return m_capacity; }

    // Menu text of entry index: "&1 walk.kvr" for a file in workDir (which ends with a separator),
    // else "&1 " and the whole path; "&" in a name is doubled so it is not taken as a mnemonic.
    // Empty for an index past the end.
    std::string MenuCaption(std::size_t index, const std::string& workDir) const;

private:
    void Insert(const std::string& path);

    CSettings& m_settings;
    std::size_t m_capacity;
    std::vector<std::string> m_paths;
};
