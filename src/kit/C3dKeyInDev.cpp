/*
 * Keeps the device state in step with the keys: a press looks up its value through ValueOf and
 * sets it to a signed rate, a release sets it to zero. The inherited ReadState hands out that
 * state without clearing it, so a held key goes on acting at each update.
 */
#include "kit/C3dKeyInDev.h"

double* C3dKeyInDev::ValueOf(int virtualKey, double& sign) {
    struct Binding {
        int key;
        double C3dDeviceState::*value;
        double sign;
    };
    static constexpr Binding kBindings[] = {
        {39, &C3dDeviceState::x, 1.0},  {37, &C3dDeviceState::x, -1.0},
        {38, &C3dDeviceState::y, 1.0},  {40, &C3dDeviceState::y, -1.0},
        {33, &C3dDeviceState::z, 1.0},  {34, &C3dDeviceState::z, -1.0},
        {104, &C3dDeviceState::r, 1.0}, {98, &C3dDeviceState::r, -1.0},
        {102, &C3dDeviceState::u, 1.0}, {100, &C3dDeviceState::u, -1.0},
        {105, &C3dDeviceState::v, 1.0}, {103, &C3dDeviceState::v, -1.0},
    };
    for (const Binding& binding : kBindings) {
        if (binding.key == virtualKey) {
            sign = binding.sign;
            return &(m_state.*binding.value);
        }
    }
    return nullptr;
}

void C3dKeyInDev::KeyPressed(int virtualKey) {
    double sign = 0.0;
    // Assigns instead of adding, so repeated presses of a held key stay at the same rate.
    if (double* value = ValueOf(virtualKey, sign)) {
        *value = sign * KEY_RATE;
    }
}

void C3dKeyInDev::KeyReleased(int virtualKey) {
    double sign = 0.0;
    if (double* value = ValueOf(virtualKey, sign)) {
        *value = 0.0;
    }
}
