// The Skeleton menu run through the main frame's command table with scripted answers.
#include "app/CMainFrame.h"
#include "app/CSkeletonCommands.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"

#include "CMainFrameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test queues the answers to the questions a command will ask, runs the command by its id,
// and then checks the skeleton, the selection, the status line and the questions recorded by the
// prompter. The answers must be queued before RunCommand and in the order the command asks for
// them.
class SkeletonCommands : public ::testing::Test, protected CMainFrameHarness {
protected:
    void SetUp() override {
        // The frame has to exist before the commands are bound to it. A fatal failure inside
        // CreateFrame would otherwise only end that function, so the macro also stops SetUp here.
        ASSERT_NO_FATAL_FAILURE(CreateFrame());
        BindSkeletonCommands(*m_frame);
        // A constant source makes whatever the skeleton draws from it the same in every run.
        Skeleton().SetRandomSource([] { return 1; });
    }

    // Creates the root and then joints under the chooser entries given, answering every
    // question; the skeleton is shown throughout, so each new joint's marker is selected. The
    // selection is dropped afterwards so that choosers are asked.
    void Build(const std::vector<std::pair<int, std::string>>& joints) {
        m_prompter.QueueText("root");
        RunCommand(ID_JOINTS_CREATE);
        for (const auto& [parentEntry, name] : joints) {
            m_frame->SetSelection(nullptr);
            // The entry is a position in the list of joints made so far, where 0 is the root. For
            // {{0, "a"}, {1, "b"}} the second entry puts b under a. The chooser is asked before
            // the name, so the index is queued first.
            m_prompter.QueueIndex(parentEntry);
            m_prompter.QueueText(name);
            RunCommand(ID_JOINTS_CREATE);
        }
        m_frame->SetSelection(nullptr);
        // A new prompter forgets the questions asked while building, so a test can count from
        // Questions()[0] and Messages() holds only what its own commands showed.
        m_prompter = CScriptedPrompter();
    }

    // Picks the message boxes out of the recorded questions, oldest first. Messages add up over
    // the commands of a test, so a later one is read with back().
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& q : m_prompter.Questions()) {
            if (q.kind == "MessageOk") {
                messages.push_back(q.caption);
            }
        }
        return messages;
    }
};

TEST_F(SkeletonCommands, CreateMakesTheRootThenJointsAndSelectsEachNewMarker) {
    m_prompter.QueueText("hips");
    RunCommand(ID_JOINTS_CREATE);
    // The first joint has no parent to choose, so its name is the only question.
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Enter name for root joint:");
    EXPECT_EQ(m_prompter.Questions()[0].extra, "joint");
    EXPECT_EQ(Skeleton().Joint(0).m_name, "hips");
    ASSERT_NE(Skeleton().MarkerRoot(), nullptr);
    EXPECT_EQ(Skeleton().MarkerRoot()->GetParent(), m_frame->m_pScene.get());
    EXPECT_EQ(m_frame->m_pSelected, Skeleton().Joint(0).m_pMarker);
    EXPECT_EQ(m_status.m_text, "Selected: hips");

    // With the root's marker selected, it is the parent without a question.
    m_prompter.QueueText("spine");
    RunCommand(ID_JOINTS_CREATE);
    EXPECT_EQ(m_prompter.Captions().back(), "Enter name for new joint:");
    const int spine = Skeleton().FindJoint("spine");
    ASSERT_EQ(spine, 1);
    EXPECT_EQ(Skeleton().ParentOf(spine), 0);
    EXPECT_EQ(Skeleton().Bone(0).m_name, "spine_b");
    EXPECT_EQ(m_frame->m_pSelected, Skeleton().Joint(spine).m_pMarker);

    // Nothing selected: the parent is chosen from the used joints' names.
    m_frame->SetSelection(nullptr);
    m_prompter.QueueIndex(0);
    m_prompter.QueueText("leg");
    RunCommand(ID_JOINTS_CREATE);
    // Questions 0 and 1 were the names of the root and the spine, so the chooser for the leg is
    // number 2 and its name question follows it.
    const auto& chooser = m_prompter.Questions()[2];
    EXPECT_EQ(chooser.kind, "ChooseName");
    EXPECT_EQ(chooser.caption, "Please select a parent joint:");
    EXPECT_EQ(chooser.list, (std::vector<std::string>{"hips", "spine"}));
    EXPECT_EQ(Skeleton().ParentOf(Skeleton().FindJoint("leg")), 0);
}

TEST_F(SkeletonCommands, CreateRefusesATakenNameAndAFullParent) {
    Build({{0, "a"}});
    // The parent chosen is a itself, not the root, so the name is refused across the whole
    // skeleton and not just among the children of one joint.
    m_prompter.QueueIndex(1);
    m_prompter.QueueText("a");
    RunCommand(ID_JOINTS_CREATE);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Joint 'a' already defined!"}));
    EXPECT_EQ(Skeleton().UsedJoints(), 2);

    // The root already has a as a child, and these seven bring it to eight. The next joint is its
    // ninth child and is refused. The selection is dropped in each round because the joint just
    // made would otherwise be taken as the parent.
    for (int i = 0; i < 7; ++i) {
        m_frame->SetSelection(nullptr);
        m_prompter.QueueIndex(0);
        m_prompter.QueueText("c" + std::to_string(i));
        RunCommand(ID_JOINTS_CREATE);
    }
    m_frame->SetSelection(nullptr);
    m_prompter.QueueIndex(0);
    m_prompter.QueueText("ninth");
    RunCommand(ID_JOINTS_CREATE);
    EXPECT_EQ(Messages().back(), "Operation failed!");
    EXPECT_EQ(m_status.m_history[m_status.m_history.size() - 1], "Failed!");
    // The name was free, so the failure comes from the full parent alone, and no joint is left
    // behind.
    EXPECT_EQ(Skeleton().FindJoint("ninth"), -1);
    EXPECT_NE(Skeleton().MarkerRoot(), nullptr) << "markers are shown again";
}

// Names hold 31 characters. The 30-letter name with "_b" added would be 32 long, so its bone keeps
// just the underscore. The 31-letter name leaves no room for a suffix, and its bone has the same
// name as the joint.
TEST_F(SkeletonCommands, LongTypedNamesAreCutBeforeTheyAreCompared) {
    const std::string thirty(30, 'n');
    Build({{0, thirty}, {0, thirty + "x"}});
    EXPECT_EQ(Skeleton().Bone(0).m_name, thirty + "_");
    EXPECT_EQ(Skeleton().Bone(1).m_name, thirty + "x");
    m_prompter.QueueIndex(0);
    // The typed 33 characters are cut to 31, which gives the name of the second joint. Comparing
    // before the cut would let two joints of one name into the skeleton.
    m_prompter.QueueText(thirty + "xyz");
    RunCommand(ID_JOINTS_CREATE);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Joint '" + thirty + "x' already defined!"}));
}

struct RefusalCase {
    const char* label;
    CommandId command;
    std::vector<int> chooserEntries; // answers to the joint choosers, in order
};

class SkeletonCommandRefusal : public SkeletonCommands,
                               public ::testing::WithParamInterface<RefusalCase> {};

// root - a - b, and root - c
TEST_P(SkeletonCommandRefusal, ShowsOperationFailedAndKeepsTheTree) {
    // The chooser entries used by the cases follow this order: root 0, a 1, b 2, c 3.
    Build({{0, "a"}, {1, "b"}, {0, "c"}});
    const int usedBefore = Skeleton().UsedJoints();
    const int rootBefore = Skeleton().Root();
    const int parentOfB = Skeleton().ParentOf(Skeleton().FindJoint("b"));
    for (int entry : GetParam().chooserEntries) {
        m_prompter.QueueIndex(entry);
    }
    RunCommand(GetParam().command);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Operation failed!"}));
    // The whole history is searched, so the test does not depend on "Failed!" being the last
    // status text.
    EXPECT_NE(std::find(m_status.m_history.begin(), m_status.m_history.end(), "Failed!"),
              m_status.m_history.end());
    EXPECT_EQ(Skeleton().UsedJoints(), usedBefore);
    EXPECT_EQ(Skeleton().Root(), rootBefore);
    EXPECT_EQ(Skeleton().ParentOf(Skeleton().FindJoint("b")), parentOfB);
    EXPECT_NE(Skeleton().MarkerRoot(), nullptr) << "markers are shown again";
}

// ParentBelowItself moves a under its own child b, which would cut both off from the root in a
// loop. ParentItself is the shortest such loop.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonCommandRefusal,
    ::testing::Values(RefusalCase{"DeleteTheRoot", ID_JOINTS_DELETE, {0}},
                      RefusalCase{"ParentBelowItself", ID_JOINTS_SET_PARENT, {1, 2}},
                      RefusalCase{"ParentItself", ID_JOINTS_SET_PARENT, {1, 1}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SkeletonCommands, DeleteMergesTheJointIntoItsParentAndSelectsThatParent) {
    Build({{0, "a"}, {1, "b"}});
    // Entry 1 is a, which lies between the root and b. After the merge b hangs from the root.
    m_prompter.QueueIndex(1);
    RunCommand(ID_JOINTS_DELETE);
    EXPECT_EQ(m_prompter.Captions()[0], "Please select a joint to delete:");
    EXPECT_EQ(Skeleton().FindJoint("a"), -1);
    EXPECT_EQ(Skeleton().ParentOf(Skeleton().FindJoint("b")), 0);
    EXPECT_EQ(m_frame->m_pSelected, Skeleton().Joint(0).m_pMarker);
    // The root's marker is selected, so the root is the joint to delete: refused, and nothing
    // is selected.
    RunCommand(ID_JOINTS_DELETE);
    // The two questions are the chooser of the first delete and the message of the second.
    EXPECT_EQ(m_prompter.Questions().size(), 2u) << "no chooser for a selected marker";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Operation failed!"}));
    EXPECT_EQ(m_frame->m_pSelected, nullptr);
    EXPECT_EQ(m_status.m_text, "Failed!");
}

TEST_F(SkeletonCommands, SetParentOnTheRootReRootsAndSelectsTheMovedJoint) {
    Build({{0, "a"}, {1, "b"}, {0, "c"}});
    m_prompter.QueueIndex(0); // the root
    // A joint below the one being moved is normally refused as its parent. The root is the
    // exception: b becomes the new root, and the old one is hung below it.
    m_prompter.QueueIndex(2); // b, two bones below it
    RunCommand(ID_JOINTS_SET_PARENT);
    EXPECT_EQ(m_prompter.Captions(),
              (std::vector<std::string>{"Please select a joint to move:", "New parent of joint:"}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Skeleton().Root(), Skeleton().FindJoint("b"));
    // The old root, still joint 0, ends up directly under b and not under a, which used to lie
    // between them. Joint c stays with the old root.
    EXPECT_EQ(Skeleton().ParentOf(0), Skeleton().FindJoint("b"));
    EXPECT_EQ(Skeleton().ParentOf(Skeleton().FindJoint("c")), 0);
    EXPECT_EQ(m_frame->m_pSelected, Skeleton().Joint(0).m_pMarker);
}

TEST_F(SkeletonCommands, RenameKeepsNamesUnique) {
    Build({{0, "a"}, {0, "b"}});
    m_prompter.QueueIndex(1);
    m_prompter.QueueText("b");
    RunCommand(ID_JOINTS_RENAME);
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Enter new name for joint:");
    // The current name is offered as the text to edit.
    EXPECT_EQ(m_prompter.Questions()[1].extra, "a");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Joint 'b' already defined!"}));
    EXPECT_EQ(Skeleton().Joint(1).m_name, "a");

    // The refused attempt used up both answers, so the chooser entry and the name are queued
    // again.
    m_prompter.QueueIndex(1);
    m_prompter.QueueText("arm");
    RunCommand(ID_JOINTS_RENAME);
    EXPECT_EQ(Skeleton().Joint(1).m_name, "arm");
    // The marker carries the joint's name too, so a rename has to reach both.
    EXPECT_EQ(Skeleton().Joint(1).m_pMarker->GetName(), "arm");
    EXPECT_EQ(m_frame->m_pSelected, Skeleton().Joint(1).m_pMarker);
}

TEST_F(SkeletonCommands, ReorderRenumbersFromTheDialogsList) {
    Build({{0, "a"}, {1, "b"}});
    ScriptedAnswer answer;
    // The list returned is the new numbering: b becomes joint 0, the root joint 1 and a joint 2.
    // Root() must therefore follow from 0 to 1, as being the root is not tied to number 0.
    answer.list = {"b", "root", "a"};
    m_prompter.Queue(answer);
    RunCommand(ID_JOINTS_REORDER);
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Reorder the joints:");
    EXPECT_EQ(m_prompter.Questions()[0].list, (std::vector<std::string>{"root", "a", "b"}));
    EXPECT_EQ(Skeleton().Joint(0).m_name, "b");
    EXPECT_EQ(Skeleton().Root(), 1);
    EXPECT_NE(Skeleton().Joint(2).m_pMarker, nullptr);
}

TEST_F(SkeletonCommands, ReorderRefusesJointsOfOneName) {
    Build({{0, "a"}, {0, "b"}});
    Skeleton().Joint(2).m_name = "a"; // as a file may bring them
    ScriptedAnswer answer;
    // The dialog hands back names only, so with two joints called a there is no telling which of
    // them goes first. The command refuses and the numbering stays.
    answer.list = {"a", "root", "a"};
    m_prompter.Queue(answer);
    RunCommand(ID_JOINTS_REORDER);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Operation failed!"}));
    EXPECT_EQ(Skeleton().Root(), 0);
}

// The first list holds the bones that stretch, the second the rigid ones. New bones start out
// rigid, which is why only the bone changed here appears in the first list.
TEST_F(SkeletonCommands, RigidSortsBonesIntoTheTwoLists) {
    Build({{0, "a"}, {0, "b"}});
    Skeleton().Bone(1).m_rigid = false;
    ScriptedAnswer answer;
    answer.list = {"a_b", "b_b"}; // both stretch now
    answer.list2 = {};
    m_prompter.Queue(answer);
    RunCommand(ID_BONES_RIGID);
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].list, (std::vector<std::string>{"b_b"}));
    EXPECT_FALSE(Skeleton().Bone(0).m_rigid);
    EXPECT_FALSE(Skeleton().Bone(1).m_rigid);
    // This answer names b_b alone, as rigid. Bone 0 is in neither list and keeps the false it got
    // from the first answer.
    answer.list = {};
    answer.list2 = {"b_b"};
    m_prompter.Queue(answer);
    RunCommand(ID_BONES_RIGID);
    EXPECT_FALSE(Skeleton().Bone(0).m_rigid) << "a bone in neither list keeps its flag";
    EXPECT_TRUE(Skeleton().Bone(1).m_rigid);
}

TEST_F(SkeletonCommands, PropertiesNeedShownMarkersAndStoreBothValues) {
    Build({{0, "a"}});
    ScriptedAnswer answer;
    answer.index = 1;
    m_prompter.Queue(answer);
    // This second answer is for the properties dialog: one number for the group, and the attribute
    // bits. The value has its highest bit set, so storing it in a narrower type would show.
    answer.numbers = {12};
    answer.attributes = 0x80000001u;
    m_prompter.Queue(answer);
    RunCommand(ID_JOINTS_PROPERTIES);
    EXPECT_EQ(m_prompter.Captions()[0], "Please select a joint:");
    EXPECT_EQ(Skeleton().Joint(1).m_group, 12);
    EXPECT_EQ(Skeleton().Joint(1).m_attributes, 0x80000001u);

    RunCommand(ID_SKELETON_VISIBLE);
    ASSERT_EQ(Skeleton().MarkerRoot(), nullptr);
    // Hiding the markers must keep the command from asking anything, so the count of questions
    // before and after is compared.
    const size_t asked = m_prompter.Questions().size();
    RunCommand(ID_JOINTS_PROPERTIES);
    EXPECT_EQ(m_prompter.Questions().size(), asked);
}

TEST_F(SkeletonCommands, VisibleHidesMarkersAndDropsTheirSelection) {
    Build({{0, "a"}});
    EXPECT_TRUE(m_frame->m_commands.IsChecked(ID_SKELETON_VISIBLE));
    // A bone's marker is selected this time. Hiding takes the markers away, so a selection kept on
    // one would point at a shape that is no longer in the scene.
    m_frame->SetSelection(Skeleton().Bone(0).m_pMarker);
    RunCommand(ID_SKELETON_VISIBLE);
    EXPECT_FALSE(m_frame->m_showSkeleton);
    EXPECT_EQ(m_frame->m_pSelected, nullptr);
    EXPECT_EQ(Skeleton().MarkerRoot(), nullptr);
    EXPECT_EQ(m_frame->m_pScene->GetChildren().size(), 1u) << "only the light is left";
    RunCommand(ID_SKELETON_VISIBLE);
    // Showing the skeleton again brings back the joint markers, with no new joint needed.
    EXPECT_NE(Skeleton().Joint(1).m_pMarker, nullptr);
}

TEST_F(SkeletonCommands, NewEmptiesTheSkeletonAndDisablesVisible) {
    Build({{0, "a"}});
    m_frame->SetSelection(Skeleton().Joint(1).m_pMarker);
    RunCommand(ID_SKELETON_NEW);
    EXPECT_TRUE(Skeleton().IsEmpty());
    EXPECT_EQ(m_frame->m_pSelected, nullptr);
    EXPECT_FALSE(m_frame->m_commands.IsEnabled(ID_SKELETON_VISIBLE));
}

// Other joint commands take the selected marker as their answer. Select has to ask all the same,
// or it could never move from one joint to another.
TEST_F(SkeletonCommands, SelectChoosesFromTheListEvenWithAMarkerSelected) {
    Build({{0, "a"}, {0, "b"}});
    m_frame->SetSelection(Skeleton().Joint(1).m_pMarker);
    m_prompter.QueueIndex(2);
    RunCommand(ID_JOINTS_SELECT);
    EXPECT_EQ(m_prompter.Captions(), (std::vector<std::string>{"Type or select name of joint:"}));
    EXPECT_EQ(m_frame->m_pSelected, Skeleton().Joint(2).m_pMarker);
    EXPECT_EQ(m_status.m_text, "Selected: b");
}

// No Build is run, so the skeleton has no joints to offer and each of these commands must end
// before its first question. Creating a joint is not among them, since on an empty skeleton it
// asks for the root's name.
class EmptySkeletonCommand : public SkeletonCommands,
                             public ::testing::WithParamInterface<CommandId> {};

TEST_P(EmptySkeletonCommand, AsksNothing) {
    RunCommand(GetParam());
    EXPECT_TRUE(m_prompter.Questions().empty());
    EXPECT_TRUE(Skeleton().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Commands, EmptySkeletonCommand,
                         ::testing::Values(ID_JOINTS_SELECT, ID_JOINTS_SET_PARENT, ID_JOINTS_RENAME,
                                           ID_JOINTS_REORDER, ID_JOINTS_DELETE,
                                           ID_JOINTS_PROPERTIES, ID_BONES_RIGID));

// Cancelling is not a failure: the joint stays and no message is shown.
TEST_F(SkeletonCommands, CancellingAChooserEndsTheCommand) {
    Build({{0, "a"}});
    m_prompter.QueueCancel();
    RunCommand(ID_JOINTS_DELETE);
    // An index of -1 must be treated like a cancel and not used to look up a joint.
    m_prompter.QueueIndex(-1); // OK without choosing a listed joint
    RunCommand(ID_JOINTS_DELETE);
    EXPECT_EQ(Skeleton().UsedJoints(), 2);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
