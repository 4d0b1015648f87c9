// The GUI side of the input devices: Qt's keys as the devices' virtual-key codes, and the
// joystick's settings sheet showing and handing back every axis setting.
#include "gui/CVirtualKeys.h"
#include "gui/dialogs/CJoystickSheetDlg.h"

#include <QKeyEvent>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// The keypad modifier decides between two codes for one Qt key: 8 on the keypad is 104, that is 96
// + 8, while 8 in the main row is the character '8'. A key without a code, such as F5 or the main
// row's minus, gives 0.
TEST(VirtualKeys, QtKeysBecomeTheCodesTheDevicesKnow) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 37},         {Qt::Key_Down, Qt::ShiftModifier, 40},
        {Qt::Key_PageUp, Qt::NoModifier, 33},       {Qt::Key_Insert, Qt::NoModifier, 45},
        {Qt::Key_Delete, Qt::NoModifier, 46},       {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Control, Qt::ControlModifier, 17}, {Qt::Key_8, Qt::KeypadModifier, 104},
        {Qt::Key_0, Qt::KeypadModifier, 96},        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},   {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Slash, Qt::KeypadModifier, 111},   {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_8, Qt::NoModifier, '8'},           {Qt::Key_Minus, Qt::NoModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 'A'},           {Qt::Key_F5, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        EXPECT_EQ(VirtualKeyOf(event), c.expected) << c.qtKey;
    }
}

TEST(JoystickSheet, ShowsEveryAxisSettingAndHandsBackTheEdits) {
    C3dJoyAxes axes;
    for (int i = 0; i < JOY_STATE_AXES; ++i) {
        // Each axis gets values of its own, so a control wired to the wrong axis shows up. Axis 3,
        // for example, has button 0, dead zone 8 and sensitivity 130.
        axes[i] = {i, i % 3, 5 + i, 100 + 10 * i};
    }
    CJoystickSheetDlg sheet("Pad", axes);
    EXPECT_EQ(sheet.windowTitle(), "Pad");
    // The spin boxes are found by object name, which ends in the axis number counted from 0.
    auto* sens = sheet.findChild<QSpinBox*>("Sens3");
    auto* input = sheet.findChild<QSpinBox*>("Input5");
    ASSERT_NE(sens, nullptr);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(sens->value(), 130);
    EXPECT_EQ(input->value(), 5);
    sens->setValue(40);
    input->setValue(-1);
    const C3dJoyAxes edited = sheet.Axes();
    // The fields that were not edited must come back unchanged for every axis, the two edited ones
    // included.
    for (int i = 0; i < JOY_STATE_AXES; ++i) {
        EXPECT_EQ(edited[i].button, i % 3) << i;
        EXPECT_EQ(edited[i].dead, 5 + i) << i;
    }
    EXPECT_EQ(edited[3].sens, 40);
    EXPECT_EQ(edited[5].input, -1);
    // The neighbour of the edited axis keeps its 100 + 10 * 4.
    EXPECT_EQ(edited[4].sens, 140);
}

} // namespace
