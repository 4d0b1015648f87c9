#pragma once
// Where the kit's joystick device reads a real joystick: the window shell supplies one (SDL2);
// without one there is no joystick. Axes run from -1 to 1; the hat is in degrees clockwise from
// forward, negative while centred; button n (from 1) is bit n - 1.

#include <array>
#include <cstdint>
#include <string>

// How one axis of the device state is made from the joystick. input: the joystick axis that
// drives it (-1 none); button: the button that must be held for it to act (0 none); dead: the
// dead zone around the centre, in percent of the throw; sens: the sensitivity in percent.
struct C3dJoyAxis {
    int input = -1;
    int button = 0;
    int dead = 10;
    int sens = 100;
};

// One entry per value of the device state: x, y, z, r, u, v.
inline constexpr int JOY_STATE_AXES = 6;
using C3dJoyAxes = std::array<C3dJoyAxis, JOY_STATE_AXES>;

class C3dJoystickSource {
public:
    virtual ~C3dJoystickSource() = default;

    // Whether a joystick is attached (the first one is used).
    virtual bool IsPresent() = 0;
    virtual std::string Name() = 0;
    virtual int AxisCount() = 0;
    virtual double Axis(int index) = 0;
    virtual std::uint32_t Buttons() = 0;
    virtual double Hat() = 0;
    // The settings sheet: shows axes for the joystick name and rewrites them on OK.
    virtual bool EditAxes(const std::string& name, C3dJoyAxes& axes) = 0;
};
