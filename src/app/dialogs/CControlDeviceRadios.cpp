/*
 * Converts three stored choices into the radio buttons to check, and back. A value is the position
 * of its button in the arrays, and ValuesFrom spells out the same order by hand, so both must
 * change together.
 */
#include "CControlDeviceRadios.h"

#include <array>
#include <cstddef>

template <std::size_t N>
static int CheckedButton(const std::array<int, N>& buttons, int& value) {
    // Also corrects the caller's variable: a device of 3 becomes 0 and checks the keyboard button.
    if (value < 0 || static_cast<std::size_t>(value) >= N) {
        value = 0;
    }
    return buttons[static_cast<std::size_t>(value)];
}

static constexpr std::array<int, 2> OBJECT_BUTTONS = {CONTROL_OBJECT_RADIO, CONTROL_CAMERA_RADIO};
static constexpr std::array<int, 2> TYPE_BUTTONS = {CONTROL_POSITION_RADIO, CONTROL_FLYING_RADIO};
static constexpr std::array<int, 3> DEVICE_BUTTONS = {CONTROL_KEYBOARD_RADIO, CONTROL_MOUSE_RADIO,
                                                      CONTROL_JOYSTICK_RADIO};

ControlDeviceChecks CControlDeviceRadios::ChecksFor(int& object, int& type, int& device) {
    return {CheckedButton(OBJECT_BUTTONS, object), CheckedButton(TYPE_BUTTONS, type),
            CheckedButton(DEVICE_BUTTONS, device)};
}

void CControlDeviceRadios::ValuesFrom(const ControlDeviceChecks& checks, int& object, int& type,
                                      int& device) {
    // A button that matches none of those tested, such as no button at all, gives 0.
    object = checks.control == CONTROL_CAMERA_RADIO ? 1 : 0;
    type = checks.controller == CONTROL_FLYING_RADIO ? 1 : 0;
    if (checks.device == CONTROL_JOYSTICK_RADIO) {
        device = 2;
    } else if (checks.device == CONTROL_MOUSE_RADIO) {
        device = 1;
    } else {
        device = 0;
    }
}
