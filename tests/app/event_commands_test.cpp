// File > Import > "&Events..." and the Events submenu through the main frame: what each says on
// the status line or in a box, and what the event library holds afterwards.
#include "app/CMainFrame.h"

#include "CFrameFolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Drives the event commands through the frame that the folder fixture supplies. A test queues the
// answers first and then runs the command, because the scripted prompter replies while the command
// is still running. Afterwards it compares the status line, the last recorded question and the
// names in the frame's event library.
class EventCommandsTest : public CFrameFolderTest {
protected:
    const Names& Events() { return Frame().m_eventLibrary.Names(); }
    // Runs a load command on a file typed into its dialog.
    void Load(CommandId command, const std::string& path) {
        m_prompter.QueueText(path);
        RunCommand(command);
    }
};

TEST_F(EventCommandsTest, BothLoadCommandsSayWhatTheyOpenedOrWhyNot) {
    // Both commands work on the same frame, so the second round starts from the library the first
    // one left. Finding exactly None, walk and run again shows that a load replaces the names
    // instead of adding to them.
    for (CommandId command : {ID_IMPORT_EVENTS, ID_EVENTS_LOAD_ALL}) {
        SCOPED_TRACE(command);
        const std::string walk = Write("walk.txt", "walk\nrun\n");
        Load(command, walk);
        EXPECT_EQ(m_status.m_text, "Opened events: " + walk);
        EXPECT_EQ(Events(), (Names{"None", "walk", "run"}));

        Load(command, Write("notes.kvr", "walk\n"));
        EXPECT_EQ(m_status.m_text, "Could not read 'notes.kvr': the file is not an SCM model");
        Load(command, Write("rune.ums", ""));
        EXPECT_EQ(m_status.m_text,
                  "Could not read 'rune.ums': the file is not an Unreal or Rune package");
        EXPECT_EQ(Events(), (Names{"None", "walk", "run"}));

        // A cancelled dialog says nothing and keeps the library.
        m_status.SetStatusText("unchanged");
        m_prompter.QueueCancel();
        RunCommand(command);
        EXPECT_EQ(m_status.m_text, "unchanged");
        EXPECT_EQ(Events(), (Names{"None", "walk", "run"}));

        // A load that succeeds replaces the library even though this model brings no event names,
        // so walk and run go and only "None" stays.
        const std::string hero = std::string(QUORVANE_TEST_FIXTURES) + "/hero.kvr";
        Load(command, hero);
        EXPECT_EQ(m_status.m_text, "Opened events: " + hero);
        EXPECT_EQ(Events(), Names{"None"});
    }
}

TEST_F(EventCommandsTest, AddRenameAndDeleteAskForTheirNames) {
    m_prompter.QueueText("step");
    RunCommand(ID_EVENTS_ADD);
    m_prompter.QueueText("hit");
    RunCommand(ID_EVENTS_ADD);
    // The third add repeats a name already in the library, so it ends in a box and the list keeps
    // two entries.
    m_prompter.QueueText("step");
    RunCommand(ID_EVENTS_ADD);
    EXPECT_EQ(m_prompter.Questions().back().caption, "Invalid event name!");
    EXPECT_EQ(Events(), (Names{"step", "hit"}));

    // The index answers the question of which event, the text the one for its new name, so they
    // are queued in that order.
    m_prompter.QueueIndex(0);
    m_prompter.QueueText("stomp");
    RunCommand(ID_EVENTS_RENAME);
    EXPECT_EQ(Events(), (Names{"stomp", "hit"}));

    m_prompter.QueueIndex(1);
    RunCommand(ID_EVENTS_DELETE);
    EXPECT_EQ(Events(), Names{"stomp"});
    EXPECT_EQ(m_prompter.Questions().back().caption, "Select an event to delete:");
}

TEST_F(EventCommandsTest, SetClearAndSetLibraryAreNotImplemented) {
    for (CommandId command : {ID_EVENTS_SET, ID_EVENTS_CLEAR, ID_ANIM_SET_LIBRARY}) {
        SCOPED_TRACE(command);
        // Emptied in each round so that the text left by the previous command cannot satisfy the
        // check below.
        m_status.SetStatusText("");
        RunCommand(command);
        EXPECT_EQ(m_prompter.Questions().back().caption,
                  "Sorry, this feature hasn't been implemented yet!");
        EXPECT_EQ(m_status.m_text, "Not implemented yet!");
    }
}

} // namespace
