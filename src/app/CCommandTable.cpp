/*
 * Builds one map of commands by number from static row tables, then hangs accelerators, tool-bar
 * buttons and the menu tree on it. The command rows must be read first, because the later steps
 * look commands up with at(), which throws for an unknown number. Handlers and rules arrive
 * afterwards through Bind, and Run consults the same state that IsEnabled reports.
 */
#include "app/CCommandTable.h"

#include "app/CommandRows.h"

#include <cstddef>

std::string CCommand::StatusText() const {
    // Without a newline find gives npos, and substr then returns the whole prompt.
    return prompt.substr(0, prompt.find('\n'));
}

std::string CCommand::ToolTip() const {
    std::size_t newline = prompt.find('\n');
    // The npos test matters: npos + 1 wraps to 0, which would return the whole prompt as the tool
    // tip.
    return newline == std::string::npos ? std::string() : prompt.substr(newline + 1);
}

CCommandTable::CCommandTable() {
    for (const CommandRow& row : CommandRows()) {
        // A number that occurs twice shares one entry, and the later row's texts win.
        CCommand& command = m_commands[row.number];
        command.number = row.number;
        command.caption = row.caption;
        command.prompt = row.prompt;
    }
    for (std::span<const AcceleratorRow> rows : {AcceleratorRows(), DesktopShortcutRows()}) {
        for (const AcceleratorRow& row : rows) {
            m_commands.at(row.number).accelerators.emplace_back(row.keys);
        }
    }
    for (const ToolBarRow& row : ToolBarRows()) {
        m_toolBar.push_back({row.number, row.icon != nullptr ? row.icon : ""});
    }
    BuildMenus();
}

namespace {

CMenuNode MenuNode(CMenuNode::Kind kind, CommandId number, std::string text) {
    CMenuNode node;
    node.kind = kind;
    node.number = number;
    node.text = std::move(text);
    return node;
}

// Reads the items of one open menu up to its End line, recording each command's menu path.
void ReadMenuItems(std::span<const MenuLayoutLine> layout, std::size_t& line,
                   const std::string& path, CMenuNode& menu,
                   std::map<CommandId, CCommand>& commands) {
    while (line < layout.size()) {
        const MenuLayoutLine& entry = layout[line++];
        switch (entry.kind) {
        case MenuLayoutLine::End:
            return;
        case MenuLayoutLine::Separator:
            menu.children.push_back(MenuNode(CMenuNode::Separator, 0, {}));
            break;
        case MenuLayoutLine::Item:
            menu.children.push_back(MenuNode(CMenuNode::Command, entry.number, {}));
            // A command placed in several menus keeps the path of the last one read.
            commands.at(entry.number).menuPath = path;
            break;
        case MenuLayoutLine::Popup: {
            CMenuNode popup = MenuNode(CMenuNode::Popup, 0, entry.text);
            ReadMenuItems(layout, line, path + "/" + entry.text, popup, commands);
            menu.children.push_back(std::move(popup));
            break;
        }
        }
    }
}

} // namespace

void CCommandTable::BuildMenus() {
    std::span<const MenuLayoutLine> layout = MenuLayout();
    std::size_t line = 0;
    while (line < layout.size()) {
        const MenuLayoutLine& entry = layout[line++];
        // The kind isn't checked here, so a top-level line must be one that opens a menu.
        CMenuNode popup = MenuNode(CMenuNode::Popup, 0, entry.text);
        ReadMenuItems(layout, line, entry.text, popup, m_commands);
        m_menuBar.push_back(std::move(popup));
    }
}

const CCommand* CCommandTable::Find(CommandId number) const {
    auto found = m_commands.find(number);
    return found == m_commands.end() ? nullptr : &found->second;
}

bool CCommandTable::Bind(CommandId number, CommandHandler handler, CommandRule check,
                         CommandRule enable) {
    auto found = m_commands.find(number);
    if (found == m_commands.end()) {
        return false;
    }
    // Binding an empty handler disables the command again.
    found->second.handler = std::move(handler);
    found->second.check = std::move(check);
    found->second.enable = std::move(enable);
    return true;
}

bool CCommandTable::IsEnabled(CommandId number) const {
    const CCommand* command = Find(number);
    if (command == nullptr || !command->handler) {
        return false;
    }
    // The rule is tested before the call because calling an empty std::function throws.
    return !command->enable || command->enable();
}

bool CCommandTable::IsChecked(CommandId number) const {
    const CCommand* command = Find(number);
    return command != nullptr && command->check && command->check();
}

bool CCommandTable::Run(CommandId number) const {
    // The enable rule is evaluated again at this moment, so a trigger from an outdated menu state
    // cannot run a disabled command.
    if (!IsEnabled(number)) {
        return false;
    }
    m_commands.at(number).handler();
    return true;
}
