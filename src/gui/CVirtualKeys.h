#pragma once
// The virtual-key codes the input devices know keys by, for Qt's key events: arrows 37 to 40,
// Page Up 33, Page Down 34, Insert 45, Delete 46, Shift 16, Ctrl 17, the numeric pad's digits
// 96 to 105 and its * + - / as 106, 107, 109, 111, letters and digits by their character.

class QKeyEvent;

// 0 for keys without a code the devices could use.
int VirtualKeyOf(const QKeyEvent& event);
