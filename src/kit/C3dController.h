#pragma once
// The kit's controller base: at every update it asks its callback for the frame to move, reads
// the current input device's state and applies it to that frame. It owns the kit's three
// devices, numbered 0 keyboard, 1 mouse, 2 joystick; subclasses add devices of their own and
// say how a state moves a frame.

#include "kit/C3dJoyInDev.h"
#include "kit/C3dKeyInDev.h"
#include "kit/C3dMouseInDev.h"

#include <functional>
#include <string>

class C3dFrame;
class CSettings;
class C3dJoystickSource;

// What the kit's devices are made from; either may be none.
struct C3dInputEnvironment {
    CSettings* settings = nullptr;
    C3dJoystickSource* joystick = nullptr;
};

class C3dController {
public:
    // The frame to move now; none: nothing moves.
    using ObjectCallback = std::function<C3dFrame*()>;

    static constexpr int KEYBOARD_DEVICE = 0;
    static constexpr int MOUSE_DEVICE = 1;
    static constexpr int JOYSTICK_DEVICE = 2;

    explicit C3dController(const C3dInputEnvironment& environment);
    virtual ~C3dController() = default;
    C3dController(const C3dController&) = delete;
    C3dController& operator=(const C3dController&) = delete;

    // Takes the callback and selects device 0.
    void Attach(ObjectCallback callback);
    // 0 to 2; the joystick without one present selects the keyboard (0) instead. False for any
    // other number.
    virtual bool SelectDevice(int number);
    // The kit's name for devices 0 to 2; empty otherwise.
    virtual std::string DeviceName(int number) const;
    int CurrentDeviceNumber() const { return m_currentNumber; }
    C3dInputDevice& CurrentDevice() { return *m_current; }

    // One update; true when the frame was moved.
    bool Update();

protected:
    void SetCurrentDevice(C3dInputDevice& device, int number);
    // Moves frame by one update's state; true when it moved.
    virtual bool Apply(C3dFrame& frame, const C3dDeviceState& state) = 0;

private:
    C3dKeyInDev m_keyboard;
    C3dMouseInDev m_mouse;
    C3dJoyInDev m_joystick;
    C3dInputDevice* m_current = &m_keyboard;
    int m_currentNumber = KEYBOARD_DEVICE;
    ObjectCallback m_object;
};
