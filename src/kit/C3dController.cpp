/*
 * Routes one input device at a time to the frame being moved. Attach supplies the callback and
 * selects the keyboard; until then Update returns false. Each Update asks for the frame afresh,
 * then hands the device's state to the subclass's Apply.
 */
#include "kit/C3dController.h"

C3dController::C3dController(const C3dInputEnvironment& environment)
    : m_joystick(environment.settings, environment.joystick) {}

void C3dController::Attach(ObjectCallback callback) {
    m_object = std::move(callback);
    SelectDevice(KEYBOARD_DEVICE);
}

// Keeps only a pointer, so a device added by a subclass must stay alive while it is current.
void C3dController::SetCurrentDevice(C3dInputDevice& device, int number) {
    m_current = &device;
    m_currentNumber = number;
}

bool C3dController::SelectDevice(int number) {
    switch (number) {
    case KEYBOARD_DEVICE:
        SetCurrentDevice(m_keyboard, number);
        return true;
    case MOUSE_DEVICE:
        SetCurrentDevice(m_mouse, number);
        return true;
    case JOYSTICK_DEVICE:
        if (m_joystick.IsPresent()) {
            m_joystick.LoadAxes();
            SetCurrentDevice(m_joystick, number);
        } else {
            // The number changes along with the device, so CurrentDeviceNumber reports 0 here
            // although 2 was asked for.
            SetCurrentDevice(m_keyboard, KEYBOARD_DEVICE);
        }
        return true;
    default:
        return false;
    }
}

std::string C3dController::DeviceName(int number) const {
    switch (number) {
    case KEYBOARD_DEVICE:
        return m_keyboard.Name();
    case MOUSE_DEVICE:
        return m_mouse.Name();
    case JOYSTICK_DEVICE:
        return m_joystick.Name();
    default:
        return {};
    }
}

bool C3dController::Update() {
    // Without a frame the device is not read at all in this update.
    C3dFrame* frame = m_object ? m_object() : nullptr;
    if (frame == nullptr) {
        return false;
    }
    return Apply(*frame, m_current->ReadState());
}
