// Import > "&Animation..." and "&Skeleton..." and "Make Vertex &Groups" run through the main
// frame's command table with scripted answers.
#include "app/CMainFrame.h"
#include "app/CSkeletonCommands.h"
#include "formats/CAnimationDispatch.h"

#include "CFrameFolderTest.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Two frames of a walk: a triangle at x = 0, then at x = 1.
const char* const WALK_OBJ = "o walk001\nv 0 0 0\nv 0 2 0\nv 0 0 4\nf 1 2 3\n"
                             "o walk002\nv 1 0 0\nv 1 2 0\nv 1 0 4\nf 4 5 6\n";

// The helpers build skeleton and model directly, so that a test goes through the command table
// just for the command it is about. Answers have to be queued in m_prompter before RunCommand,
// because the dialogs are answered while the command runs.
class AnimationCommands : public CFrameFolderTest {
protected:
    // A root with joints hung below it, each below the joint of the index given, shown.
    void BuildSkeleton(const std::vector<std::pair<int, std::string>>& joints) {
        // The root takes slot 0 and each entry of joints the next one, so a parent index can name
        // an earlier entry: {{0, "spine"}, {1, "head"}} puts spine in slot 1 below the root and
        // head in slot 2 below spine.
        Skeleton().CreateRoot("root");
        for (const auto& [parent, name] : joints) {
            // A failed ASSERT leaves this helper but not the test that called it. The last
            // argument is the name FindJoint looks up.
            ASSERT_NE(Skeleton().AddJoint(parent, name + "_b", name), -1);
        }
        ShowSkeletonMarkers(*m_frame);
    }

    // A model of two triangles over four vertices.
    void BuildModel() {
        CMesh& model = m_frame->m_model;
        for (C3dVector v :
             {C3dVector{0, 0, 0}, C3dVector{10, 0, 0}, C3dVector{0, 10, 0}, C3dVector{0, 0, 10}}) {
            model.AddVertex(v);
        }
        // The two triangles share the edge from vertex 0 to vertex 2, which is why four vertices
        // are enough.
        model.AddTriangle(0, 1, 2);
        model.AddTriangle(0, 2, 3);
        model.EnsureDefaults();
        model.SetMeshName("pair");
        m_frame->ShowModelAtRest();
    }
};

TEST_F(AnimationCommands, AnImportedAnimationStartsFromItsFirstFrame) {
    std::string path = Write("walk.obj", WALK_OBJ);
    // Time and shown frame start at values the import must not leave, so the 0 and -1 expected
    // below prove a reset.
    m_frame->m_animTime = 7.0f;
    m_frame->m_shownFrame = 3;
    m_prompter.QueueText(path);
    RunCommand(ID_IMPORT_ANIMATION);
    ASSERT_FALSE(m_prompter.Questions().empty());
    EXPECT_EQ(m_prompter.Questions()[0].kind, "AskOpenFile");
    // The dialog opens on the types this build reads frames from.
    EXPECT_EQ(m_prompter.Questions()[0].extra,
              "All supported files|*.3ds;*.bvh;*.fm;*.md2;*.obj;*.kvr;*.scm;*.spz;*.u;*.ums|" +
                  BuildAnimationFilter());
    // The frame keeps the absolute, normalised path, so the test's own path is brought to the same
    // form before comparing.
    const std::string full = fs::absolute(path).lexically_normal().string();
    EXPECT_EQ(m_status.m_text, "Opened animation: " + full);
    EXPECT_EQ(m_frame->m_animation.FrameCount(), 2);
    EXPECT_EQ(m_frame->m_animation.Path(), full);
    EXPECT_EQ(m_frame->m_animTime, 0.0f);
    EXPECT_EQ(m_frame->m_shownFrame, -1);
}

TEST_F(AnimationCommands, ARefusedOrCancelledAnimationKeepsTheOneThatPlays) {
    std::string first = Write("walk.obj", WALK_OBJ);
    m_prompter.QueueText(first);
    RunCommand(ID_IMPORT_ANIMATION);
    ASSERT_EQ(m_frame->m_animation.FrameCount(), 2);
    struct Case {
        const char* label;
        std::string path; // empty: the file dialog is cancelled
        std::string status;
    };
    const Case cases[] = {
        {"BVH", Write("run.bvh", "HIERARCHY\n"),
         "Could not read 'run.bvh': the file has no ROOT joint"},
        {"broken OBJ", Write("bad.obj", "o a1\nv 0 0 0\nf 1 2 3\n"),
         "Could not read 'bad.obj': frame 'a1': line 3"},
        {"cancelled dialog", "", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // This marker text is overwritten by the two failing reads; in the cancelled case it must
        // still be there, which shows that the command reported nothing.
        m_status.SetStatusText("unchanged");
        m_frame->m_animTime = 1.0f;
        m_frame->m_shownFrame = 1;
        if (!c.path.empty()) {
            m_prompter.QueueText(c.path);
        }
        RunCommand(ID_IMPORT_ANIMATION);
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test and a message may go on after the listed reason.
        EXPECT_EQ(m_status.m_text.rfind(c.status, 0), 0u) << m_status.m_text;
        EXPECT_EQ(m_frame->m_animation.FrameCount(), 2);
        EXPECT_EQ(m_frame->m_animation.Name(), "walk");
        EXPECT_EQ(m_frame->m_animTime, 1.0f);
        EXPECT_EQ(m_frame->m_shownFrame, 1);
    }
}

TEST_F(AnimationCommands, ASkeletonImportThatReadsNothingKeepsTheHandBuiltSkeleton) {
    BuildSkeleton({{0, "spine"}, {1, "head"}});
    // A position set by hand tells the original joint from one rebuilt under the same name.
    Skeleton().Joint(2).m_position = {1.0f, 2.0f, 3.0f};
    struct Case {
        const char* file;
        const char* reason;
    };
    // Every file gets the same OBJ text, so the extension decides the reason: the first four types
    // are refused as such, while walk.bvh is parsed and fails on its contents.
    const Case cases[] = {
        {"car.3ds", "3D Studio Files (*.3ds) hold no skeleton"},
        {"knight.fm", "Heretic II Files (.fm) hold no skeleton"},
        {"knight.md2", "Quake 2 Files (*.md2) hold no skeleton"},
        {"walk.obj", "WaveFront Files (*.obj) hold no skeleton"},
        {"walk.bvh", "the file has no ROOT joint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_prompter.QueueText(Write(c.file, WALK_OBJ));
        RunCommand(ID_IMPORT_SKELETON);
        EXPECT_EQ(m_status.m_text,
                  std::string("Could not import a skeleton from '") + c.file + "': " + c.reason);
        EXPECT_EQ(Skeleton().UsedJoints(), 3);
        EXPECT_EQ(Skeleton().FindJoint("head"), 2);
        EXPECT_EQ(Skeleton().Joint(2).m_position, (C3dVector{1.0f, 2.0f, 3.0f}));
        // Shown again after the attempt.
        ASSERT_NE(Skeleton().MarkerRoot(), nullptr);
        EXPECT_NE(Skeleton().Joint(2).m_pMarker, nullptr);
    }
}

TEST_F(AnimationCommands, ACancelledSkeletonDialogKeepsTheMarkersAndTheirSelection) {
    BuildSkeleton({{0, "spine"}});
    C3dShape* marker = Skeleton().Joint(1).m_pMarker;
    ASSERT_NE(marker, nullptr);
    m_frame->SetSelection(marker);
    // No answer is queued, which the scripted prompter treats as a cancelled dialog. The pointer
    // comparisons below then require the very same marker, not a new one for the same joint.
    RunCommand(ID_IMPORT_SKELETON);
    EXPECT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_frame->m_pSelected, marker);
    EXPECT_EQ(Skeleton().Joint(1).m_pMarker, marker);
    EXPECT_EQ(m_status.m_text, "Selected: spine");
}

TEST_F(AnimationCommands, MakeVertexGroupsIsEnabledOnlyWithASkeleton) {
    EXPECT_FALSE(m_frame->m_commands.IsEnabled(ID_MODEL_MAKE_VERTEX_GROUPS));
    // An empty list still creates the root, and that one joint is enough to enable the command.
    BuildSkeleton({});
    EXPECT_TRUE(m_frame->m_commands.IsEnabled(ID_MODEL_MAKE_VERTEX_GROUPS));
}

TEST_F(AnimationCommands, MakeVertexGroupsNamesOneEmptyGroupAfterEachJoint) {
    BuildModel();
    BuildSkeleton({{0, "spine"}, {1, "neck"}, {2, "head"}, {0, "tail"}});
    // Index 0 would point at the new "root" group after the command, so the current group has to
    // be cleared to MESH_NONE.
    m_frame->m_curVertexGroup = 0;
    RunCommand(ID_MODEL_MAKE_VERTEX_GROUPS);
    // No groups existed, so nothing is asked before the report.
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "Information");
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Created 5 empty vertex groups.");
    EXPECT_EQ(m_status.m_text, "Created 5 empty vertex groups.");
    EXPECT_EQ(VertexGroupNames(m_frame->m_model),
              (std::vector<std::string>{"root", "spine", "neck", "head", "tail"}));
    for (int v = 0; v < m_frame->m_model.VertexCount(); ++v) {
        EXPECT_EQ(m_frame->m_model.VertexGroup1(v), MESH_NONE);
    }
    EXPECT_EQ(m_frame->m_curVertexGroup, MESH_NONE);
    EXPECT_TRUE(m_frame->IsModified());
}

TEST_F(AnimationCommands, ExistingGroupsAreReplacedOnlyWhenTheUserAgrees) {
    BuildModel();
    BuildSkeleton({{0, "arm"}});
    m_frame->m_model.CreateVertexGroup("left");
    // Vertex 1 joins group 0, so that the loop can see what becomes of an assignment as well as of
    // the group names.
    m_frame->m_model.SetVertexGroups(1, 0, MESH_NONE, 0);
    struct Case {
        bool agree;
        std::vector<std::string> groups;
    };
    // Cancel has to come first: it leaves "left" in place for the OK round, whereas OK would
    // already have replaced it.
    for (const Case& c : {Case{false, {"left"}}, Case{true, {"root", "arm"}}}) {
        SCOPED_TRACE(c.agree ? "OK" : "Cancel");
        // A fresh prompter drops the previous round's questions, so Questions()[0] belongs to this
        // round.
        m_prompter = CScriptedPrompter();
        if (c.agree) {
            m_prompter.QueueOk();
        } else {
            m_prompter.QueueCancel();
        }
        RunCommand(ID_MODEL_MAKE_VERTEX_GROUPS);
        ASSERT_FALSE(m_prompter.Questions().empty());
        EXPECT_EQ(m_prompter.Questions()[0].kind, "MessageOkCancel");
        EXPECT_EQ(m_prompter.Questions()[0].caption, "All existing vertex groups will be deleted.");
        EXPECT_EQ(VertexGroupNames(m_frame->m_model), c.groups);
        // After OK, group 0 is "root"; an assignment left at 0 would silently move vertex 1 into
        // it.
        EXPECT_EQ(m_frame->m_model.VertexGroup1(1), c.agree ? MESH_NONE : 0);
    }
}

// Posing binds group k to joint slot k: after a joint was deleted the groups still line up with
// the slots, the free slot getting a name no joint bears.
TEST_F(AnimationCommands, GroupsFollowTheJointSlotsAcrossGaps) {
    BuildModel();
    // The slots are gone 1, unused_1 2 and tail 3. Since a live joint bears the name unused_1, a
    // filler of that name for the freed slot 1 would clash and fail the FindJoint check below.
    BuildSkeleton({{0, "gone"}, {0, "unused_1"}, {0, "tail"}});
    HideSkeletonMarkers(*m_frame);
    ASSERT_EQ(Skeleton().CollapseBone(Skeleton().Joint(1).m_incomingBone), 0);
    ShowSkeletonMarkers(*m_frame);
    ASSERT_FALSE(Skeleton().IsJoint(1));

    RunCommand(ID_MODEL_MAKE_VERTEX_GROUPS);
    // Three joints remain but four groups are made, because the gap at slot 1 counts too; without
    // it tail in slot 3 would have no group 3.
    EXPECT_EQ(m_status.m_text, "Created 4 empty vertex groups.");
    std::vector<std::string> names = VertexGroupNames(m_frame->m_model);
    ASSERT_EQ(names.size(), 4u);
    for (int slot : {0, 2, 3}) {
        EXPECT_EQ(names[static_cast<std::size_t>(slot)], Skeleton().Joint(slot).m_name) << slot;
    }
    // The filler must match no joint, and looking it up among the groups must lead back to index
    // 1.
    EXPECT_EQ(Skeleton().FindJoint(names[1]), -1) << names[1];
    EXPECT_EQ(m_frame->m_model.FindVertexGroup(names[1]), 1);
}

} // namespace
