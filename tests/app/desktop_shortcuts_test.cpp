// The shortcuts added for the desktop's habits (Ctrl+S saves): shown in their menu captions,
// bound to their commands, and clear of every key the accelerator table or the game-style
// keyboard already uses.
#include "app/CCommandTable.h"
#include "app/CommandRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The keys the game-style keyboard reads (virtual-key codes 37-40, 33, 34, 45, 46, 16, 17 and
// the numeric pad's digits and operators), by the names the key texts use.
const std::set<std::string> kGameKeyboardKeys = {
    "Left",  "Up",    "Right", "Down",  "PgUp",  "PgDown", "Ins",   "Del",
    "Shift", "Ctrl",  "Num+0", "Num+1", "Num+2", "Num+3",  "Num+4", "Num+5",
    "Num+6", "Num+7", "Num+8", "Num+9", "Num++", "Num+-",  "Num+*", "Num+/"};

// The key of a key text, after its modifiers: "S" of "Ctrl+Shift+S".
std::string MainKey(const std::string& keys) {
    for (const char* modifier : {"Ctrl+", "Shift+", "Alt+"}) {
        if (keys.rfind(modifier, 0) == 0) {
            return MainKey(keys.substr(std::string(modifier).size()));
        }
    }
    return keys;
}

// The modifiers of a key text in a fixed order, so that "Shift+Ctrl+S" and "Ctrl+Shift+S" are
// the same chord.
std::string Chord(const std::string& keys) {
    std::string chord;
    for (const char* modifier : {"Ctrl+", "Shift+", "Alt+"}) {
        if (keys.find(modifier) != std::string::npos) {
            chord += modifier;
        }
    }
    return chord + MainKey(keys);
}

TEST(DesktopShortcuts, EachCommandShowsAndAnswersItsShortcut) {
    struct Case {
        CommandId number;
        const char* caption;
        const char* keys;
    };
    const Case cases[] = {
        {ID_FILE_NEW, "&New\tCtrl+N", "Ctrl+N"},
        {ID_IMPORT_BODY_PARTS, "&Body Parts...\tCtrl+O", "Ctrl+O"},
        {ID_FILE_SAVE, "&Save\tCtrl+S", "Ctrl+S"},
        {ID_FILE_SAVE_AS, "Save &As...\tCtrl+Shift+S", "Ctrl+Shift+S"},
        {ID_APP_EXIT, "E&xit\tCtrl+Q", "Ctrl+Q"},
    };
    CCommandTable table;
    for (const Case& c : cases) {
        const CCommand* command = table.Find(c.number);
        ASSERT_NE(command, nullptr) << c.keys;
        EXPECT_EQ(command->caption, c.caption);
        EXPECT_EQ(command->accelerators, (std::vector<std::string>{c.keys}));
    }
    EXPECT_EQ(DesktopShortcutRows().size(), std::size(cases));
}

TEST(DesktopShortcuts, NoneTakesAKeyOfTheAcceleratorTableOrTheGameKeyboard) {
    std::set<std::string> taken;
    for (const AcceleratorRow& row : AcceleratorRows()) {
        taken.insert(Chord(row.keys));
    }
    std::set<std::string> added;
    for (const AcceleratorRow& row : DesktopShortcutRows()) {
        EXPECT_EQ(taken.count(Chord(row.keys)), 0u) << row.keys;
        EXPECT_EQ(kGameKeyboardKeys.count(MainKey(row.keys)), 0u) << row.keys;
        EXPECT_TRUE(added.insert(Chord(row.keys)).second) << row.keys << " twice";
    }
}

TEST(DesktopShortcuts, TheCollisionCheckSeesTheTablesKeys) {
    // The check above compares chords and main keys; these would be caught by it.
    EXPECT_EQ(Chord("Shift+Ctrl+S"), Chord("Ctrl+Shift+S"));
    EXPECT_EQ(MainKey("Ctrl+Shift+Del"), "Del");
    EXPECT_EQ(kGameKeyboardKeys.count(MainKey("Ctrl+PgUp")), 1u);
    std::set<std::string> taken;
    for (const AcceleratorRow& row : AcceleratorRows()) {
        taken.insert(Chord(row.keys));
    }
    EXPECT_EQ(taken.count(Chord("Ctrl+Z")), 1u);
}

} // namespace
