#pragma once
// The Qt face of the command table: one QAction per command, the menu bar and tool bar 128 built
// from the table's layout, shortcuts from its accelerators, and the enable and check states
// refreshed from its update rules. Triggering an action runs the command through the table.

#include "app/CCommandTable.h"

#include <QObject>

#include <map>

class CMenuStyle;
class CRecentFileList;
class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

class CCommandActions : public QObject {
    Q_OBJECT
public:
    CCommandActions(CCommandTable& table, QMainWindow& window);

    // Builds the menu bar and the tool bar (object name "toolBar128") of the window.
    void BuildMenuBar();
    QToolBar* BuildToolBar();

    QAction* Action(CommandId number) const;
    // Re-reads the enable and check rules of every command.
    void UpdateStates();
    // Shows the recent files as the File menu's entries; with none, one disabled "Recent File".
    void UpdateRecentFiles(const CRecentFileList& recentFiles, const std::string& workDir);

signals:
    // After a command ran, so the window can refresh what the command changed.
    void CommandRan(CommandId number);

private:
    QAction* CreateAction(const CCommand& command);
    void FillMenu(QMenu& menu, const CMenuNode& node);
    void UpdateState(QAction& action, CommandId number);

    CCommandTable& m_table;
    QMainWindow& m_window;
    std::map<CommandId, QAction*> m_actions;
    CMenuStyle* m_menuStyle; // every menu's style; the menus do not own it
    std::size_t m_recentShown = 0;
};
