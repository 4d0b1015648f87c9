// The View menu's switches of what the scene shows, on a window-less 3D window: each one toggles
// its member and its check mark and changes the scene at once; a reset or an import builds the
// axes and the dividing plane again while their switches are on; the plane is picked like a body
// part in the Object mode, the axes never.
#include "app/CMainFrame.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dTexture.h"

#include "CMainFrameHarness.h"
#include "CTempFolderTest.h"
#include "ObjFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Shapes standing in the scene that are reference axes: six arrows of rod and head, the first
// one red.
int AxesInScene(const C3dScene& scene) {
    int count = 0;
    for (const C3dFrame* child : scene.GetChildren()) {
        const auto* shape = dynamic_cast<const C3dShape*>(child);
        if (shape != nullptr && shape->GetGroupCount() == 12 &&
            shape->GetFaceGroups()[0].color == C3dColor{1, 0, 0}) {
            ++count;
        }
    }
    return count;
}

// Shapes standing in the scene that are the grey 256 by 256 plane through the origin.
int PlanesInScene(const C3dScene& scene) {
    int count = 0;
    for (const C3dFrame* child : scene.GetChildren()) {
        const auto* shape = dynamic_cast<const C3dShape*>(child);
        C3dVector min, max;
        if (shape != nullptr && shape->GetBox(min, max) && min == C3dVector{-128, -128, -0.05f} &&
            max == C3dVector{128, 128, 0.05f} &&
            shape->GetFaceGroups()[0].color == C3dColor{0.5f, 0.5f, 0.5f}) {
            ++count;
        }
    }
    return count;
}

void ExpectAmbient(CMainFrame& frame, bool on) {
    const float level = on ? 0.8f : 0.4f;
    EXPECT_EQ(frame.m_pScene->GetAmbientLight(), (C3dColor{level, level, level}));
}

void ExpectBackground(CMainFrame& frame, bool on) {
    const C3dTexture* background = frame.m_pScene->GetBackground();
    ASSERT_NE(background, nullptr);
    // The scene's own copy, not the shared texture.
    EXPECT_TRUE(frame.m_pScene->GetOwned().Contains(background));
    EXPECT_EQ(background->GetImage().Width(), on ? 256 : 32);
    EXPECT_EQ(background->GetImage().PixelColor(7, 7), on ? 0x0000FFu : 0x000000u);
}

void ExpectAxes(CMainFrame& frame, bool on) {
    EXPECT_EQ(AxesInScene(*frame.m_pScene), on ? 1 : 0);
    if (on) {
        ASSERT_NE(frame.m_pAxes, nullptr);
        EXPECT_EQ(frame.m_pAxes->GetParent(), frame.m_pScene.get());
        EXPECT_TRUE(frame.m_pScene->GetOwned().Contains(frame.m_pAxes));
    } else {
        EXPECT_EQ(frame.m_pAxes, nullptr);
    }
}

void ExpectPlane(CMainFrame& frame, bool on) {
    EXPECT_EQ(PlanesInScene(*frame.m_pScene), on ? 1 : 0);
    if (on) {
        ASSERT_NE(frame.m_pDividingPlane, nullptr);
        EXPECT_EQ(frame.m_pDividingPlane->GetParent(), frame.m_pScene.get());
        EXPECT_TRUE(frame.m_pScene->GetOwned().Contains(frame.m_pDividingPlane));
    } else {
        EXPECT_EQ(frame.m_pDividingPlane, nullptr);
    }
}

// The selected model shape carries its box exactly while the Selection switch is on.
void ExpectSelectionBox(CMainFrame& frame, bool on) {
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
    EXPECT_EQ(frame.m_pSelectionBox != nullptr, on);
    if (on && frame.m_pSelectionBox != nullptr) {
        EXPECT_EQ(frame.m_pSelectionBox->GetParent(), frame.m_pModelShape);
    }
}

// No overlay depends on the hit point: the box stays, built again.
void ExpectBoxStays(CMainFrame& frame, bool) {
    ExpectSelectionBox(frame, true);
}

class SceneSwitchesTest : public CTempFolderTest, public CMainFrameHarness {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        CreateFrame();
    }

    // Opens a box model, which leaves its shape selected in the Object mode.
    void OpenBox() {
        std::string path = Write("box.obj", BoxObj({-5, -5, -5}, {5, 5, 5}));
        m_prompter.QueueText("box");
        ASSERT_TRUE(Frame().OpenDocumentFile(path)) << m_status.m_text;
    }

    bool Checked(CommandId number) { return Frame().m_commands.IsChecked(number); }
    std::uint64_t SelectionBoxId() {
        return Frame().m_pSelectionBox != nullptr ? Frame().m_pSelectionBox->GetId() : 0;
    }
    void ClickAt(const C3dVector& world) {
        C3dProjection p = m_wnd.GetViewport().Project(world);
        m_wnd.Click(int(p.x / p.w), int(p.y / p.w));
    }
};

struct SceneSwitchCase {
    const char* name;
    CommandId command;
    bool CMainFrame::*member;
    bool initial;
    // What the scene shows with the switch on or off.
    void (*expectShown)(CMainFrame& frame, bool on);
    // Whether toggling builds the selection's overlays anew.
    bool rebuildsSelection;
};

class SceneSwitchTest : public SceneSwitchesTest,
                        public testing::WithParamInterface<SceneSwitchCase> {};

TEST_P(SceneSwitchTest, TogglesItsSwitchAndCheckAndWhatTheSceneShows) {
    const SceneSwitchCase& c = GetParam();
    OpenBox();
    CMainFrame& frame = Frame();
    EXPECT_EQ(frame.*c.member, c.initial);
    EXPECT_EQ(Checked(c.command), c.initial);
    c.expectShown(frame, c.initial);

    // Four toggles: whatever the first build made is gone before the second one.
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE("toggle " + std::to_string(step));
        const bool on = (step % 2 == 1) != c.initial;
        const std::uint64_t box = SelectionBoxId();
        frame.m_redrawNeeded = false;
        RunCommand(c.command);
        EXPECT_EQ(frame.*c.member, on);
        EXPECT_EQ(Checked(c.command), on);
        EXPECT_TRUE(frame.m_redrawNeeded);
        c.expectShown(frame, on);
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
        if (!c.rebuildsSelection) {
            EXPECT_EQ(SelectionBoxId(), box);
        } else if (SelectionBoxId() != 0) {
            EXPECT_NE(SelectionBoxId(), box);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    View, SceneSwitchTest,
    testing::Values(SceneSwitchCase{"HouseLights", ID_VIEW_HOUSE_LIGHTS, &CMainFrame::m_houseLights,
                                    false, ExpectAmbient, false},
                    SceneSwitchCase{"BlueScreen", ID_VIEW_BLUE_SCREEN, &CMainFrame::m_blueScreen,
                                    false, ExpectBackground, false},
                    SceneSwitchCase{"Axes", ID_VIEW_AXES, &CMainFrame::m_showAxes, false,
                                    ExpectAxes, false},
                    SceneSwitchCase{"DividingPlane", ID_VIEW_DIVIDING_PLANE,
                                    &CMainFrame::m_showDividingPlane, false, ExpectPlane, false},
                    SceneSwitchCase{"Selection", ID_VIEW_SELECTION, &CMainFrame::m_showSelectionBox,
                                    true, ExpectSelectionBox, true},
                    SceneSwitchCase{"HitPoint", ID_VIEW_HIT_POINT, &CMainFrame::m_showHitPoint,
                                    true, ExpectBoxStays, true}),
    [](const testing::TestParamInfo<SceneSwitchCase>& info) { return info.param.name; });

TEST_F(SceneSwitchesTest, ANewSceneGetsTheAxesAndThePlaneBackWhileTheirSwitchesAreOn) {
    CMainFrame& frame = Frame();
    for (CommandId number :
         {ID_VIEW_AXES, ID_VIEW_DIVIDING_PLANE, ID_VIEW_HOUSE_LIGHTS, ID_VIEW_BLUE_SCREEN}) {
        RunCommand(number);
    }
    const std::uint64_t oldScene = frame.m_pScene->GetId();
    RunCommand(ID_FILE_NEW);
    ASSERT_NE(frame.m_pScene->GetId(), oldScene);
    ExpectAxes(frame, true);
    ExpectPlane(frame, true);
    ExpectAmbient(frame, true);
    ExpectBackground(frame, true);
    EXPECT_TRUE(Checked(ID_VIEW_AXES));
    EXPECT_TRUE(Checked(ID_VIEW_DIVIDING_PLANE));

    // An import starts a new scene as well.
    OpenBox();
    ASSERT_NE(frame.m_pModelShape, nullptr);
    ExpectAxes(frame, true);
    ExpectPlane(frame, true);

    // Building again replaces what stands there.
    frame.BuildAxes();
    frame.BuildDividingPlane();
    ExpectAxes(frame, true);
    ExpectPlane(frame, true);

    RunCommand(ID_VIEW_AXES);
    RunCommand(ID_VIEW_DIVIDING_PLANE);
    RunCommand(ID_FILE_NEW);
    ExpectAxes(frame, false);
    ExpectPlane(frame, false);
}

TEST_F(SceneSwitchesTest, TheObjectModeSelectsThePlaneButNotTheAxesAndThePlaneTakesItsSelection) {
    CMainFrame& frame = Frame();
    RunCommand(ID_VIEW_AXES);
    RunCommand(ID_VIEW_DIVIDING_PLANE);
    ASSERT_EQ(frame.m_editMode, EDIT_MODE_OBJECT);

    ClickAt({15, 15, 0.05f});
    ASSERT_EQ(frame.m_pSelected, frame.m_pDividingPlane);
    ASSERT_NE(frame.m_pSelectionBox, nullptr);
    EXPECT_EQ(frame.m_pSelectionBox->GetParent(), frame.m_pDividingPlane);
    EXPECT_EQ(frame.ControlledObject(), frame.m_pDividingPlane);

    // The X axis lies on the plane, in front of it as the camera sees it.
    ClickAt({15, 0, 0.1f});
    EXPECT_EQ(frame.m_pSelected, nullptr);
    EXPECT_EQ(m_status.m_text, "No selection");

    ClickAt({15, 15, 0.05f});
    ASSERT_EQ(frame.m_pSelected, frame.m_pDividingPlane);
    RunCommand(ID_VIEW_DIVIDING_PLANE);
    EXPECT_EQ(frame.m_pSelected, nullptr);
    EXPECT_EQ(frame.m_pSelectionBox, nullptr);
    EXPECT_EQ(frame.ControlledObject(), nullptr);
    EXPECT_EQ(m_status.m_text, "No selection");
    ExpectPlane(frame, false);
    ExpectAxes(frame, true);
}

} // namespace
