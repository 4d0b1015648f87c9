#pragma once
// The program's command vocabulary as plain data, in the shape of the resources it mirrors: the
// string rows (number, caption, prompt), the menu layout, the accelerator table, the desktop
// shortcuts and tool bar 128.
// CCommandTable turns these into its commands; nothing else reads them directly.

#include "app/CommandIds.h"

#include <span>

struct CommandRow {
    CommandId number;
    const char* caption; // "&" marks the mnemonic, "\t" separates the accelerator shown
    const char* prompt;  // "status text\ntool tip"; "" when the command has none
};

// One line of the menu layout, read like a menu script: a Popup opens a (sub)menu named by text,
// End closes the innermost open one; Items and Separators go into the innermost open menu.
struct MenuLayoutLine {
    enum Kind { Popup, Item, Separator, End };
    Kind kind;
    CommandId number = 0;       // Item only
    const char* text = nullptr; // Popup only
};

struct AcceleratorRow {
    const char* keys; // portable key text: "Ctrl+Z", "Shift+Del", "Tab"
    CommandId number;
};

// A tool-bar button; number 0 is a separator. icon names an image under ":/icons/".
struct ToolBarRow {
    CommandId number;
    const char* icon;
};

std::span<const CommandRow> CommandRows();
std::span<const MenuLayoutLine> MenuLayout();
std::span<const AcceleratorRow> AcceleratorRows();
// The shortcuts added for this platform's habits (Ctrl+S saves); they never take a key of the
// accelerator table or of the game-style keyboard.
std::span<const AcceleratorRow> DesktopShortcutRows();
std::span<const ToolBarRow> ToolBarRows();
