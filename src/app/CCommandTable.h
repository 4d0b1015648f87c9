#pragma once
// The command table: every menu item, tool-bar button and accelerator of the program, by command
// number, with its caption, prompt, place in the menus, accelerators and, once bound, its handler
// and update rules. The window shell builds its menus, tool bar and shortcuts from it and routes
// every triggered command back through Run.
//
// Rules: a command with no handler is disabled; a command with a handler but no enable rule is
// enabled; a command without a check rule is never checked.

#include "app/CommandIds.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using CommandHandler = std::function<void()>;
using CommandRule = std::function<bool()>;

struct CCommand {
    CommandId number = 0;
    std::string caption;  // "&Undo\tCtrl+Z"
    std::string prompt;   // "Undo the last action\nUndo"; empty when none
    std::string menuPath; // the menus holding the item, "&File/&Import"; empty when none
    std::vector<std::string> accelerators; // portable key text, "Ctrl+Z", "Alt+Backspace"
    CommandHandler handler;
    CommandRule check;
    CommandRule enable;

    // The prompt's text before "\n" (the status-bar text) and after it (the tool tip).
    std::string StatusText() const;
    std::string ToolTip() const;
};

struct CMenuNode {
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    CommandId number = 0;            // Command
    std::string text;                // Popup caption
    std::vector<CMenuNode> children; // Popup items in order
};

struct CToolBarButton {
    CommandId number = 0; // 0: a separator
    std::string icon;     // image name under ":/icons/"
};

class CCommandTable {
public:
    // Every command of the program, without handlers.
    CCommandTable();

    const CCommand* Find(CommandId number) const;
    // Attaches the behaviour of a command; false (and nothing bound) for an unknown number.
    // Binding again replaces the earlier handler and rules.
    bool Bind(CommandId number, CommandHandler handler, CommandRule check = {},
              CommandRule enable = {});

    bool IsEnabled(CommandId number) const;
    bool IsChecked(CommandId number) const;
    // Runs the handler of an enabled command; false when the command is unknown or disabled.
    bool Run(CommandId number) const;

    const std::map<CommandId, CCommand>& Commands() const { return m_commands; }
    // The menu bar: one Popup node per top-level menu.
    const std::vector<CMenuNode>& MenuBar() const { return m_menuBar; }
    const std::vector<CToolBarButton>& ToolBar() const { return m_toolBar; }

private:
    void BuildMenus();

    std::map<CommandId, CCommand> m_commands;
    std::vector<CMenuNode> m_menuBar;
    std::vector<CToolBarButton> m_toolBar;
};
