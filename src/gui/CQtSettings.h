#pragma once
// The settings seam over QSettings: organisation "Quorvane Animator", application "Quorvane".
// Sections keep their names with "\" written as "/" ("Settings\Window" is the group
// "Settings/Window"); the recent-file list is the group "Recent File List" with File1..File4.

#include "platform/CSettings.h"

#include <QSettings>

class CQtSettings : public CSettings {
public:
    CQtSettings();

    // A stored value that is missing or not an integer gives the fallback.
    int GetInt(const std::string& section, const std::string& name, int fallback) override;
    void SetInt(const std::string& section, const std::string& name, int value) override;
    std::vector<std::string> LoadRecentFiles() override;
    void SaveRecentFiles(const std::vector<std::string>& paths) override;

private:
    QSettings m_settings;
};
