// The Materials menu through the main frame: "&Add...", "&Rename..." and "&Assign..." with their
// questions and refusals, and the shown copy kept in step with the model.
#include "app/CMainFrame.h"

#include "CMainFrameHarness.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives material commands by id through a frame whose prompter gives scripted answers. Each test
// queues answers in the order the command will ask for them, runs the command, then reads the
// recorded questions and compares the materials left in m_model, and often in m_displayModel, with
// the expected ones. Run returns true on refusal and cancellation too, so those outcomes show only
// in the questions, the model and IsModified. GroupMaterials lists the material index of each
// triangle group in group order, so one comparison also catches a change to a group that should
// have been left alone.
std::vector<int> GroupMaterials(const CMesh& mesh) {
    std::vector<int> materials;
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        materials.push_back(mesh.TriGroupMaterial(g));
    }
    return materials;
}

class MaterialCommandsTest : public testing::Test, protected CMainFrameHarness {
protected:
    // Three quads, each its own triangle group "quad<q>" with material "mat<q>" of 64 x 32, on
    // screen.
    void SetUp() override {
        // A fatal assertion in a helper returns from that helper only. The wrapper ends SetUp as
        // well, before m_frame is dereferenced below.
        ASSERT_NO_FATAL_FAILURE(CreateFrame());
        BuildQuadRow(m_frame->m_model, 3);
        // Brings the shown copy and its shape in step with the quads that were just put straight
        // into the model.
        m_frame->RefreshModelDisplay(false);
        ASSERT_NE(m_frame->m_pModelShape, nullptr);
    }
};

// A non-empty refusal means a second question, the message box, and an unchanged material list.
// With typed false the name is never used.
struct AddCase {
    const char* label;
    int fill;            // materials added beforehand with the names "extra<i>"
    bool typed;          // false: Cancel
    std::string name;    // typed name
    std::string refusal; // the message box, empty when the material is added
};

TEST_F(MaterialCommandsTest, AddAsksTheNameAndRefusesATakenNameOrAFullTable) {
    // The fixture already holds three materials. A fill of 29 makes 32 and the next one is
    // refused, while a fill of 28 makes 31 and one more still fits.
    const AddCase cases[] = {
        {"new name", 0, true, "leather", ""},
        {"names compare exactly", 0, true, "MAT0", ""},
        {"taken name", 0, true, "mat1", "Material 'mat1' already defined!"},
        {"cancelled", 0, false, "", ""},
        {"table full", 29, true, "leather", "Too many materials!"},
        {"last free slot", 28, true, "leather", ""},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs an unmodified frame with just the three fixture materials, so the old
        // frame goes first and SetUp builds another. The reference below is taken anew because the
        // previous frame no longer exists.
        m_frame.reset();
        m_prompter = CScriptedPrompter();
        SetUp();
        CMainFrame& frame = Frame();
        for (int i = 0; i < c.fill; ++i) {
            frame.m_model.AddMaterial("extra" + std::to_string(i), -1, -1);
        }
        // The fill bypasses the command, so the shown copy has to be refreshed by hand. Otherwise
        // the refused case with 29 extras would find them missing from m_displayModel.
        frame.RefreshModelDisplay(false);
        const std::vector<std::string> before = MaterialNames(frame.m_model);
        if (c.typed) {
            m_prompter.QueueText(c.name);
        } else {
            m_prompter.QueueCancel();
        }
        ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_ADD));
        // Fatal, because the next lines index the first question.
        ASSERT_GE(m_prompter.Questions().size(), 1u);
        EXPECT_EQ(m_prompter.Questions()[0].kind, "AskName");
        EXPECT_EQ(m_prompter.Questions()[0].caption, "Enter name for new material:");
        EXPECT_EQ(m_prompter.Questions()[0].extra, "material");
        const bool added = c.typed && c.refusal.empty();
        if (!c.refusal.empty()) {
            ASSERT_EQ(m_prompter.Questions().size(), 2u);
            EXPECT_EQ(m_prompter.Questions()[1].kind, "MessageOk");
            EXPECT_EQ(m_prompter.Questions()[1].caption, c.refusal);
        } else {
            EXPECT_EQ(m_prompter.Questions().size(), 1u);
        }
        // A new material goes to the end and the others keep their places, so its index is the
        // count less one: 31 in the last-slot case.
        std::vector<std::string> expected = before;
        if (added) {
            expected.push_back(c.name);
            const int index = frame.m_model.MaterialCount() - 1;
            EXPECT_EQ(frame.m_model.MaterialWidth(index), -1);
            EXPECT_EQ(frame.m_model.MaterialHeight(index), -1);
        }
        EXPECT_EQ(MaterialNames(frame.m_model), expected);
        EXPECT_EQ(MaterialNames(frame.m_displayModel), expected);
        EXPECT_EQ(frame.IsModified(), added);
        // No group takes the new material.
        EXPECT_EQ(GroupMaterials(frame.m_model), (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(MaterialCommandsTest, RenamePicksTheMaterialAndAsksItsNewName) {
    CMainFrame& frame = Frame();
    // The first answer picks index 1, "mat1", and the second is the text typed as its new name.
    m_prompter.QueueIndex(1);
    m_prompter.QueueText("leather");
    ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_RENAME));
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "ChooseImage");
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Select a material to rename:");
    EXPECT_EQ(m_prompter.Questions()[0].list, (std::vector<std::string>{"mat0", "mat1", "mat2"}));
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Enter new name for 'mat1':");
    EXPECT_EQ(m_prompter.Questions()[1].extra, "mat1");
    const std::vector<std::string> expected{"mat0", "leather", "mat2"};
    EXPECT_EQ(MaterialNames(frame.m_model), expected);
    // The shape's textures are looked up by the shown copy's names.
    EXPECT_EQ(MaterialNames(frame.m_displayModel), expected);
    // Renaming keeps the size the fixture gave the material.
    EXPECT_EQ(frame.m_model.MaterialWidth(1), 64);
    EXPECT_TRUE(frame.IsModified());
}

TEST_F(MaterialCommandsTest, RenameCancelledOrWithoutMaterialsChangesNothing) {
    CMainFrame& frame = Frame();
    struct Case {
        const char* label;
        std::vector<int> picks; // -1 cancels
        bool nameCancelled;
        std::size_t questions;
    };
    // Both cases share one frame, which works because neither may change it. Cancelling the pick
    // ends the command after one question, so no name is asked for.
    for (const Case& c :
         {Case{"pick cancelled", {-1}, false, 1}, Case{"name cancelled", {2}, true, 2}}) {
        SCOPED_TRACE(c.label);
        m_prompter = CScriptedPrompter();
        for (int pick : c.picks) {
            pick < 0 ? m_prompter.QueueCancel() : m_prompter.QueueIndex(pick);
        }
        if (c.nameCancelled) {
            m_prompter.QueueCancel();
        }
        ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_RENAME));
        EXPECT_EQ(m_prompter.Questions().size(), c.questions);
        EXPECT_EQ(MaterialNames(frame.m_model), (std::vector<std::string>{"mat0", "mat1", "mat2"}));
    }
    // Checked once after the loop, this covers both cancelled runs.
    EXPECT_FALSE(frame.IsModified());

    frame.m_model.Clear();
    // The previous run's questions would still be recorded in the old prompter. With no materials
    // the command must ask nothing, so no answer is queued.
    m_prompter = CScriptedPrompter();
    ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_RENAME));
    EXPECT_TRUE(m_prompter.Questions().empty());
}

TEST_F(MaterialCommandsTest, AssignGivesTheChosenGroupTheChosenMaterial) {
    CMainFrame& frame = Frame();
    // The group is asked for first, then the material: quad2 takes mat0, turning {0, 1, 2} into
    // {0, 1, 0}. Taken the other way round, the answers would give {2, 1, 2}.
    m_prompter.QueueIndex(2);
    m_prompter.QueueIndex(0);
    ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_ASSIGN));
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "ChooseName");
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Select triangle group for material assignment:");
    EXPECT_EQ(m_prompter.Questions()[0].list,
              (std::vector<std::string>{"quad0", "quad1", "quad2"}));
    EXPECT_EQ(m_prompter.Questions()[1].kind, "ChooseImage");
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Select material for group 'quad2':");
    EXPECT_EQ(m_prompter.Questions()[1].list, (std::vector<std::string>{"mat0", "mat1", "mat2"}));
    EXPECT_EQ(GroupMaterials(frame.m_model), (std::vector<int>{0, 1, 0}));
    // The shown copy, which the textures and traced maps are made from, has it too.
    EXPECT_EQ(GroupMaterials(frame.m_displayModel), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(frame.IsModified());
}

TEST_F(MaterialCommandsTest, AssignCancelledOrWithoutTriangleGroupsChangesNothing) {
    CMainFrame& frame = Frame();
    struct Case {
        const char* label;
        std::vector<int> picks; // -1 cancels
        std::size_t questions;
    };
    // The second case picks quad1 and then cancels the material, so a group choice alone must not
    // alter the assignment.
    for (const Case& c :
         {Case{"group pick cancelled", {-1}, 1}, Case{"material pick cancelled", {1, -1}, 2}}) {
        SCOPED_TRACE(c.label);
        m_prompter = CScriptedPrompter();
        for (int pick : c.picks) {
            pick < 0 ? m_prompter.QueueCancel() : m_prompter.QueueIndex(pick);
        }
        ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_ASSIGN));
        EXPECT_EQ(m_prompter.Questions().size(), c.questions);
        EXPECT_EQ(GroupMaterials(frame.m_model), (std::vector<int>{0, 1, 2}));
    }
    EXPECT_FALSE(frame.IsModified());

    frame.m_model.DeleteAllTriGroups();
    m_prompter = CScriptedPrompter();
    // This answer must stay unused, since without triangle groups the command returns before its
    // first question.
    m_prompter.QueueIndex(0);
    ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_ASSIGN));
    EXPECT_TRUE(m_prompter.Questions().empty());
}

TEST_F(MaterialCommandsTest, MaterialCommandsWorkInEveryEditMode) {
    CMainFrame& frame = Frame();
    // The frame is kept between passes, so the materials add up: "m0" lands at index 3 after the
    // fixture's three, and "m4" at index 7.
    for (int mode = 0; mode <= 4; ++mode) {
        frame.m_editMode = mode;
        m_prompter = CScriptedPrompter();
        m_prompter.QueueText("m" + std::to_string(mode));
        ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_ADD));
        EXPECT_EQ(frame.m_model.FindMaterial("m" + std::to_string(mode)), 3 + mode);
    }
}

} // namespace
