/*
 * Turns key presses and releases into the device state that the base class holds. A press is tried
 * first as a stepping key, then as a hat key, then as one of the special keys; a release follows
 * the same order. The stepping table hands back a pointer into the state, so both paths change the
 * value in place.
 */
#include "view/C3dKvrKeyInDev.h"

namespace {

constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_NUMPAD5 = 101;
constexpr double HAT_CENTRE = 360.0;

} // namespace

void C3dKvrKeyInDev::StepUp(double& value) {
    // Three steps up from -0.06 give 0, 0.02 and 0.04: the first is spent on stopping.
    value = value >= 0.0 ? value + STEP : 0.0;
}

void C3dKvrKeyInDev::StepDown(double& value) {
    value = value > 0.0 ? 0.0 : value - STEP;
}

double* C3dKvrKeyInDev::SteppedValue(int virtualKey, bool& up, bool& once) {
    struct Binding {
        int key;
        double C3dDeviceState::*value;
        bool up;
        bool once;
    };
    static constexpr Binding kBindings[] = {
        {39, &C3dDeviceState::x, true, false},  {37, &C3dDeviceState::x, false, false},
        {38, &C3dDeviceState::y, true, false},  {40, &C3dDeviceState::y, false, false},
        {109, &C3dDeviceState::z, true, true},  {107, &C3dDeviceState::z, false, true},
        {33, &C3dDeviceState::r, true, false},  {45, &C3dDeviceState::r, false, false},
        {111, &C3dDeviceState::u, true, false}, {106, &C3dDeviceState::u, false, false},
        {34, &C3dDeviceState::v, true, false},  {46, &C3dDeviceState::v, false, false},
    };
    for (const Binding& binding : kBindings) {
        if (binding.key == virtualKey) {
            up = binding.up;
            once = binding.once;
            return &(m_state.*binding.value);
        }
    }
    // Null tells the callers to try the key as something else.
    return nullptr;
}

// Numeric pad 8, 9, 6, 3, 2, 1, 4, 7 clockwise from forward; -1 for any other key.
double C3dKvrKeyInDev::HatOf(int virtualKey) {
    static constexpr int kRing[] = {104, 105, 102, 99, 98, 97, 100, 103};
    for (int i = 0; i < 8; ++i) {
        if (kRing[i] == virtualKey) {
            // Key 102 sits at index 2 and so gives 90 degrees.
            return 45.0 * i;
        }
    }
    return -1.0;
}

void C3dKvrKeyInDev::KeyPressed(int virtualKey) {
    bool up = false;
    bool once = false;
    if (double* value = SteppedValue(virtualKey, up, once)) {
        const int steps = once || m_fine ? 1 : STEPS_PER_PRESS;
        for (int i = 0; i < steps; ++i) {
            up ? StepUp(*value) : StepDown(*value);
        }
    } else if (double hat = HatOf(virtualKey); hat >= 0.0) {
        m_state.hat = hat;
    } else if (virtualKey == VK_NUMPAD5) {
        // Releasing this key changes nothing, so 360 stays until a ring key is pressed or
        // released.
        m_state.hat = HAT_CENTRE;
    } else if (virtualKey == VK_SHIFT) {
        m_fine = true;
    } else if (virtualKey == VK_CONTROL) {
        // Hat and buttons are carried over the reset; the Shift flag lies outside the state and
        // survives too.
        const double hat = m_state.hat;
        const auto buttons = m_state.buttons;
        m_state = C3dDeviceState();
        m_state.hat = hat;
        m_state.buttons = buttons;
    }
}

void C3dKvrKeyInDev::KeyReleased(int virtualKey) {
    bool up = false;
    bool once = false;
    if (double* value = SteppedValue(virtualKey, up, once)) {
        *value = 0.0;
    } else if (HatOf(virtualKey) >= 0.0) {
        // Any ring key's release clears the hat, even while another is still down.
        m_state.hat = -1.0;
    } else if (virtualKey == VK_SHIFT) {
        m_fine = false;
    }
}
