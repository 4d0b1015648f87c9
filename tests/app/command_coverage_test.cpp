// Every command of the table through a created main frame: each one has behaviour except the few
// the menus show disabled, and the commands whose feature does not exist yet say so.
#include "app/CMainFrame.h"
#include "kit/C3dViewport.h"

#include "CMainFrameHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CommandCoverageTest : public testing::Test, public CMainFrameHarness {
protected:
    void SetUp() override { CreateFrame(); }

    // Runs command and expects the not-implemented box and status line.
    void ExpectNotImplemented(CommandId command) {
        const std::size_t asked = m_prompter.Questions().size();
        m_status.SetStatusText("");
        RunCommand(command);
        ASSERT_EQ(m_prompter.Questions().size(), asked + 1);
        EXPECT_EQ(m_prompter.Questions().back().kind, "MessageOk");
        EXPECT_EQ(m_prompter.Questions().back().caption,
                  "Sorry, this feature hasn't been implemented yet!");
        EXPECT_EQ(m_status.m_text, "Not implemented yet!");
    }
};

TEST_F(CommandCoverageTest, OnlyTheCommandsShownDisabledAreLeftWithoutAHandler) {
    // Clipboard, group files, Make Body Parts and Record have no behaviour and are shown
    // disabled; the pane keys have none either. The window binds Exit and the bar switches.
    const std::set<CommandId> unbound = {
        ID_EDIT_CUT,      ID_EDIT_COPY,     ID_EDIT_PASTE,
        ID_GROUPS_IMPORT, ID_GROUPS_EXPORT, ID_MODEL_MAKE_BODY_PARTS,
        ID_PLAY_RECORD,   ID_NEXT_PANE,     ID_PREV_PANE,
        ID_APP_EXIT,      ID_VIEW_TOOLBAR,  ID_VIEW_STATUS_BAR};
    for (const auto& [number, command] : Frame().m_commands.Commands()) {
        EXPECT_EQ(static_cast<bool>(command.handler), unbound.count(number) == 0)
            << number << " " << command.caption;
    }
}

TEST_F(CommandCoverageTest, CommandsWithoutTheirFeatureSaySo) {
    for (CommandId command :
         {ID_TEXTURES_LOAD_ALL, ID_EVENTS_SET, ID_EVENTS_CLEAR, ID_ANIM_SET_LIBRARY}) {
        SCOPED_TRACE(command);
        ExpectNotImplemented(command);
    }
}

TEST_F(CommandCoverageTest, OrthographicTogglesItsCheckButTheProjectionStaysPerspective) {
    const C3dVector corner{10, 10, 50};
    const C3dProjection before = m_wnd.GetViewport().Project(corner);
    EXPECT_FALSE(Frame().m_commands.IsChecked(ID_VIEW_ORTHOGRAPHIC));
    ExpectNotImplemented(ID_VIEW_ORTHOGRAPHIC);
    EXPECT_TRUE(Frame().m_orthographic);
    EXPECT_TRUE(Frame().m_commands.IsChecked(ID_VIEW_ORTHOGRAPHIC));
    const C3dProjection after = m_wnd.GetViewport().Project(corner);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.w, before.w);
    EXPECT_NE(after.w, 1.0); // a perspective divide, not an orthographic one

    ExpectNotImplemented(ID_VIEW_ORTHOGRAPHIC);
    EXPECT_FALSE(Frame().m_commands.IsChecked(ID_VIEW_ORTHOGRAPHIC));
}

} // namespace
