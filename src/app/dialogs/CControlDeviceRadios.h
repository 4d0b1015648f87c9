#pragma once
// The radio buttons of the control-device dialog and the three values they stand for:
// object 0 Object / 1 Camera, type 0 Position / 1 Flying, device 0 Keyboard / 1 Mouse / 2 Joystick.

inline constexpr int CONTROL_OBJECT_RADIO = 1027;
inline constexpr int CONTROL_CAMERA_RADIO = 1028;
inline constexpr int CONTROL_POSITION_RADIO = 1029;
inline constexpr int CONTROL_FLYING_RADIO = 1030;
inline constexpr int CONTROL_KEYBOARD_RADIO = 1004;
inline constexpr int CONTROL_MOUSE_RADIO = 1005;
inline constexpr int CONTROL_JOYSTICK_RADIO = 1006;

// The control numbers of the checked button of each group.
struct ControlDeviceChecks {
    int control = CONTROL_OBJECT_RADIO;
    int controller = CONTROL_POSITION_RADIO;
    int device = CONTROL_KEYBOARD_RADIO;
};

class CControlDeviceRadios {
public:
    // The buttons to check on opening. A value outside its group's range checks the group's
    // first button and is reset to 0, so that OK without a change hands back a valid value.
    static ControlDeviceChecks ChecksFor(int& object, int& type, int& device);
    // The values of the checked buttons on OK.
    static void ValuesFrom(const ControlDeviceChecks& checks, int& object, int& type, int& device);
};
