/*
 * Checks the command table without a main frame: the menu tree, command texts, accelerators, tool
 * bar and the rules that decide whether a command runs. Each test builds its own table, so
 * handlers bound in one do not reach another. The layout tests compare against complete expected
 * lists, so adding, removing or moving a command or button means updating the numbers and lists
 * here as well.
 */
#include "app/CCommandTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every command number that the menus reach, with the path of menus leading to it.
void CollectMenuItems(const CMenuNode& node, std::multiset<CommandId>& items) {
    // Walks the tree depth first: commands are collected at once, popups are entered recursively,
    // and nodes of other kinds are passed over.
    for (const CMenuNode& child : node.children) {
        if (child.kind == CMenuNode::Command) {
            // A multiset keeps duplicates, so a command placed in two menus is counted twice; a
            // plain set would hide that.
            items.insert(child.number);
        } else if (child.kind == CMenuNode::Popup) {
            EXPECT_FALSE(child.children.empty()) << child.text;
            CollectMenuItems(child, items);
        }
    }
}

TEST(CommandTable, EveryCommandSitsInExactlyOneMenuPlaceExceptThePaneKeys) {
    CCommandTable table;
    std::multiset<CommandId> items;
    for (const CMenuNode& menu : table.MenuBar()) {
        CollectMenuItems(menu, items);
    }
    // Goes through the table rather than the menus, so a command missing from every menu shows up
    // with a count of 0.
    for (const auto& [number, command] : table.Commands()) {
        // The two pane commands are the exception: they are expected in no menu and with an empty
        // menu path.
        std::size_t expected = (number == ID_NEXT_PANE || number == ID_PREV_PANE) ? 0 : 1;
        EXPECT_EQ(items.count(number), expected) << command.caption;
        EXPECT_EQ(command.menuPath.empty(), expected == 0) << command.caption;
    }
    // Pins the total, which the loop above cannot do because it accepts a table of any size.
    EXPECT_EQ(table.Commands().size(), 120u);
}

TEST(CommandTable, TopLevelMenusComeInOrder) {
    CCommandTable table;
    std::vector<std::string> names;
    for (const CMenuNode& menu : table.MenuBar()) {
        EXPECT_EQ(menu.kind, CMenuNode::Popup);
        names.push_back(menu.text);
    }
    // Comparing whole vectors checks order and number together, and the ampersands that mark the
    // mnemonics are part of the text.
    EXPECT_EQ(names, (std::vector<std::string>{"&File", "&Edit", "&View", "&Model", "&Skeleton",
                                               "&Animation", "&Textures", "&Camera", "&Help"}));
}

// One expected row of the table. StatusText and ToolTip are the two halves of the command's
// prompt, and either may be empty.
struct RowCase {
    CommandId number;
    const char* caption;
    const char* menuPath;
    const char* statusText;
    const char* toolTip;
};

class CommandRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(CommandRowTest, CaptionPathAndPromptHalves) {
    const RowCase& row = GetParam();
    CCommandTable table;
    const CCommand* command = table.Find(row.number);
    // Stops here on an unknown number, as the checks below dereference the pointer.
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->caption, row.caption);
    EXPECT_EQ(command->menuPath, row.menuPath);
    EXPECT_EQ(command->StatusText(), row.statusText);
    EXPECT_EQ(command->ToolTip(), row.toolTip);
}

// Captions hold the shortcut after a tab, and menu paths join the popup texts with a slash,
// ampersands included: Next Group lies in "&Edit/S&elect", which is the Select popup inside Edit.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandRowTest,
    testing::Values(RowCase{ID_FILE_SAVE_AS, "Save &As...\tCtrl+Shift+S", "&File",
                            "Save the current project specifying name.", "Save As..."},
                    RowCase{ID_IMPORT_ANIMATION, "&Animation...", "&File/&Import",
                            "Open an animation file.", "Open Animation..."},
                    RowCase{ID_EDIT_UNDO, "&Undo\tCtrl+Z", "&Edit", "Undo the last action", "Undo"},
                    RowCase{ID_SELECT_NEXT_GROUP, "Next Group\tTab", "&Edit/S&elect",
                            "Select next vertex or triangle group.", "Select Next"},
                    // A prompt without a tool-tip half, and commands with no prompt at all.
                    RowCase{ID_FILE_MRU_FILE1 + 2, "Recent File", "&File", "Open this document",
                            ""},
                    RowCase{ID_VIEW_CURSOR, "&Cursor", "&View", "", ""},
                    RowCase{ID_JOINTS_RENAME, "&Rename", "&Skeleton/&Joints", "", ""},
                    RowCase{ID_BONES_RIGID, "&Rigid...", "&Skeleton/&Bones...",
                            "Make a bone rigid, or allow length changes.", "Rigid..."},
                    RowCase{ID_PLAY_RECORD, "Re&cord", "&Animation/&Play",
                            "Capture current animation.", "Record"},
                    // Commands beyond the original table.
                    RowCase{ID_VIEW_FRAME_MODEL, "&Frame Model\tHome", "&View",
                            "Move camera to show the whole model.", "Frame Model"},
                    RowCase{ID_VIEW_SKELETON_IN_FRONT, "Skeleton in &Front", "&View",
                            "Draw joints and bones in front of the model.", "Skeleton in Front"},
                    RowCase{ID_APP_ABOUT, "&About Quorvane...", "&Help",
                            "Display program information, version number and copyright", "About"}));

TEST(CommandTable, AcceleratorsBelongToTheirCommands) {
    CCommandTable table;
    // A command can have several accelerators although its caption shows one: Undo displays Ctrl+Z
    // and also answers to Alt+Backspace.
    EXPECT_EQ(table.Find(ID_EDIT_UNDO)->accelerators,
              (std::vector<std::string>{"Ctrl+Z", "Alt+Backspace"}));
    EXPECT_EQ(table.Find(ID_SELECT_PREV_GROUP)->accelerators,
              (std::vector<std::string>{"Shift+Tab"}));
    // This command sits in no menu, so the key is listed here and not in any menu caption.
    EXPECT_EQ(table.Find(ID_NEXT_PANE)->accelerators, (std::vector<std::string>{"F6"}));
    EXPECT_EQ(table.Find(ID_VIEW_FRAME_MODEL)->accelerators, (std::vector<std::string>{"Home"}));
    EXPECT_TRUE(table.Find(ID_FILE_LOAD)->accelerators.empty());
}

TEST(CommandTable, ToolBarHoldsTwentyButtonsInFiveGroups) {
    CCommandTable table;
    std::vector<CommandId> numbers;
    for (const CToolBarButton& button : table.ToolBar()) {
        numbers.push_back(button.number);
        // Number 0 is a gap between groups; it has no icon and no command to look up, so only real
        // buttons are checked.
        if (button.number != 0) {
            EXPECT_FALSE(button.icon.empty());
            EXPECT_FALSE(table.Find(button.number)->ToolTip().empty()) << button.number;
        }
    }
    // The list has 24 entries: 20 buttons in groups of 3, 3, 5, 8 and 1, with four zeros between
    // them.
    EXPECT_EQ(numbers, (std::vector<CommandId>{ID_FILE_NEW,
                                               ID_IMPORT_BODY_PARTS,
                                               ID_FILE_SAVE,
                                               0,
                                               ID_EDIT_CUT,
                                               ID_EDIT_COPY,
                                               ID_EDIT_PASTE,
                                               0,
                                               ID_MODE_OBJECT,
                                               ID_MODE_SKELETON,
                                               ID_MODE_VERTICES,
                                               ID_MODE_FACES,
                                               ID_MODE_CAMERA,
                                               0,
                                               ID_PLAY_REWIND,
                                               ID_PLAY_REVERSE,
                                               ID_PLAY_BACK,
                                               ID_PLAY_STOP,
                                               ID_PLAY_NEXT,
                                               ID_PLAY_FORWARD,
                                               ID_PLAY_FAST_FORWARD,
                                               ID_PLAY_RECORD,
                                               0,
                                               ID_APP_ABOUT}));
}

TEST(CommandTable, UpdateRulesDecideEnableCheckAndRun) {
    CCommandTable table;
    // The lambdas below capture these three by reference, so a value changed after Bind is seen at
    // the next call.
    int runs = 0;
    bool allowed = false;
    bool on = false;

    // No handler: disabled, and running it does nothing.
    EXPECT_FALSE(table.IsEnabled(ID_VIEW_AXES));
    // Run returns whether the handler was called, which lets callers tell a disabled command from
    // one that ran.
    EXPECT_FALSE(table.Run(ID_VIEW_AXES));

    // A handler without rules: enabled and never checked.
    ASSERT_TRUE(table.Bind(ID_VIEW_AXES, [&] { ++runs; }));
    EXPECT_TRUE(table.IsEnabled(ID_VIEW_AXES));
    EXPECT_FALSE(table.IsChecked(ID_VIEW_AXES));
    EXPECT_TRUE(table.Run(ID_VIEW_AXES));
    EXPECT_EQ(runs, 1);

    // Rules: the enable rule guards Run, the check rule is read each time.
    ASSERT_TRUE(table.Bind(
        ID_VIEW_AXES, [&] { ++runs; }, [&] { return on; }, [&] { return allowed; }));
    // The enable rule returns false here, so Run refuses and the counter stays at 1.
    EXPECT_FALSE(table.Run(ID_VIEW_AXES));
    EXPECT_EQ(runs, 1);
    allowed = true;
    on = true;
    EXPECT_TRUE(table.Run(ID_VIEW_AXES));
    // The count goes from 1 to 2, not 3: only the newly bound handler ran.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(table.IsChecked(ID_VIEW_AXES));

    // Unknown numbers bind nothing and never run.
    EXPECT_FALSE(table.Bind(12345, [&] { ++runs; }));
    EXPECT_FALSE(table.Run(12345));
    EXPECT_FALSE(table.IsEnabled(12345));
    EXPECT_EQ(table.Find(12345), nullptr);
}

} // namespace
