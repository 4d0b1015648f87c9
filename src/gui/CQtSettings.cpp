/*
 * Keeps integers and the recent-file list in the user's own QSettings store. Integer reads and
 * writes build their key with the same helper, so a value is found again under the section and
 * name it was saved with.
 */
#include "gui/CQtSettings.h"

#include "app/CommandIds.h"

namespace {

const char* const kRecentGroup = "Recent File List";

// QSettings splits groups at "/", so section "Settings\Window" with name "Left" becomes
// "Settings/Window/Left".
QString Key(const std::string& section, const std::string& name) {
    QString key = QString::fromStdString(section) + "/" + QString::fromStdString(name);
    return key.replace('\\', '/');
}

QString RecentKey(int index) {
    return QString("%1/File%2").arg(kRecentGroup).arg(index + 1);
}

} // namespace

CQtSettings::CQtSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, "Quorvane Animator", "Quorvane") {}

int CQtSettings::GetInt(const std::string& section, const std::string& name, int fallback) {
    bool ok = false;
    int value = m_settings.value(Key(section, name)).toInt(&ok);
    return ok ? value : fallback;
}

void CQtSettings::SetInt(const std::string& section, const std::string& name, int value) {
    m_settings.setValue(Key(section, name), value);
}

std::vector<std::string> CQtSettings::LoadRecentFiles() {
    std::vector<std::string> paths;
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        QString path = m_settings.value(RecentKey(i)).toString();
        // Empty or missing slots are skipped, so the result has no gaps and may be shorter than
        // RECENT_FILE_COUNT.
        if (!path.isEmpty()) {
            paths.push_back(path.toStdString());
        }
    }
    return paths;
}

void CQtSettings::SaveRecentFiles(const std::vector<std::string>& paths) {
    // Clearing the whole group first keeps entries of a longer, older list from surviving behind a
    // shorter new one.
    m_settings.remove(kRecentGroup);
    int count = std::min(static_cast<int>(paths.size()), RECENT_FILE_COUNT);
    for (int i = 0; i < count; ++i) {
        m_settings.setValue(RecentKey(i),
                            QString::fromStdString(paths[static_cast<std::size_t>(i)]));
    }
}
