// The camera of the main frame on a window-less 3D window: every import frames the model, "&Frame
// Model" frames it again, the wheel zooms by the menus' rule, middle-button drags orbit and pan,
// and "Skeleton in &Front" puts the skeleton's markers in the window's front layer.
#include "app/CMainFrame.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"
#include "view/CCameraPresets.h"

#include "CMainFrameHarness.h"
#include "CTempFolderTest.h"
#include "KitTestUtil.h"
#include "ObjFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class CameraViewTest : public CTempFolderTest, public CMainFrameHarness {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        CreateFrame();
    }

    // Opens a box model the way the command line does, naming the mesh.
    void OpenBox(const C3dVector& min, const C3dVector& max) {
        std::string path = Write("box.obj", BoxObj(min, max));
        m_prompter.QueueText("box");
        ASSERT_TRUE(Frame().OpenDocumentFile(path)) << m_status.m_text;
    }

    C3dVector ScreenOf(const C3dVector& world) const {
        C3dProjection p = m_wnd.GetViewport().Project(world);
        return {float(p.x / p.w), float(p.y / p.w), float(p.w)};
    }
    // The model's projected height as a fraction of the view's, over its eight box corners.
    double ModelHeightFraction() const {
        C3dVector min, max;
        Frame().m_model.BoundingBox(min, max);
        float top = 1e30f, bottom = -1e30f;
        for (int corner = 0; corner < 8; ++corner) {
            C3dVector screen = ScreenOf({corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                                         corner & 4 ? max.z : min.z});
            top = std::min(top, screen.y);
            bottom = std::max(bottom, screen.y);
        }
        return (bottom - top) / m_wnd.GetViewport().GetHeight();
    }
    C3dVector CameraPosition() const { return Frame().m_pScene->GetCamera().GetPosition(); }
    const CMainFrame& Frame() const { return *m_frame; }
    using CMainFrameHarness::Frame;
};

struct SizeCase {
    const char* name;
    C3dVector min, max;
};

class FramedImportTest : public CameraViewTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(FramedImportTest, EveryImportFramesTheModelAtTheNormalDistance) {
    const SizeCase& c = GetParam();
    OpenBox(c.min, c.max);
    EXPECT_EQ(Frame().m_cameraDistance, 100.0);
    const C3dVector centre = (c.min + c.max) * 0.5f;
    EXPECT_TRUE(VectorNear(ScreenOf(centre), {320, 240, ScreenOf(centre).z}, 1e-2f));
    const double fraction = ModelHeightFraction();
    EXPECT_GT(fraction, 0.4) << c.name;
    EXPECT_LT(fraction, 0.95) << c.name;
    // Seen from the front preset.
    C3dVector direction, up;
    Frame().m_pScene->GetCamera().GetOrientation(direction, up);
    EXPECT_TRUE(VectorNear(direction, {0, 0, -1}));

    // "&New" goes back to the plain camera at distance 100 from the origin.
    RunCommand(ID_FILE_NEW);
    EXPECT_TRUE(VectorNear(CameraPosition(), {0, 0, 100}, 1e-4f));
    EXPECT_EQ(Frame().m_cameraFraming.Scale(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FramedImportTest,
    testing::Values(SizeCase{"unit cube", {0, 0, 0}, {1, 1, 1}},
                    SizeCase{"1000-unit figure", {-150, 0, -100}, {150, 1000, 100}},
                    SizeCase{"5-millimetre part", {2, 3, 4}, {2.005f, 3.005f, 4.002f}}));

TEST_F(CameraViewTest, PresetsLookAtTheFramedCentreAndFrameModelKeepsThePreset) {
    std::string path = Write("tall.obj", BoxObj({-10, 0, -10}, {10, 200, 10}));
    m_prompter.QueueText(path);
    m_prompter.QueueText("tall");
    RunCommand(ID_IMPORT_BODY_PARTS);
    ASSERT_EQ(Frame().m_model.VertexCount(), 8);
    const C3dVector centre{0, 100, 0};
    const float distance = (CameraPosition() - centre).Length();
    EXPECT_TRUE(VectorNear(CameraPosition(), centre + C3dVector{0, 0, distance}, 1e-3f));

    // Each preset keeps its direction, around the framed centre at the framed distance.
    for (int preset = 0; preset < CCameraPresets::PRESET_COUNT; ++preset) {
        Frame().SetCameraView(preset);
        const CCameraPreset& row = CCameraPresets::Get(preset);
        EXPECT_TRUE(VectorNear(CameraPosition(), centre + row.position * distance, 1e-3f))
            << preset;
        C3dVector direction, up;
        Frame().m_pScene->GetCamera().GetOrientation(direction, up);
        EXPECT_TRUE(VectorNear(direction, row.direction)) << preset;
        EXPECT_TRUE(VectorNear(up, row.up)) << preset;
    }
    // "&Frame Model" looks from the current preset's direction, here the right view.
    Frame().SetCameraView(2);
    Frame().WheelZoom(1);
    RunCommand(ID_VIEW_FRAME_MODEL);
    EXPECT_EQ(Frame().m_cameraView, 2);
    EXPECT_TRUE(VectorNear(CameraPosition(), centre + C3dVector{distance, 0, 0}, 1e-3f));
}

TEST_F(CameraViewTest, FrameModelUndoesZoomOrbitAndPanAndFollowsAMovedModel) {
    OpenBox({-1, -1, -1}, {1, 1, 1});
    const C3dVector framed = CameraPosition();
    const double framedFraction = ModelHeightFraction();
    Frame().WheelZoom(3);
    Frame().OrbitCamera(40, -25);
    Frame().PanCamera(12, 7);
    ASSERT_FALSE(VectorNear(CameraPosition(), framed, 1e-3f));
    RunCommand(ID_VIEW_FRAME_MODEL);
    EXPECT_EQ(Frame().m_cameraDistance, 100.0);
    EXPECT_TRUE(VectorNear(CameraPosition(), framed, 1e-4f));
    EXPECT_NEAR(ModelHeightFraction(), framedFraction, 1e-6);

    // The model shape moved: framing looks at where it stands now.
    Frame().m_pModelShape->SetPosition({30, 0, 0});
    RunCommand(ID_VIEW_FRAME_MODEL);
    EXPECT_TRUE(VectorNear(ScreenOf({30, 0, 0}), {320, 240, ScreenOf({30, 0, 0}).z}, 1e-2f));
    EXPECT_TRUE(VectorNear(CameraPosition(), framed + C3dVector{30, 0, 0}, 1e-3f));

    // With no model there is nothing to fit: the origin at the plain distance 100.
    RunCommand(ID_FILE_NEW);
    Frame().WheelZoom(2);
    RunCommand(ID_VIEW_FRAME_MODEL);
    EXPECT_TRUE(VectorNear(CameraPosition(), {0, 0, 100}, 1e-4f));
}

TEST_F(CameraViewTest, WheelZoomsInSmallStepsByTheMenusRule) {
    OpenBox({-5, -5, -5}, {5, 5, 5});
    const double framed = ModelHeightFraction();
    const C3dVector centre{0, 0, 0};
    const double framedDistance = (CameraPosition() - centre).Length();

    Frame().WheelZoom(3);
    EXPECT_NEAR(Frame().m_cameraDistance, 100.0 * std::pow(0.9, 3), 1e-9);
    EXPECT_NEAR((CameraPosition() - centre).Length(), framedDistance * std::pow(0.9, 3), 1e-3);
    EXPECT_GT(ModelHeightFraction(), framed * 1.2);
    EXPECT_TRUE(VectorNear(ScreenOf(centre), {320, 240, ScreenOf(centre).z}, 1e-2f));

    // Back out by as many notches: exactly the normal distance again.
    Frame().WheelZoom(-1);
    Frame().WheelZoom(-2);
    EXPECT_EQ(Frame().m_cameraDistance, 100.0);
    Frame().WheelZoom(-0.5); // half a notch of a fine wheel
    EXPECT_GT(Frame().m_cameraDistance, 100.0);
    EXPECT_LT(ModelHeightFraction(), framed);
}

// The Camera menu: each preset checked while current, the zoom steps checked by the distance,
// and five steps in then five out come home to exactly 100 around the framed centre.
TEST_F(CameraViewTest, CameraMenuPresetsAndZoomStepsKeepTheFraming) {
    OpenBox({-5, 20, -5}, {5, 30, 5});
    const C3dVector centre{0, 25, 0};
    const float framed = (CameraPosition() - centre).Length();
    const CommandId presets[] = {ID_CAMERA_FRONT, ID_CAMERA_BACK, ID_CAMERA_RIGHT,
                                 ID_CAMERA_LEFT,  ID_CAMERA_OVER, ID_CAMERA_UNDER};
    for (int preset = 0; preset < 6; ++preset) {
        RunCommand(presets[preset]);
        for (int other = 0; other < 6; ++other) {
            EXPECT_EQ(Frame().m_commands.IsChecked(presets[other]), other == preset) << preset;
        }
        EXPECT_TRUE(VectorNear(CameraPosition(),
                               centre + CCameraPresets::Get(preset).position * framed, 1e-3f));
    }
    auto marks = [this] {
        return std::string{Frame().m_commands.IsChecked(ID_CAMERA_ZOOM_IN) ? 'I' : '-',
                           Frame().m_commands.IsChecked(ID_CAMERA_NO_ZOOM) ? 'N' : '-',
                           Frame().m_commands.IsChecked(ID_CAMERA_ZOOM_OUT) ? 'O' : '-'};
    };
    EXPECT_EQ(marks(), "-N-");
    RunCommand(ID_CAMERA_ZOOM_IN);
    EXPECT_EQ(marks(), "I--");
    EXPECT_NEAR((CameraPosition() - centre).Length(), framed * 0.8f, 1e-3f);
    for (int step = 0; step < 4; ++step) {
        RunCommand(ID_CAMERA_ZOOM_IN);
    }
    for (int step = 0; step < 5; ++step) {
        RunCommand(ID_CAMERA_ZOOM_OUT);
    }
    EXPECT_EQ(Frame().m_cameraDistance, 100.0);
    EXPECT_EQ(marks(), "-N-");
    RunCommand(ID_CAMERA_ZOOM_OUT);
    EXPECT_EQ(marks(), "--O");
    // An orbit ends with a menu zoom step, which looks from the preset again (here Under).
    Frame().OrbitCamera(30, 10);
    RunCommand(ID_CAMERA_NO_ZOOM);
    EXPECT_EQ(marks(), "-N-");
    EXPECT_TRUE(VectorNear(CameraPosition(), centre + C3dVector{0, -framed, 0}, 1e-3f));
}

TEST_F(CameraViewTest, MiddleDragsOrbitAndPanSoThatTheModelFollowsTheMouse) {
    OpenBox({-5, -5, -5}, {5, 5, 5});
    const C3dVector centre{0, 0, 0};
    const double distance = (CameraPosition() - centre).Length();
    // The box corner nearest the front camera, right of the centre on the screen.
    const C3dVector corner{-5, 5, 5};
    const C3dVector before = ScreenOf(corner);

    Frame().OrbitCamera(20, 0);
    EXPECT_GT(ScreenOf(corner).x, before.x + 5);
    Frame().OrbitCamera(-20, 0);
    EXPECT_TRUE(VectorNear(ScreenOf(corner), before, 1e-2f));
    Frame().OrbitCamera(0, 30);
    EXPECT_GT(ScreenOf(corner).y, before.y + 5);
    EXPECT_NEAR((CameraPosition() - centre).Length(), distance, 1e-3);
    EXPECT_TRUE(VectorNear(ScreenOf(centre), {320, 240, ScreenOf(centre).z}, 1e-2f));

    // A preset ends the orbit: the front camera again.
    Frame().SetCameraView(0);
    EXPECT_TRUE(VectorNear(ScreenOf(corner), before, 1e-2f));

    // The centre follows a pan drag pixel for pixel.
    Frame().PanCamera(15, -8);
    EXPECT_TRUE(VectorNear(ScreenOf(centre), {335, 232, ScreenOf(centre).z}, 1e-2f));
    EXPECT_NEAR((CameraPosition() - Frame().m_cameraFraming.Centre()).Length(), distance, 1e-3);
}

TEST_F(CameraViewTest, SkeletonInFrontPutsJointAndBoneMarkersInTheFrontLayer) {
    OpenBox({-20, -20, -20}, {20, 20, 20});
    m_prompter.QueueText("hip");
    RunCommand(ID_JOINTS_CREATE);
    m_prompter.QueueIndex(0);
    m_prompter.QueueText("knee");
    RunCommand(ID_JOINTS_CREATE);
    CSkeleton& skeleton = Skeleton();
    const int hip = skeleton.FindJoint("hip");
    ASSERT_NE(hip, -1);
    CBodyShape* joint = skeleton.Joint(hip).m_pMarker;
    ASSERT_NE(joint, nullptr);
    const CBodyShape* bone = nullptr;
    for (C3dFrame* child : joint->GetChildren()) {
        auto* shape = dynamic_cast<CBodyShape*>(child);
        if (shape != nullptr && shape->Kind() == BodyShapeKind::BoneMarker) {
            bone = shape;
        }
    }
    ASSERT_NE(bone, nullptr);

    EXPECT_TRUE(Frame().m_commands.IsChecked(ID_VIEW_SKELETON_IN_FRONT));
    EXPECT_TRUE(m_wnd.IsInFrontLayer(*joint));
    EXPECT_TRUE(m_wnd.IsInFrontLayer(*bone));
    EXPECT_FALSE(m_wnd.IsInFrontLayer(*Frame().m_pModelShape));
    EXPECT_FALSE(m_wnd.IsInFrontLayer(*skeleton.MarkerRoot()));

    // The hip stands inside the box, at the origin: in the Skeleton mode a click there picks it
    // as the user sees it, not the box's face in front of it.
    Frame().m_editMode = EDIT_MODE_SKELETON;
    const C3dVector at = ScreenOf({0, 0, 0});
    m_wnd.Click(int(at.x), int(at.y));
    EXPECT_EQ(Frame().m_pSelected, joint);

    RunCommand(ID_VIEW_SKELETON_IN_FRONT);
    EXPECT_FALSE(Frame().m_commands.IsChecked(ID_VIEW_SKELETON_IN_FRONT));
    EXPECT_FALSE(m_wnd.IsInFrontLayer(*joint));
    EXPECT_FALSE(m_wnd.IsInFrontLayer(*bone));
    Frame().SetSelection(nullptr);
    m_wnd.Click(int(at.x), int(at.y));
    EXPECT_NE(Frame().m_pSelected, joint);
}

} // namespace
