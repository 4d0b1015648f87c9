// The kit's input devices and the controller base's device numbers: the keyboard holds a value
// while its key is down, the mouse hands over what was dragged since the last read, and the
// joystick shapes each axis by its settings, which it keeps per joystick in the settings.
#include "kit/C3dController.h"
#include "kit/C3dFrame.h"
#include "platform/CMemorySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A joystick whose axes, buttons and hat the test sets, and whose settings sheet writes
// the axes it was given.
class CFakeJoystick : public C3dJoystickSource {
public:
    bool IsPresent() override { return present; }
    std::string Name() override { return "Pad"; }
    int AxisCount() override { return int(axes.size()); }
    // The index is not checked, so axes needs an entry for every axis a device reads.
    double Axis(int index) override { return axes[index]; }
    std::uint32_t Buttons() override { return buttons; }
    double Hat() override { return hat; }
    // Plays OK or Cancel according to sheetOk. The name is recorded before either, so an empty
    // sheetName means that the sheet was never opened.
    bool EditAxes(const std::string& name, C3dJoyAxes& edited) override {
        sheetName = name;
        if (!sheetOk) {
            edited[0].sens = 1; // a cancelled sheet's edits must not count
            return false;
        }
        edited = sheetAxes;
        return true;
    }

    bool present = true;
    // Written with the type's name because braces alone, {6, 0.0}, would make a list of the two
    // values 6 and 0.
    std::vector<double> axes = std::vector<double>(6, 0.0);
    std::uint32_t buttons = 0;
    // A negative value is the hat at rest.
    double hat = -1.0;
    bool sheetOk = true;
    C3dJoyAxes sheetAxes;
    std::string sheetName;
};

// The base controller, recording what it is asked to apply.
class CRecordingController : public C3dController {
public:
    using C3dController::C3dController;
    std::vector<C3dDeviceState> applied;

protected:
    // Leaves the frame alone and keeps the state, so a test sees exactly what Update handed over.
    bool Apply(C3dFrame&, const C3dDeviceState& state) override {
        applied.push_back(state);
        return true;
    }
};

TEST(KitKeyboard, AKeyHoldsItsValueUntilReleased) {
    C3dKeyInDev keyboard;
    keyboard.KeyPressed(37); // left arrow
    keyboard.KeyPressed(33); // Page Up
    // Reading does not use a key up: two reads in a row see both keys still held.
    EXPECT_DOUBLE_EQ(keyboard.ReadState().x, -C3dKeyInDev::KEY_RATE);
    EXPECT_DOUBLE_EQ(keyboard.ReadState().z, C3dKeyInDev::KEY_RATE);
    keyboard.KeyReleased(37);
    keyboard.KeyPressed(65); // 'A' drives nothing
    C3dDeviceState state = keyboard.ReadState();
    // Keys are tracked one by one, so releasing the arrow stops x while Page Up goes on driving z.
    EXPECT_EQ(state.x, 0.0);
    EXPECT_DOUBLE_EQ(state.z, C3dKeyInDev::KEY_RATE);
    EXPECT_EQ(state.y, 0.0);
    EXPECT_LT(state.hat, 0.0);
}

TEST(KitMouse, ADragIsReadOnceAndShiftTurnsInsteadOfMoving) {
    C3dMouseInDev mouse;
    mouse.MouseDragged(10, -20, 0);
    // Drags add up until the next read: 10 + 5 = 15 pixels across.
    mouse.MouseDragged(5, 0, 0);
    C3dDeviceState state = mouse.ReadState();
    EXPECT_DOUBLE_EQ(state.x, 15 * C3dMouseInDev::PIXEL_RATE);
    EXPECT_DOUBLE_EQ(state.y, 20 * C3dMouseInDev::PIXEL_RATE); // up the screen is up
    // The read above emptied the sums, so without a new drag the mouse is at rest.
    EXPECT_EQ(mouse.ReadState().x, 0.0);

    // With Shift the drag across goes to u instead of x and the vertical one to r, where 4 pixels
    // down the screen count as -4.
    mouse.MouseDragged(3, 4, INPUT_SHIFT);
    state = mouse.ReadState();
    EXPECT_EQ(state.x, 0.0);
    EXPECT_DOUBLE_EQ(state.u, 3 * C3dMouseInDev::PIXEL_RATE);
    EXPECT_DOUBLE_EQ(state.r, -4 * C3dMouseInDev::PIXEL_RATE);

    // With Ctrl the vertical drag goes to z instead of y, again with up as positive.
    mouse.MouseDragged(0, -7, INPUT_CTRL);
    state = mouse.ReadState();
    EXPECT_EQ(state.y, 0.0);
    EXPECT_DOUBLE_EQ(state.z, 7 * C3dMouseInDev::PIXEL_RATE);
}

TEST(KitController, DeviceNumbersSelectTheKitsDevicesAndTheJoystickFallsBackToTheKeyboard) {
    // An empty environment has no joystick source, so choosing device 2 below succeeds but ends at
    // the keyboard, number 0.
    CRecordingController controller(C3dInputEnvironment{});
    EXPECT_TRUE(controller.SelectDevice(1));
    EXPECT_EQ(controller.CurrentDeviceNumber(), 1);
    EXPECT_TRUE(controller.SelectDevice(2));
    EXPECT_EQ(controller.CurrentDeviceNumber(), 0);
    EXPECT_EQ(controller.DeviceName(0), "Keyboard");
    EXPECT_EQ(controller.DeviceName(1), "Mouse");
    // Starts from the mouse, so that a refused number that keeps the device can be told from a
    // fallback to the keyboard.
    EXPECT_TRUE(controller.SelectDevice(1));
    for (int number : {3, -1, 7}) {
        EXPECT_FALSE(controller.SelectDevice(number)) << number;
        EXPECT_EQ(controller.CurrentDeviceNumber(), 1) << number;
        EXPECT_EQ(controller.DeviceName(number), "") << number;
    }
}

TEST(KitController, AttachingSelectsTheKeyboardAndAnUpdateAppliesTheCurrentDevicesState) {
    CRecordingController controller(C3dInputEnvironment{});
    C3dFrame frame;
    C3dFrame* target = nullptr;
    // Chosen first so that the switch back to the keyboard by Attach shows.
    controller.SelectDevice(1);
    // The controller is given a function and not a frame, so setting target later takes effect at
    // the next Update without attaching again.
    controller.Attach([&target] { return target; });
    EXPECT_EQ(controller.CurrentDeviceNumber(), 0);
    controller.CurrentDevice().KeyPressed(39);
    EXPECT_FALSE(controller.Update()); // no frame: nothing applied
    EXPECT_TRUE(controller.applied.empty());
    target = &frame;
    // The key pressed before the failed update is still down, so its value is applied now.
    EXPECT_TRUE(controller.Update());
    ASSERT_EQ(controller.applied.size(), 1u);
    EXPECT_DOUBLE_EQ(controller.applied[0].x, C3dKeyInDev::KEY_RATE);
}

// The devices get pointers to these two members. The fixture outlives a test's local devices, and
// each test starts with empty settings and a pad at rest.
class JoystickTest : public testing::Test {
protected:
    CMemorySettings m_settings;
    CFakeJoystick m_pad;
};

TEST_F(JoystickTest, APresentJoystickIsSelectedAndNamedBySource) {
    CRecordingController controller({&m_settings, &m_pad});
    EXPECT_TRUE(controller.SelectDevice(2));
    EXPECT_EQ(controller.CurrentDeviceNumber(), 2);
    EXPECT_EQ(controller.DeviceName(2), "Pad");
    m_pad.present = false;
    EXPECT_EQ(controller.DeviceName(2), "Joystick");
    // The pad's presence is asked again at each selection, so the same number now leads to the
    // keyboard.
    controller.SelectDevice(2);
    EXPECT_EQ(controller.CurrentDeviceNumber(), 0);
}

TEST_F(JoystickTest, AxesPassTheDeadZoneScaledBySensitivityAndHatAndButtonsPassThrough) {
    C3dJoyInDev joystick(&m_settings, &m_pad);
    const std::string section = C3dJoyInDev::AxisSection("Pad", 0);
    EXPECT_EQ(section, "\\Settings\\Joystick\\Pad\\Axis0");
    // x from joystick axis 2 with a dead zone of 20 % at 50 % sensitivity.
    m_settings.SetInt(section, "Input", 2);
    // Dead zone and sensitivity are kept as whole percentages.
    m_settings.SetInt(section, "Dead", 20);
    m_settings.SetInt(section, "Sens", 50);
    // y only while button 3 is held.
    m_settings.SetInt(C3dJoyInDev::AxisSection("Pad", 1), "Button", 3);
    // Comes after the SetInt calls because it takes in what the sections hold; what they do not
    // set keeps its default.
    joystick.LoadAxes();

    m_pad.axes = {0.9, -1.0, -0.6, 0.0, 0.0, 0.0};
    m_pad.hat = 135.0;
    // Buttons are numbered from 1, so this is button 1 and y's button 3 is bit 0b100.
    m_pad.buttons = 0b001;
    C3dDeviceState state = joystick.ReadState();
    // What lies past the dead zone is stretched over the rest of the range: (0.6 - 0.2) / 0.8 =
    // 0.5, halved by the sensitivity to 0.25 of the full rate. The value thus starts from 0 at the
    // zone's edge instead of jumping, and the axis's sign is put back.
    EXPECT_NEAR(state.x, -(0.6 - 0.2) / 0.8 * 0.5 * C3dJoyInDev::FULL_RATE, 1e-12);
    EXPECT_EQ(state.y, 0.0);
    // z keeps the default: joystick axis 2, 10 % dead zone, full sensitivity.
    EXPECT_NEAR(state.z, -(0.6 - 0.1) / 0.9 * C3dJoyInDev::FULL_RATE, 1e-12);
    EXPECT_EQ(state.hat, 135.0);
    EXPECT_EQ(state.buttons, 0b001u);

    m_pad.buttons = 0b100;
    // Full deflection gives the full rate whatever the dead zone: (1 - 0.1) / 0.9 = 1.
    EXPECT_NEAR(joystick.ReadState().y, -C3dJoyInDev::FULL_RATE, 1e-12);
    m_pad.axes[2] = 0.15; // inside x's dead zone
    EXPECT_EQ(joystick.ReadState().x, 0.0);
}

TEST_F(JoystickTest, TheSettingsSheetsAxesAreKeptInTheJoysticksSectionsOnlyOnOk) {
    C3dJoyInDev joystick(&m_settings, &m_pad);
    m_pad.sheetOk = false;
    EXPECT_FALSE(joystick.Setup());
    // The cancelled sheet had set this to 1, so the edits must not reach the device's own axes.
    EXPECT_EQ(joystick.Axes()[0].sens, 100);
    // The -5 is the value returned for a missing key, which shows that nothing was written.
    EXPECT_EQ(m_settings.GetInt(C3dJoyInDev::AxisSection("Pad", 0), "Sens", -5), -5);

    m_pad.sheetOk = true;
    // In order: input, button, dead zone and sensitivity.
    m_pad.sheetAxes[4] = {1, 2, 30, 70};
    EXPECT_TRUE(joystick.Setup());
    EXPECT_EQ(m_pad.sheetName, "Pad");
    const std::string section = C3dJoyInDev::AxisSection("Pad", 4);
    EXPECT_EQ(m_settings.GetInt(section, "Input", -5), 1);
    EXPECT_EQ(m_settings.GetInt(section, "Button", -5), 2);
    EXPECT_EQ(m_settings.GetInt(section, "Dead", -5), 30);
    EXPECT_EQ(m_settings.GetInt(section, "Sens", -5), 70);

    // A second device on the same settings shows that the values were stored and not just kept in
    // the first.
    C3dJoyInDev again(&m_settings, &m_pad);
    again.LoadAxes();
    EXPECT_EQ(again.Axes()[4].dead, 30);
    EXPECT_EQ(again.Axes()[4].input, 1);
}

TEST_F(JoystickTest, WithoutAJoystickThereIsNoSetupAndTheStateIsAtRest) {
    m_pad.present = false;
    C3dJoyInDev joystick(&m_settings, &m_pad);
    // Fully deflected, so the zero below comes from the missing joystick and not from an axis at
    // rest.
    m_pad.axes[0] = 1.0;
    EXPECT_FALSE(joystick.Setup());
    EXPECT_TRUE(m_pad.sheetName.empty());
    EXPECT_EQ(joystick.ReadState().x, 0.0);
    EXPECT_LT(joystick.ReadState().hat, 0.0);
}

} // namespace
