// The Select menu's "&All", "&None", "&Flood" and "Ad&jacent" and the element toggle of a click,
// through the main frame: which shape ends up selected, which bits the two sets hold afterwards
// and what the status line says.
#include "app/CMainFrame.h"

#include "BitSetMembers.h"
#include "CMainFrameHarness.h"
#include "MeshFixtures.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test runs menu commands, or calls the toggle, on a frame built anew in SetUp, then compares
// the selected shape, the two element sets, the overlays and the status text with what the current
// edit mode should leave. ShowStrip supplies a mesh of known size, and SelectEarlier seeds both
// sets, so adding, replacing and clearing give different results. The mode and the seeds have to
// be in place before a command runs, because its outcome is judged against both.
const CommandId SELECT_COMMANDS[] = {ID_SELECT_ALL, ID_SELECT_NONE, ID_SELECT_FLOOD,
                                     ID_SELECT_ADJACENT};

class SelectCommandsTest : public testing::Test, protected CMainFrameHarness {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateFrame()); }

    // A strip of 250 quads in one triangle group: 500 vertices and 498 triangles on screen too.
    void ShowStrip() {
        // The mesh is built straight into the frame's model, so no file or import prompt is
        // involved.
        CMesh& model = Frame().m_model;
        // Each vertex with a texture vertex of its own, so that the shown copy has no more.
        for (int i = 0; i < 250; ++i) {
            // Column i yields vertex 2i at y = 0 and vertex 2i + 1 at y = 1, the numbering the
            // triangle loop relies on. Texture vertices are added in step, so both kinds share one
            // index.
            for (float y : {0.0f, 1.0f}) {
                model.AddVertex({static_cast<float>(i), y, 0});
                model.AddTexVertex({i / 250.0f, y, 0});
            }
        }
        // 250 columns have 249 gaps, and two triangles in each make 498. For i = 0 the corners are
        // 0, 1, 2, 3 and the triangles (0, 2, 3) and (0, 3, 1), both wound the same way.
        for (int i = 0; i + 1 < 250; ++i) {
            const int a = 2 * i, b = 2 * i + 1, c = 2 * i + 2, d = 2 * i + 3;
            model.SetTexTriangle(model.AddTriangle(a, c, d), a, c, d);
            model.SetTexTriangle(model.AddTriangle(a, d, b), a, d, b);
        }
        model.EnsureDefaults();
        model.SetMeshName("strip");
        Frame().ShowModelAtRest();
        ASSERT_NE(Frame().m_pModelShape, nullptr);
        // The status line is expected to read "Selected: strip", and this is the name set on the
        // shape that gets selected. It can only be set once ShowModelAtRest has made the shape.
        Frame().m_pModelShape->SetName("strip");
        // The expected ranges 0 to 499 and 0 to 497 in the tests rest on these two counts, so a
        // change in the shown mesh stops here first.
        ASSERT_EQ(Frame().m_displayModel.VertexCount(), 500);
        ASSERT_EQ(Frame().m_displayModel.TriangleCount(), 498);
    }

    // Vertices 3 and 700, triangles 7 and 900: each set with a member past the strip.
    void SelectEarlier() {
        // Both sets are overwritten whole, so every pass of a loop starts from the same members.
        // 700 and 900 lie beyond the 500 vertices and 498 triangles, which tells adding to a set
        // from refilling it.
        Frame().m_selectedVertices = SetOf<CVertexSet>({3, 700});
        Frame().m_selectedFaces = SetOf<CTriangleSet>({7, 900});
    }
};

TEST_F(SelectCommandsTest, AllSelectsTheModelAndAddsEveryElementOfTheModesKind) {
    ASSERT_NO_FATAL_FAILURE(ShowStrip());
    struct Case {
        int mode;
        std::vector<int> vertices;
        std::vector<int> faces;
        bool markers;
    };
    // In vertex mode the result is the union of 0 to 499 with the earlier {3, 700}: 3 falls inside
    // the range and 700 survives. The set of the other kind keeps its earlier members.
    const Case cases[] = {
        {EDIT_MODE_VERTICES, RangeAnd(0, 499, {700}), {7, 900}, true},
        {EDIT_MODE_FACES, {3, 700}, RangeAnd(0, 497, {900}), true},
        // The modes without elements only select the shape.
        {EDIT_MODE_OBJECT, {3, 700}, {7, 900}, false},
        {EDIT_MODE_SKELETON, {3, 700}, {7, 900}, false},
        {EDIT_MODE_CAMERA, {3, 700}, {7, 900}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CMainFrame& frame = Frame();
        // Drops the shape the previous pass left selected, so that the check below proves this run
        // of the command selected it.
        frame.SetSelection(nullptr);
        frame.m_editMode = c.mode;
        SelectEarlier();
        RunCommand(ID_SELECT_ALL);
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
        EXPECT_EQ(m_status.m_text, "Selected: strip");
        EXPECT_EQ(Members(frame.m_selectedVertices), c.vertices);
        EXPECT_EQ(Members(frame.m_selectedFaces), c.faces);
        EXPECT_EQ(frame.m_pSelectionMarkers != nullptr, c.markers);
    }
}

TEST_F(SelectCommandsTest, AllWithoutAModelSelectsNothingAndKeepsTheSets) {
    CMainFrame& frame = Frame();
    for (int mode : {EDIT_MODE_VERTICES, EDIT_MODE_FACES, EDIT_MODE_OBJECT}) {
        SCOPED_TRACE(mode);
        frame.m_editMode = mode;
        SelectEarlier();
        // Every pass expects the same text, so it is emptied first; otherwise the message of the
        // previous mode could satisfy the check.
        m_status.m_text.clear();
        RunCommand(ID_SELECT_ALL);
        EXPECT_EQ(frame.m_pSelected, nullptr);
        EXPECT_EQ(m_status.m_text, "No selection");
        EXPECT_EQ(Members(frame.m_selectedVertices), (std::vector<int>{3, 700}));
        EXPECT_EQ(Members(frame.m_selectedFaces), (std::vector<int>{7, 900}));
    }
}

TEST_F(SelectCommandsTest, AllWhilePlayingSelectsThePosedShapeAndItsMesh) {
    CMainFrame& frame = Frame();
    CMesh& model = frame.m_model;
    BuildSquare(model);
    model.EnsureDefaults();
    // Clears the existing groups so that "hip" gets index 0, the index the vertices are then bound
    // to.
    model.DeleteAllVertexGroups();
    ASSERT_EQ(model.CreateVertexGroup("hip"), 0);
    for (int v = 0; v < 4; ++v) {
        model.SetVertexGroups(v, 0, MESH_NONE, 0);
    }
    frame.ShowModelAtRest();
    CAnimation& animation = frame.m_animation;
    animation.Skeleton().CreateRoot("hip");
    animation.RefreshJointColumns();
    ASSERT_TRUE(animation.AllocJointFrames(4, 1));
    animation.SetKind(ANIMATION_KIND_BVH_ZXY);
    animation.SetFrameRate(30.0f);
    for (int f = 0; f < 4; ++f) {
        // The root moves 10 units a frame, to x = 0, 10, 20 and 30.
        animation.GetJointFrame(f)[0].m_position = {10.0f * f, 0, 0};
    }
    RunCommand(ID_PLAY_FORWARD);
    // The tick is called by hand, and the posed shape is looked for only after it.
    frame.PlaybackTick();
    ASSERT_NE(frame.m_pPosedShape, nullptr);
    ASSERT_EQ(frame.m_posedModel.TriangleCount(), 2);

    frame.m_editMode = EDIT_MODE_FACES;
    RunCommand(ID_SELECT_ALL);
    EXPECT_EQ(frame.m_pSelected, frame.m_pPosedShape);
    EXPECT_EQ(Members(frame.m_selectedFaces), (std::vector<int>{0, 1}));
    // Nothing seeded the sets in this test, so face mode must leave the vertex set empty.
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
    ASSERT_NE(frame.m_pSelectionMarkers, nullptr);
    // The markers have to hang under the posed shape, not under the shape at rest.
    EXPECT_TRUE(frame.m_pSelectionMarkers->IsInside(frame.m_pPosedShape));
}

TEST_F(SelectCommandsTest, NoneEmptiesBothSetsWhateverTheMode) {
    ASSERT_NO_FATAL_FAILURE(ShowStrip());
    CMainFrame& frame = Frame();
    for (int mode : {EDIT_MODE_OBJECT, EDIT_MODE_SKELETON, EDIT_MODE_VERTICES, EDIT_MODE_FACES,
                     EDIT_MODE_CAMERA}) {
        SCOPED_TRACE(mode);
        frame.m_editMode = mode;
        SelectEarlier();
        frame.SetSelection(frame.m_pModelShape);
        RunCommand(ID_SELECT_NONE);
        EXPECT_EQ(frame.m_pSelected, nullptr);
        EXPECT_EQ(m_status.m_text, "No selection");
        // A count of zero also covers 700 and 900, so the sets are emptied whole and not just over
        // the range of the shown mesh.
        EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
        EXPECT_EQ(frame.m_selectedFaces.CountSet(), 0);
        EXPECT_EQ(frame.m_pSelectionMarkers, nullptr);
        EXPECT_EQ(frame.m_pSelectionBox, nullptr);
    }
}

TEST_F(SelectCommandsTest, FloodAndAdjacentChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(ShowStrip());
    CMainFrame& frame = Frame();
    for (int mode : {EDIT_MODE_VERTICES, EDIT_MODE_FACES, EDIT_MODE_OBJECT}) {
        frame.m_editMode = mode;
        SelectEarlier();
        frame.SetSelection(frame.m_pModelShape);
        // The overlay pointers are kept to be compared after each command, which must leave the
        // same objects in place.
        const C3dFrame* markers = frame.m_pSelectionMarkers;
        const C3dFrame* box = frame.m_pSelectionBox;
        for (CommandId command : {ID_SELECT_FLOOD, ID_SELECT_ADJACENT}) {
            SCOPED_TRACE(testing::Message() << mode << " " << command);
            // A marker text that no command writes, so any message at all would show.
            m_status.m_text = "before";
            RunCommand(command);
            EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
            EXPECT_EQ(Members(frame.m_selectedVertices), (std::vector<int>{3, 700}));
            EXPECT_EQ(Members(frame.m_selectedFaces), (std::vector<int>{7, 900}));
            EXPECT_EQ(frame.m_pSelectionMarkers, markers);
            EXPECT_EQ(frame.m_pSelectionBox, box);
            EXPECT_EQ(m_status.m_text, "before");
            EXPECT_TRUE(m_prompter.Questions().empty());
        }
    }
}

TEST_F(SelectCommandsTest, TheCommandsAreAlwaysEnabledAndNeverChecked) {
    auto expectRules = [this] {
        for (CommandId command : SELECT_COMMANDS) {
            SCOPED_TRACE(command);
            EXPECT_TRUE(Frame().m_commands.IsEnabled(command));
            EXPECT_FALSE(Frame().m_commands.IsChecked(command));
        }
    };
    {
        // Runs before ShowStrip, so the rules are checked once with no model at all.
        SCOPED_TRACE("empty working set");
        expectRules();
    }
    ASSERT_NO_FATAL_FAILURE(ShowStrip());
    for (int mode : {EDIT_MODE_OBJECT, EDIT_MODE_VERTICES, EDIT_MODE_FACES}) {
        SCOPED_TRACE(mode);
        Frame().m_editMode = mode;
        expectRules();
    }
}

TEST_F(SelectCommandsTest, ToggleSelectedElementFlipsThePickOfTheModesKind) {
    struct Case {
        int mode;
        std::vector<int> vertices;
        std::vector<int> faces;
    };
    // Picked face 7 (selected before), near vertex 4 (not).
    const Case cases[] = {
        {EDIT_MODE_VERTICES, {3, 4, 700}, {7, 900}}, {EDIT_MODE_FACES, {3, 700}, {900}},
        {EDIT_MODE_OBJECT, {3, 700}, {7, 900}},      {EDIT_MODE_SKELETON, {3, 700}, {7, 900}},
        {EDIT_MODE_CAMERA, {3, 700}, {7, 900}},
    };
    // No mesh is shown here: the toggle is exercised on the sets and the two pick indexes alone.
    CMainFrame& frame = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        frame.m_editMode = c.mode;
        SelectEarlier();
        // Both picks are set in every mode, so the mode alone decides which one counts. Vertex
        // mode adds the unset 4, giving {3, 4, 700}; face mode removes the set 7, leaving {900}.
        frame.m_pickedFace = 7;
        frame.m_nearVertex = 4;
        frame.ToggleSelectedElement();
        EXPECT_EQ(Members(frame.m_selectedVertices), c.vertices);
        EXPECT_EQ(Members(frame.m_selectedFaces), c.faces);
        // A second toggle puts it back.
        frame.ToggleSelectedElement();
        EXPECT_EQ(Members(frame.m_selectedVertices), (std::vector<int>{3, 700}));
        EXPECT_EQ(Members(frame.m_selectedFaces), (std::vector<int>{7, 900}));
    }
}

TEST_F(SelectCommandsTest, TheDividingPlaneDividesNoSelection) {
    ASSERT_NO_FATAL_FAILURE(ShowStrip());
    CMainFrame& frame = Frame();
    RunCommand(ID_VIEW_DIVIDING_PLANE);
    ASSERT_NE(frame.m_pDividingPlane, nullptr);
    EXPECT_TRUE(frame.m_commands.IsChecked(ID_VIEW_DIVIDING_PLANE));
    // Through the middle of the strip.
    frame.m_pDividingPlane->SetPosition({125, 0, 0});
    frame.m_editMode = EDIT_MODE_VERTICES;
    RunCommand(ID_SELECT_ALL);
    // The strip runs from x = 0 to 249, so the plane at 125 has vertices on both sides, yet all
    // 500 are selected. The sets started empty, which makes the count exact.
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 500);
    EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);

    RunCommand(ID_VIEW_DIVIDING_PLANE);
    EXPECT_EQ(frame.m_pDividingPlane, nullptr);
    EXPECT_FALSE(frame.m_commands.IsChecked(ID_VIEW_DIVIDING_PLANE));
    // Taking the plane away leaves the selection as it was.
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 500);
}

} // namespace
