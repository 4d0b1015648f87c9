#pragma once
// The settings seam: integers by section and value name, and the recent-file list.
// QSettings in the program (gui/CQtSettings), a map in tests (tests/support/CMapSettings).

#include <string>
#include <vector>

class CSettings {
public:
    virtual ~CSettings() = default;
    virtual int GetInt(const std::string& section, const std::string& name, int fallback) = 0;
    virtual void SetInt(const std::string& section, const std::string& name, int value) = 0;
    // The recent-file list, most recent first.
    virtual std::vector<std::string> LoadRecentFiles() = 0;
    virtual void SaveRecentFiles(const std::vector<std::string>& paths) = 0;
};
