/*
 * Maps a Qt key event to a virtual-key number by trying the numeric pad's keys, then the common
 * table, then plain letters and digits.
 */
#include "gui/CVirtualKeys.h"

#include <QKeyEvent>

namespace {

struct KeyCode {
    int qtKey;
    int virtualKey;
};

constexpr KeyCode kKeys[] = {
    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},       {Qt::Key_Right, 39},  {Qt::Key_Down, 40},
    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
    {Qt::Key_Shift, 16},  {Qt::Key_Control, 17},
};

// The numeric pad's keys with Num Lock on; with it off its digits arrive as the arrows and
// paging keys above.
constexpr KeyCode kPadKeys[] = {
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109},
    {Qt::Key_Slash, 111},
};

constexpr int VK_NUMPAD0 = 96;

} // namespace

int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Qt gives pad and main-row digits the same key value, so the pad flag must be tested first: 5
    // on the pad gives 96 + 5 = 101, on the main row 53. Pad keys not matched here go on to the
    // table below.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            return VK_NUMPAD0 + (key - Qt::Key_0);
        }
        for (const KeyCode& code : kPadKeys) {
            if (code.qtKey == key) {
                return code.virtualKey;
            }
        }
    }
    for (const KeyCode& code : kKeys) {
        if (code.qtKey == key) {
            return code.virtualKey;
        }
    }
    // Qt's values for these keys equal their character codes, so A is returned as 65 without a
    // table.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return key;
    }
    return 0;
}
