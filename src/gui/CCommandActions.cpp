/*
 * Turns the command table into Qt actions, menus and a tool bar, and keeps their captions and
 * states in step with it. The constructor creates one action per command, and the menu and tool
 * bar builders then look up those same actions by number, so a state set once shows in both
 * places. A trigger goes back through the table, and a signal follows if the command ran. State
 * refreshes read the table's rules again, while recent-file entries also depend on the count
 * stored by the last recent-file update.
 */
#include "gui/CCommandActions.h"

#include "app/CRecentFileList.h"
#include "gui/CMenuStyle.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Qt reads Shift+Tab as the Backtab key, so the sequence must name that key to ever match.
QKeySequence ToKeySequence(const std::string& keys) {
    if (keys == "Shift+Tab") {
        return QKeySequence(Qt::SHIFT | Qt::Key_Backtab);
    }
    // Portable text keeps key names such as "Ctrl" independent of the user's language and
    // platform.
    return QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
}

bool IsRecentFile(CommandId number) {
    return number >= ID_FILE_MRU_FILE1 && number < ID_FILE_MRU_FILE1 + RECENT_FILE_COUNT;
}

} // namespace

CCommandActions::CCommandActions(CCommandTable& table, QMainWindow& window)
    : QObject(&window), m_table(table), m_window(window), m_menuStyle(new CMenuStyle) {
    // A widget does not take ownership of a style set on it, so this object becomes the style's
    // parent and frees it.
    m_menuStyle->setParent(this);
    for (const auto& [number, command] : m_table.Commands()) {
        m_actions[number] = CreateAction(command);
    }
}

QAction* CCommandActions::CreateAction(const CCommand& command) {
    auto* action = new QAction(QString::fromStdString(command.caption), &m_window);
    action->setObjectName(QString("command%1").arg(command.number));
    action->setData(command.number);
    action->setStatusTip(QString::fromStdString(command.StatusText()));
    action->setToolTip(QString::fromStdString(command.ToolTip()));
    QList<QKeySequence> shortcuts;
    for (const std::string& keys : command.accelerators) {
        shortcuts.append(ToKeySequence(keys));
    }
    action->setShortcuts(shortcuts);
    // The window holds every action so accelerators work even when no menu or button shows it.
    m_window.addAction(action);
    // The lambda keeps a copy of the number, not a reference to the command.
    CommandId number = command.number;
    connect(action, &QAction::triggered, this, [this, number] {
        if (m_table.Run(number)) {
            emit CommandRan(number);
        }
    });
    return action;
}

// Gives null for a number without an action, where the builders' at() would throw.
QAction* CCommandActions::Action(CommandId number) const {
    auto found = m_actions.find(number);
    return found == m_actions.end() ? nullptr : found->second;
}

void CCommandActions::BuildMenuBar() {
    QMenuBar* bar = m_window.menuBar();
    for (const CMenuNode& node : m_table.MenuBar()) {
        QMenu* menu = bar->addMenu(QString::fromStdString(node.text));
        FillMenu(*menu, node);
    }
}

void CCommandActions::FillMenu(QMenu& menu, const CMenuNode& node) {
    // The name drops ampersands, dots and spaces, so "&File" becomes "menuFile", the name by which
    // the main window finds that menu.
    menu.setObjectName("menu" +
                       QString::fromStdString(node.text).remove('&').remove('.').remove(' '));
    menu.setStyle(m_menuStyle);
    // Update rules run whenever a menu opens.
    connect(&menu, &QMenu::aboutToShow, this, &CCommandActions::UpdateStates);
    for (const CMenuNode& child : node.children) {
        switch (child.kind) {
        case CMenuNode::Separator:
            menu.addSeparator();
            break;
        case CMenuNode::Command:
            menu.addAction(m_actions.at(child.number));
            break;
        case CMenuNode::Popup:
            FillMenu(*menu.addMenu(QString::fromStdString(child.text)), child);
            break;
        }
    }
}

QToolBar* CCommandActions::BuildToolBar() {
    auto* toolBar = new QToolBar("Toolbar", &m_window);
    toolBar->setObjectName("toolBar128");
    toolBar->setIconSize(QSize(16, 15));
    for (const CToolBarButton& button : m_table.ToolBar()) {
        // Number 0 marks a separator and has no action to look up.
        if (button.number == 0) {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = m_actions.at(button.number);
        action->setIcon(QIcon(QString(":/icons/%1.xpm").arg(QString::fromStdString(button.icon))));
        toolBar->addAction(action);
    }
    m_window.addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

void CCommandActions::UpdateState(QAction& action, CommandId number) {
    const CCommand& command = *m_table.Find(number);
    // Checkable comes first because a check mark belongs only to a checkable action. Setting it
    // emits toggled, not triggered, so a refresh never runs the command.
    action.setCheckable(static_cast<bool>(command.check));
    action.setChecked(m_table.IsChecked(number));
    bool enabled = m_table.IsEnabled(number);
    if (IsRecentFile(number)) {
        // With two paths stored, offsets 0 and 1 may be enabled, while offset 2 fails 2 < 2 and
        // stays disabled whatever its rule says.
        enabled = enabled && static_cast<std::size_t>(number - ID_FILE_MRU_FILE1) < m_recentShown;
    }
    action.setEnabled(enabled);
}

void CCommandActions::UpdateStates() {
    for (const auto& [number, action] : m_actions) {
        UpdateState(*action, number);
    }
}

void CCommandActions::UpdateRecentFiles(const CRecentFileList& recentFiles,
                                        const std::string& workDir) {
    // Stored before the loop because UpdateState compares each entry with it.
    m_recentShown = recentFiles.Paths().size();
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        CommandId number = static_cast<CommandId>(ID_FILE_MRU_FILE1 + i);
        QAction* action = m_actions.at(number);
        std::string caption = recentFiles.MenuCaption(static_cast<std::size_t>(i), workDir);
        // Only the first entry falls back to the table's caption. With no paths it stays visible
        // but disabled, since 0 < 0 is false; later entries with empty captions are hidden.
        if (i == 0 && caption.empty()) {
            caption = m_table.Find(number)->caption;
        }
        action->setText(QString::fromStdString(caption));
        action->setVisible(!caption.empty());
        UpdateState(*action, number);
    }
}
