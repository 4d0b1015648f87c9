#pragma once
// Base of the input devices a controller reads. The window shell feeds key and mouse events to
// the controller's current device; a device turns them (or, for the joystick, what its source
// reports) into the device state. Devices ignore the events they have no use for.

#include "kit/C3dDeviceState.h"

#include <string>

// Modifier flags of a mouse drag.
inline constexpr unsigned INPUT_SHIFT = 1;
inline constexpr unsigned INPUT_CTRL = 2;

class C3dInputDevice {
public:
    virtual ~C3dInputDevice() = default;

    virtual std::string Name() const = 0;
    // The state for one update.
    virtual C3dDeviceState ReadState() { return m_state; }
    // Keys by their virtual-key codes (37 left arrow, 16 Shift, 104 numeric pad 8, ...).
    virtual void KeyPressed(int /*virtualKey*/) {}
    virtual void KeyReleased(int /*virtualKey*/) {}
    // A mouse move in pixels while the device's button is held.
    virtual void MouseDragged(int /*dx*/, int /*dy*/, unsigned /*modifiers*/) {}
    // Shows the device's own setup; false when it has none (or it was cancelled).
    virtual bool Setup() { return false; }

protected:
    C3dDeviceState m_state;
};
