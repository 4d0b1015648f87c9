#pragma once
// Settings kept in memory for one run: what the command-line tool uses (it leaves the user's
// stored settings alone) and what tests inspect. Keys are "section/name".

#include "platform/CSettings.h"

#include <map>

class CMemorySettings : public CSettings {
public:
    int GetInt(const std::string& section, const std::string& name, int fallback) override {
        auto found = m_values.find(section + "/" + name);
        return found == m_values.end() ? fallback : found->second;
    }
    void SetInt(const std::string& section, const std::string& name, int value) override {
        m_values[section + "/" + name] = value;
    }
    std::vector<std::string> LoadRecentFiles() override { return m_recent; }
    void SaveRecentFiles(const std::vector<std::string>& paths) override { m_recent = paths; }

    std::map<std::string, int> m_values;
    std::vector<std::string> m_recent;
};
