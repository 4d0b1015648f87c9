// The edit modes through the main frame's commands, the selection line for every kind of
// selected shape and the playback status line, with a window-less 3D window.
#include "app/CEditModeCommands.h"
#include "app/CMainFrame.h"
#include "kit/C3dOffscreenWnd.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"
#include "view/COverlays.h"

#include "CMapSettings.h"
#include "CScriptedPrompter.h"
#include "CStringStatusSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const char* const NOT_IMPLEMENTED = "Sorry, this feature hasn't been implemented yet!";

// The fixture runs a real main frame on scripted answers, map-held settings, a status text that
// can be read back and a window without a screen. Each test gets a new frame, so modes and
// selections do not leak between tests.
class EditModeTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = std::make_unique<CMainFrame>(m_prompter, m_settings, m_status, m_wnd);
        // A failed assertion here keeps the test body from running, so the tests can use the frame
        // without checking that it was created.
        ASSERT_TRUE(m_frame->Create());
        // Two triangles in two triangle groups, facing the front camera.
        CMesh& model = m_frame->m_model;
        // Vertex 0 is the origin, 1 lies to the right, 2 at the top and 3 to the left. Triangle 0
        // is therefore the right half and triangle 1 the left half, and they share the edge from 0
        // to 2.
        for (C3dVector v :
             {C3dVector{0, 0, 0}, C3dVector{10, 0, 0}, C3dVector{0, 10, 0}, C3dVector{-10, 0, 0}}) {
            model.AddVertex(v);
        }
        model.AddTriangle(0, 1, 2);
        model.AddTriangle(0, 2, 3);
        model.SetTriangleGroup(0, model.CreateTriGroup("right"));
        model.SetTriangleGroup(1, model.CreateTriGroup("left"));
        model.EnsureDefaults();
        // The two names differ so that the lines can be told apart: the selection line shows
        // "pair", and the status line at rest shows "hero".
        model.SetMeshName("pair");
        model.SetObjectName("hero");
        // The shape is made from the finished model, so this has to come after the triangles,
        // groups and names.
        m_frame->ShowModelAtRest();
        ASSERT_NE(m_frame->m_pModelShape, nullptr);
    }

    // A root joint and one child joint made through the Skeleton menu; the child is selected.
    void MakeSkeleton() {
        // The command asks for the joint's name while it runs, so the answer has to be queued
        // first. Each answer serves one command.
        m_prompter.QueueText("hip");
        ASSERT_TRUE(m_frame->m_commands.Run(ID_JOINTS_CREATE));
        m_prompter.QueueText("knee");
        ASSERT_TRUE(m_frame->m_commands.Run(ID_JOINTS_CREATE));
        ASSERT_NE(m_frame->m_skeletonAnim.Skeleton().MarkerRoot(), nullptr);
    }

    // The marker is looked up anew on each call, because a refresh of the display replaces it. The
    // joint has to exist, since the result of FindJoint is used without a check.
    C3dShape* JointMarker(const std::string& name) {
        CSkeleton& skeleton = m_frame->m_skeletonAnim.Skeleton();
        return skeleton.Joint(skeleton.FindJoint(name)).m_pMarker;
    }

    // The number of green cubes below the selected shape (each cube has 12 triangles).
    int MarkerCubes() const {
        // Without a marker shape there are no cubes. Three marked vertices give 36 faces, and 36 /
        // 12 is 3.
        const C3dShape* markers = m_frame->m_pSelectionMarkers;
        return markers == nullptr ? 0 : markers->GetFaceCount() / 12;
    }

    CScriptedPrompter m_prompter;
    CMapSettings m_settings;
    CStringStatusSink m_status;
    C3dOffscreenWnd m_wnd;
    // Declared last, the frame is destroyed first, while the prompter, settings, status sink and
    // window it was given still exist.
    std::unique_ptr<CMainFrame> m_frame;
};

struct ModeCase {
    CommandId command;
    int mode;
    bool notImplemented;
};

TEST_F(EditModeTest, EachModeCommandSetsAndChecksItsModeOnly) {
    CMainFrame& frame = *m_frame;
    // SetBits takes the first index and a count, so this marks vertices 1 and 2, and the next line
    // marks face 0.
    frame.m_selectedVertices.SetBits(1, 2);
    frame.m_selectedFaces.SetBits(0, 1);
    // All rows run on the same frame, each starting from the mode the last one left. The camera
    // comes second, so the later rows also show that its mode can be left again.
    const ModeCase cases[] = {{ID_MODE_VERTICES, EDIT_MODE_VERTICES, false},
                              {ID_MODE_CAMERA, EDIT_MODE_CAMERA, true},
                              {ID_MODE_SKELETON, EDIT_MODE_SKELETON, false},
                              {ID_MODE_FACES, EDIT_MODE_FACES, false},
                              {ID_MODE_OBJECT, EDIT_MODE_OBJECT, false}};
    const CommandId commands[] = {ID_MODE_OBJECT, ID_MODE_SKELETON, ID_MODE_VERTICES, ID_MODE_FACES,
                                  ID_MODE_CAMERA};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.command);
        // The questions pile up over the rows, so only those added by this command are counted:
        // one for the camera, none for the others.
        const std::size_t asked = m_prompter.Questions().size();
        ASSERT_TRUE(frame.m_commands.IsEnabled(c.command));
        ASSERT_TRUE(frame.m_commands.Run(c.command));
        EXPECT_EQ(frame.m_editMode, c.mode);
        // The five entries act like radio buttons: the command just run is checked and the other
        // four are not.
        for (CommandId other : commands) {
            EXPECT_EQ(frame.m_commands.IsChecked(other), other == c.command) << other;
        }
        // Changing the mode never changes what is selected.
        EXPECT_EQ(frame.m_selectedVertices.CountSet(), 2);
        EXPECT_EQ(frame.m_selectedFaces.CountSet(), 1);
        ASSERT_EQ(m_prompter.Questions().size(), asked + (c.notImplemented ? 1 : 0));
        if (c.notImplemented) {
            EXPECT_EQ(m_prompter.Questions().back().kind, "MessageOk");
            EXPECT_EQ(m_prompter.Questions().back().caption, NOT_IMPLEMENTED);
            EXPECT_EQ(m_status.m_text, "Not implemented yet!");
        }
    }
}

// One row for a mode change: box tells whether the selection box must be there afterwards, and
// cubes how many marker cubes must be.
struct OverlayCase {
    CommandId command;
    bool box;
    int cubes;
    const char* status; // after the command; none: the selection line stays
};

TEST_F(EditModeTest, TheSelectionIsShownTheWayTheNewModeShowsIt) {
    CMainFrame& frame = *m_frame;
    // The shape is selected once and the marks are set once, three vertices and one face. The
    // expected cubes follow from that: 3 in the Vertices mode and 1 in the Faces mode.
    frame.SetSelection(frame.m_pModelShape);
    frame.m_selectedVertices.SetBits(0, 3);
    frame.m_selectedFaces.SetBits(1, 1);
    // From the Faces mode back to the Object mode the cubes go and the box comes back, and so on
    // through every mode.
    const OverlayCase cases[] = {
        {ID_MODE_FACES, false, 1, "Updating selection..."},
        {ID_MODE_OBJECT, true, 0, nullptr},
        {ID_MODE_VERTICES, false, 3, "Updating selection..."},
        {ID_MODE_CAMERA, false, 0, "Not implemented yet!"},
        {ID_MODE_SKELETON, true, 0, nullptr},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.command);
        // This is read before each command, because a row without a status expects the line the
        // previous row left. The Skeleton row, for example, still shows "Not implemented yet!"
        // from the Camera row.
        const std::string before = m_status.m_text;
        ASSERT_TRUE(frame.m_commands.Run(c.command));
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
        EXPECT_EQ(frame.m_pSelectionBox != nullptr, c.box);
        if (c.box) {
            EXPECT_EQ(frame.m_pSelectionBox->GetParent(), frame.m_pModelShape);
        }
        EXPECT_EQ(MarkerCubes(), c.cubes);
        EXPECT_EQ(m_status.m_text, c.status != nullptr ? c.status : before);
    }

    // With nothing selected no overlay is built, and the Vertices mode has nothing to update.
    frame.SetSelection(nullptr);
    SetEditMode(frame, EDIT_MODE_VERTICES);
    EXPECT_EQ(frame.m_pSelectionMarkers, nullptr);
    EXPECT_EQ(frame.m_pSelectionBox, nullptr);
    EXPECT_EQ(m_status.m_text, "No selection");
}

TEST_F(EditModeTest, ClickingTheModelInFacesModeReportsTheFaceAndItsNearestCorner) {
    CMainFrame& frame = *m_frame;
    ASSERT_TRUE(frame.m_commands.Run(ID_MODE_FACES));
    // Inside the left triangle (0, 2, 3), nearest its corner at (-10, 0, 0).
    C3dProjection screen = m_wnd.GetViewport().Project({-7, 1, 0});
    // Project gives homogeneous coordinates, so x and y have to be divided by w before they are
    // pixels.
    m_wnd.Click(int(screen.x / screen.w), int(screen.y / screen.w));
    ASSERT_EQ(frame.m_pSelected, frame.m_pModelShape);
    const int face = frame.m_pickedFace;
    int a, b, c;
    ASSERT_TRUE(frame.m_displayModel.GetTriangle(face, a, b, c));
    // The picked face is a number of the display model, which need not be the one in the edited
    // model. OriginTriangle leads back to triangle 1 there, the left one.
    EXPECT_EQ(frame.m_displayModel.OriginTriangle(face), 1);
    // Triangle 1 was added as (0, 2, 3), so the corner at (-10, 0, 0) is its third. The number is
    // read from the display model instead of being written as 3, as that model numbers its
    // vertices itself.
    EXPECT_EQ(frame.m_nearVertex, c);
    EXPECT_EQ(m_status.m_text, "Selected: pair (face " + std::to_string(face) +
                                   " @ -10.0,0.0,0.0 near vert " + std::to_string(c) + ")");
    EXPECT_EQ(MarkerCubes(), 1);

    // The Object mode then selects the shape alone: the picked face is forgotten.
    ASSERT_TRUE(frame.m_commands.Run(ID_MODE_OBJECT));
    // The same pixel is clicked again, so only the mode can make the difference.
    m_wnd.Click(int(screen.x / screen.w), int(screen.y / screen.w));
    EXPECT_EQ(frame.m_pickedFace, -1);
    EXPECT_EQ(m_status.m_text, "Selected: pair");
}

TEST_F(EditModeTest, TheCubesStayOnTheModelWhileAJointMarkerIsSelected) {
    CMainFrame& frame = *m_frame;
    ASSERT_TRUE(frame.m_commands.Run(ID_MODE_FACES));
    frame.m_selectedFaces.SetBits(1, 1);
    // The new joint's marker, 10 units off the origin, is selected in the Faces mode.
    MakeSkeleton();
    ASSERT_EQ(frame.m_pSelected, JointMarker("knee"));
    ASSERT_NE(frame.m_pSelectionMarkers, nullptr);
    EXPECT_EQ(frame.m_pSelectionMarkers->GetParent(), frame.m_pModelShape);
    C3dVector cube;
    ASSERT_TRUE(COverlays::MarkedPosition(*frame.m_pSelectionMarkers, 0, cube));
    // A cube's position is relative to the marker shape, so that shape's own place in the scene is
    // added. Hung below the joint's marker, the cubes would be shifted along with it.
    const C3dVector world = frame.m_pSelectionMarkers->GetPosition(frame.m_pScene.get()) + cube;
    // This is the centre of the left triangle: x is (0 + 0 - 10) / 3 and y is (0 + 10 + 0) / 3.
    EXPECT_NEAR(world.x, -10.0f / 3, 1e-4);
    EXPECT_NEAR(world.y, 10.0f / 3, 1e-4);
    EXPECT_NEAR(world.z, 0.0f, 1e-4);
}

// The name picks the shape in Shape() and also names the test. A status with a face stops before
// the corner's number, which the test adds once it has looked it up.
struct SelectionLineCase {
    const char* name;
    int pickedFace;
    const char* status;
};

class SelectionLineTest : public EditModeTest,
                          public testing::WithParamInterface<SelectionLineCase> {
protected:
    // The posed copy of the model, moved 100 units to the right, as playback shows it.
    C3dShape* ShowPosed() {
        CMainFrame& frame = *m_frame;
        // EXPECT_TRUE is needed here because the fatal ASSERT macros return without a value, which
        // a function returning a pointer cannot do.
        EXPECT_TRUE(frame.m_posedModel.CopyFromSectioned(frame.m_displayModel));
        // The vertices are moved before the shape is built from them, so that mesh and shape agree
        // on where the corners are.
        frame.m_posedModel.TranslateVertices({100, 0, 0});
        auto* posed = new CBodyShape;
        frame.m_pScene->Own(posed);
        frame.m_pScene->AddChild(posed);
        EXPECT_TRUE(posed->BuildFromMesh(frame.m_posedModel));
        posed->SetName("pair");
        frame.m_pPosedShape = posed;
        return posed;
    }

    C3dShape* Shape(const std::string& name) {
        CMainFrame& frame = *m_frame;
        if (name == "model") {
            return frame.m_pModelShape;
        }
        if (name == "posed") {
            return ShowPosed();
        }
        if (name == "plane") {
            frame.m_pDividingPlane = COverlays::BuildDividingPlane(*frame.m_pScene);
            frame.m_pDividingPlane->SetName("plane");
            return frame.m_pDividingPlane;
        }
        // Joint and bone markers exist only once there is a skeleton, so both names share this
        // step. Creating the joints also changes the selection.
        MakeSkeleton();
        CSkeleton& skeleton = frame.m_skeletonAnim.Skeleton();
        return name == "joint" ? JointMarker("knee")
                               : skeleton.Bone(skeleton.FindBone("knee_b")).m_pMarker;
    }
};

TEST_P(SelectionLineTest, NamesTheShapeAndThePickedFaceOfTheModelShapesOnly) {
    const SelectionLineCase& c = GetParam();
    CMainFrame& frame = *m_frame;
    C3dShape* shape = Shape(c.name);
    ASSERT_NE(shape, nullptr);
    // This is set after Shape(), which may change the selection on its way, and before
    // SetSelection, which writes the line from it.
    frame.m_pickedFace = c.pickedFace;
    // Nearest the top corner (0, 10, 0) of either triangle, at rest or posed.
    frame.m_hitPoint = std::string(c.name) == "posed" ? C3dVector{101, 8, 0} : C3dVector{1, 8, 0};
    frame.SetSelection(shape);
    EXPECT_EQ(frame.m_pSelected, shape);
    const CMesh* mesh = std::string(c.name) == "posed"   ? &frame.m_posedModel
                        : std::string(c.name) == "model" ? &frame.m_displayModel
                                                         : nullptr;
    std::string expected = c.status;
    // Joint, bone and plane have no mesh here, so nothing is added for them although their rows
    // also set face 0. Their line has to end with the name.
    if (mesh != nullptr && c.pickedFace >= 0) {
        int a, b, corner;
        ASSERT_TRUE(mesh->GetTriangle(c.pickedFace, a, b, corner));
        // The top corner is the third of the right triangle (0, 1, 2).
        EXPECT_EQ(frame.m_nearVertex, corner);
        expected += std::to_string(corner) + ")";
    }
    EXPECT_EQ(m_status.m_text, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SelectionLineTest,
    testing::Values(
        SelectionLineCase{"model", -1, "Selected: pair"},
        SelectionLineCase{"model", 0, "Selected: pair (face 0 @ 0.0,10.0,0.0 near vert "},
        SelectionLineCase{"posed", 0, "Selected: pair (face 0 @ 100.0,10.0,0.0 near vert "},
        // A face left over from an earlier pick belongs to the model, not to other shapes.
        SelectionLineCase{"joint", 0, "Selected: knee"},
        SelectionLineCase{"bone", 0, "Selected: knee_b"},
        SelectionLineCase{"plane", 0, "Selected: plane"}),
    [](const testing::TestParamInfo<SelectionLineCase>& info) {
        // Test names have to be unique, and two rows are called "model"; the suffix makes the
        // second one "modelWithFace".
        return std::string(info.param.name) + (info.param.pickedFace >= 0 ? "WithFace" : "");
    });

struct FrameStatusCase {
    const char* name;
    int mode;
    bool posed;
    int pickedFace;
    const char* status; // none: the status line is left as it was
};

class FrameStatusTest : public EditModeTest, public testing::WithParamInterface<FrameStatusCase> {};

// With a posed shape the line gives the animation's path and frame, without one the object's name.
// In the other three modes it is left alone, even with a posed shape and a picked face.
TEST_P(FrameStatusTest, GivesTheFrameAndTriangleCountInTheObjectAndSkeletonModes) {
    const FrameStatusCase& c = GetParam();
    CMainFrame& frame = *m_frame;
    frame.m_animation.SetPath("/anims/walk.bvh");
    frame.m_shownFrame = 7;
    if (c.posed) {
        // This shape stays empty: that it exists is enough to choose the playback line. The 2
        // triangles in that line therefore do not come from it.
        auto* posed = new CBodyShape;
        frame.m_pScene->Own(posed);
        frame.m_pScene->AddChild(posed);
        frame.m_pPosedShape = posed;
    }
    frame.m_editMode = c.mode;
    frame.m_pickedFace = c.pickedFace;
    // The line shows one decimal: 1.25 lies exactly halfway and is expected as 1.2, and 30.04 as
    // 30.0.
    frame.m_hitPoint = {1.25f, -2.0f, 30.04f};
    frame.m_nearVertex = 2;
    frame.ShowStatus("before");
    // Cleared last, so that a set flag below can come only from ShowFrameStatus. The redraw is
    // expected in every mode, also where the text stays.
    frame.m_redrawNeeded = false;

    frame.ShowFrameStatus();
    EXPECT_EQ(m_status.m_text, c.status != nullptr ? c.status : "before");
    EXPECT_TRUE(frame.m_redrawNeeded);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FrameStatusTest,
    testing::Values(
        FrameStatusCase{"Posed", EDIT_MODE_OBJECT, true, -1,
                        "/anims/walk.bvh frame 7 (LOD = 2 triangles)"},
        FrameStatusCase{"PosedWithFace", EDIT_MODE_SKELETON, true, 1,
                        "/anims/walk.bvh frame 7 (LOD = 2 triangles, face 1 @ 1.2,-2.0,30.0 "
                        "near vert 2)"},
        FrameStatusCase{"AtRest", EDIT_MODE_SKELETON, false, -1, "hero (LOD = 2 triangles)"},
        FrameStatusCase{"AtRestWithFace", EDIT_MODE_OBJECT, false, 0,
                        "hero (LOD = 2 triangles, face 0 @ 1.2,-2.0,30.0 near vert 2)"},
        FrameStatusCase{"VerticesModeKeepsTheSelectionLine", EDIT_MODE_VERTICES, true, 1, nullptr},
        FrameStatusCase{"FacesModeKeepsTheSelectionLine", EDIT_MODE_FACES, false, -1, nullptr},
        FrameStatusCase{"CameraModeKeepsTheSelectionLine", EDIT_MODE_CAMERA, false, -1, nullptr}),
    [](const testing::TestParamInfo<FrameStatusCase>& info) { return info.param.name; });

TEST_F(EditModeTest, ARefreshKeepsThePickedFaceAndASelectedMarker) {
    CMainFrame& frame = *m_frame;
    ASSERT_TRUE(frame.m_commands.Run(ID_MODE_FACES));
    C3dProjection screen = m_wnd.GetViewport().Project({2, 2, 0});
    m_wnd.Click(int(screen.x / screen.w), int(screen.y / screen.w));
    // A missed click would leave no face to keep, and the comparison of the two lines below would
    // prove nothing.
    ASSERT_GE(frame.m_pickedFace, 0);
    const std::string line = m_status.m_text;
    frame.RefreshModelDisplay(true);
    // The selection is compared with the frame's current model shape, not with a pointer taken
    // before the refresh, which may have replaced it.
    EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
    EXPECT_EQ(m_status.m_text, line);
    EXPECT_EQ(MarkerCubes(), 1);

    // A selected joint's marker is rebuilt, and the new one is selected.
    MakeSkeleton();
    C3dShape* old = JointMarker("knee");
    ASSERT_EQ(frame.m_pSelected, old);
    frame.RefreshModelDisplay(true);
    // The marker is looked up again; the old pointer must not be used after the refresh.
    EXPECT_EQ(frame.m_pSelected, JointMarker("knee"));
    EXPECT_EQ(m_status.m_text, "Selected: knee");

    // Without keeping the selection, nothing stays selected.
    frame.RefreshModelDisplay(false);
    EXPECT_EQ(frame.m_pSelected, nullptr);
}

} // namespace
