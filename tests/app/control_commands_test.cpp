// The main frame's controller: made at window creation from the settings, replaced by the
// control-device dialog when the type changes, reporting the device it took, and moving the
// selected body part (or the camera) from the idle render by the keys of the 3D view.
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"
#include "view/C3dKvrFlyCtlr.h"

#include "CMainFrameHarness.h"
#include "CTempFolderTest.h"
#include "KitTestUtil.h"
#include "ObjFixtures.h"

#include <gtest/gtest.h>

namespace {

// The Windows virtual-key code of the right arrow key.
constexpr int VK_RIGHT = 39;

// Fixture with a temporary folder and a main frame that is not created up front.
class ControlCommandsTest : public CTempFolderTest, public CMainFrameHarness {
protected:
    // Leaves out CreateFrame on purpose of order: the controller is made from the settings at
    // window creation, so each test stores its settings first and then creates the frame.
    void SetUp() override { CTempFolderTest::SetUp(); }

    // The numbers are button positions in the dialog, not stored device numbers: the first device
    // button, 0, ends up as device 3, while button 1 is device 1.
    void ChooseInDialog(int object, int type, int device) {
        ScriptedAnswer answer;
        answer.numbers = {object, type, device};
        m_prompter.Queue(answer);
        RunCommand(ID_CONTROL_DEVICE);
    }
    void OpenBox() {
        m_prompter.QueueText("box");
        ASSERT_TRUE(Frame().OpenDocumentFile(Write("box.obj", BoxObj({-1, -1, -1}, {1, 1, 1}))))
            << m_status.m_text;
    }
    // Idle renders on two clock values, so the controller updates twice.
    void IdleTwice() {
        Frame().OnIdle(1000);
        Frame().OnIdle(1001);
    }
};

TEST_F(ControlCommandsTest, WindowCreationMakesTheStoredControllerOnTheStoredDevice) {
    m_settings.SetInt("Settings", "ControlDevice", 1);
    CreateFrame();
    ASSERT_NE(Frame().m_pController, nullptr);
    // No control type was stored, and the default is not the flying controller.
    EXPECT_EQ(dynamic_cast<C3dKvrFlyCtlr*>(Frame().m_pController.get()), nullptr);
    EXPECT_EQ(Frame().m_pController->CurrentDeviceNumber(), 1);

    m_frame.reset(); // writes its own settings on the way out
    // These values are stored only after the old frame is gone, because its own writes on exit
    // could replace them.
    m_settings.SetInt("Settings", "ControlType", 1);
    m_settings.SetInt("Settings", "ControlDevice", 3);
    CreateFrame();
    EXPECT_NE(dynamic_cast<C3dKvrFlyCtlr*>(Frame().m_pController.get()), nullptr);
    EXPECT_EQ(Frame().m_pController->CurrentDeviceNumber(), 3);
}

TEST_F(ControlCommandsTest, TheDialogReportsTheDeviceTakenAndAMissingJoystickGivesTheKeyboard) {
    CreateFrame();
    // The third device button asks for the joystick; as none is present, control falls back to the
    // keyboard, device 0.
    ChooseInDialog(0, 0, 2);
    EXPECT_EQ(m_status.m_text, "Control is now via: Keyboard");
    EXPECT_EQ(Frame().m_controlDevice, 0);

    ChooseInDialog(1, 0, 1);
    EXPECT_EQ(m_status.m_text, "Control is now via: Mouse");
    EXPECT_EQ(Frame().m_controlDevice, 1);
    EXPECT_EQ(Frame().m_controlObject, 1);

    ChooseInDialog(0, 0, 0);
    EXPECT_EQ(m_status.m_text, "Control is now via: Game-style keyboard controler");
    EXPECT_EQ(Frame().m_controlDevice, 3);
    EXPECT_EQ(Frame().m_controlObject, 0);
    // One question for each of the three dialogs, so the fallback to the keyboard did not ask
    // anything extra.
    ASSERT_EQ(m_prompter.Questions().size(), 3u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Control Device");
}

TEST_F(ControlCommandsTest, OnlyAChangedTypeReplacesTheControllerAndCancelChangesNothing) {
    CreateFrame();
    C3dKvrCtlr* first = Frame().m_pController.get();
    ChooseInDialog(0, 0, 1);
    // The same pointer shows that a change of device alone keeps the controller object.
    EXPECT_EQ(Frame().m_pController.get(), first);
    ChooseInDialog(0, 1, 1);
    EXPECT_EQ(Frame().m_controlType, 1);
    EXPECT_NE(dynamic_cast<C3dKvrFlyCtlr*>(Frame().m_pController.get()), nullptr);
    // The replacement controller has to take over the device chosen in the same dialog.
    EXPECT_EQ(Frame().m_pController->CurrentDeviceNumber(), 1);

    C3dKvrCtlr* flying = Frame().m_pController.get();
    // Copied before the cancelled dialog, so the final comparison shows that no new status was
    // written.
    const std::string status = m_status.m_text;
    m_prompter.QueueCancel();
    RunCommand(ID_CONTROL_DEVICE);
    EXPECT_EQ(Frame().m_pController.get(), flying);
    EXPECT_EQ(Frame().m_controlType, 1);
    EXPECT_EQ(Frame().m_controlDevice, 1);
    EXPECT_EQ(m_status.m_text, status);
}

TEST_F(ControlCommandsTest, OutOfRangeValuesShowAsTheFirstButtonsAndOkKeepsWhatWasShown) {
    m_settings.SetInt("Settings", "ControlObject", 7);
    m_settings.SetInt("Settings", "ControlType", 5); // flying, shown as Position
    m_settings.SetInt("Settings", "ControlDevice", 1);
    CreateFrame();
    ASSERT_NE(dynamic_cast<C3dKvrFlyCtlr*>(Frame().m_pController.get()), nullptr);
    // Put out of range after creation, so it is the dialog that has to cope with it: it shows the
    // first button, which stands for device 3.
    Frame().m_controlDevice = 9;
    m_prompter.QueueOk(); // OK without touching a button
    RunCommand(ID_CONTROL_DEVICE);
    EXPECT_EQ(Frame().m_controlObject, 0);
    EXPECT_EQ(Frame().m_controlType, 0);
    // Type 5 had made a flying controller, but OK stores the type shown, 0, and that change
    // replaces the controller.
    EXPECT_EQ(dynamic_cast<C3dKvrFlyCtlr*>(Frame().m_pController.get()), nullptr);
    EXPECT_EQ(Frame().m_controlDevice, 3);
    EXPECT_EQ(m_status.m_text, "Control is now via: Game-style keyboard controler");
}

TEST_F(ControlCommandsTest, TheControlledObjectIsTheSelectionOrTheCamera) {
    CreateFrame();
    OpenBox();
    EXPECT_EQ(Frame().ControlledObject(), Frame().m_pSelected);
    // Rules out that the comparison above passed with two null pointers.
    EXPECT_NE(Frame().m_pSelected, nullptr);
    Frame().m_controlObject = 1;
    EXPECT_EQ(Frame().ControlledObject(), &Frame().m_pScene->GetCamera());
}

TEST_F(ControlCommandsTest, AGameKeyMovesTheSelectedBodyPartInTheObjectModeOnly) {
    m_settings.SetInt("Settings", "ControlDevice", 3);
    CreateFrame();
    OpenBox();
    C3dFrame* part = Frame().m_pSelected;
    ASSERT_NE(part, nullptr);
    // Positions are taken relative to the scene, so they can be compared directly with a scene
    // offset.
    const C3dVector start = part->GetPosition(Frame().m_pScene.get());
    // The key counts as held until it is released further down, so it is still pressed during the
    // Skeleton mode check.
    Frame().ControlKey(VK_RIGHT, true);
    IdleTwice();
    // Three steps of 0.02 per update, seen from the front: device +x is scene -x.
    const C3dVector moved = part->GetPosition(Frame().m_pScene.get());
    // Two updates of 3 * 0.02 make 0.12, and the front case of MapToView turns the sign of x.
    EXPECT_TRUE(VectorNear(moved, start + C3dVector{-0.12f, 0, 0}, 1e-5f));

    RunCommand(ID_MODE_SKELETON);
    // The part is selected again by hand, so that only the mode, and not a lost selection, can be
    // what keeps it still.
    Frame().m_pSelected = static_cast<C3dShape*>(part);
    IdleTwice();
    EXPECT_TRUE(VectorNear(part->GetPosition(Frame().m_pScene.get()), moved, 1e-6f));

    RunCommand(ID_MODE_OBJECT);
    // Released before the next idle render; back in the Object mode a held key would move the part
    // again.
    Frame().ControlKey(VK_RIGHT, false);
    IdleTwice();
    EXPECT_TRUE(VectorNear(part->GetPosition(Frame().m_pScene.get()), moved, 1e-6f));
}

TEST_F(ControlCommandsTest, InputDeviceSetupWithoutAJoystickAsksNothing) {
    CreateFrame();
    ChooseInDialog(0, 0, 2);
    // The dialog above has already asked a question, so the test compares with this count and not
    // with zero.
    const std::size_t asked = m_prompter.Questions().size();
    RunCommand(ID_INPUT_DEVICE_SETUP);
    EXPECT_EQ(m_prompter.Questions().size(), asked);
}

} // namespace
