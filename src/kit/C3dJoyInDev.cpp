/*
 * Turns joystick readings into a device state through six axis settings, which are loaded from and
 * stored to the program's settings. ReadState takes the buttons first and passes them to
 * AxisValue, which gates, clips and scales one axis. Setup lets the source edit the settings and
 * stores them once they are accepted. The constructor does not read stored settings; LoadAxes has
 * to be called for that.
 */
#include "kit/C3dJoyInDev.h"

#include "platform/CSettings.h"

#include <algorithm>
#include <cmath>

C3dJoyInDev::C3dJoyInDev(CSettings* settings, C3dJoystickSource* source)
    : m_settings(settings), m_source(source) {
    // A default C3dJoyAxis has input -1 and would not move, so axis i is tied to joystick axis i
    // here.
    for (int i = 0; i < JOY_STATE_AXES; ++i) {
        m_axes[i].input = i;
    }
}

std::string C3dJoyInDev::Name() const {
    return IsPresent() ? m_source->Name() : std::string("Joystick");
}

std::string C3dJoyInDev::AxisSection(const std::string& joystickName, int axis) {
    return "\\Settings\\Joystick\\" + joystickName + "\\Axis" + std::to_string(axis);
}

void C3dJoyInDev::LoadAxes() {
    if (m_settings == nullptr || !IsPresent()) {
        return;
    }
    const std::string name = m_source->Name();
    for (int i = 0; i < JOY_STATE_AXES; ++i) {
        const std::string section = AxisSection(name, i);
        C3dJoyAxis& axis = m_axes[i];
        axis.input = m_settings->GetInt(section, "Input", i);
        axis.button = m_settings->GetInt(section, "Button", 0);
        axis.dead = m_settings->GetInt(section, "Dead", C3dJoyAxis().dead);
        axis.sens = m_settings->GetInt(section, "Sens", C3dJoyAxis().sens);
    }
}

void C3dJoyInDev::SaveAxes() {
    if (m_settings == nullptr) {
        return;
    }
    // The source is used without a check because Setup has already found the joystick present.
    const std::string name = m_source->Name();
    for (int i = 0; i < JOY_STATE_AXES; ++i) {
        const std::string section = AxisSection(name, i);
        const C3dJoyAxis& axis = m_axes[i];
        m_settings->SetInt(section, "Input", axis.input);
        m_settings->SetInt(section, "Button", axis.button);
        m_settings->SetInt(section, "Dead", axis.dead);
        m_settings->SetInt(section, "Sens", axis.sens);
    }
}

bool C3dJoyInDev::Setup() {
    if (!IsPresent()) {
        return false;
    }
    // The source edits a copy, so a cancelled sheet leaves the axes in use untouched.
    C3dJoyAxes edited = m_axes;
    if (!m_source->EditAxes(m_source->Name(), edited)) {
        return false;
    }
    m_axes = edited;
    SaveAxes();
    return true;
}

double C3dJoyInDev::AxisValue(const C3dJoyAxis& axis, std::uint32_t buttons) const {
    if (axis.input < 0 || axis.input >= m_source->AxisCount()) {
        return 0.0;
    }
    // Button 3 tests bit 2. Numbers above 32 are sorted out before the shift, which would be
    // undefined for them, and such an axis stays at rest.
    if (axis.button > 0 && (axis.button > 32 || !(buttons & (1u << (axis.button - 1))))) {
        return 0.0;
    }
    const double raw = std::clamp(m_source->Axis(axis.input), -1.0, 1.0);
    // A dead zone of 100 % or more leaves nothing to move; a negative one counts as none.
    const double dead = std::clamp(axis.dead, 0, 100) / 100.0;
    const double magnitude = std::fabs(raw);
    if (magnitude <= dead || dead >= 1.0) {
        return 0.0;
    }
    // Rescales what lies past the dead zone to 0 .. 1, so the value starts from 0 at its edge
    // instead of jumping. With dead 10 a raw 0.55 gives 0.45 / 0.9 = 0.5, and at sens 100 the
    // result is 0.05.
    const double past = (magnitude - dead) / (1.0 - dead);
    return std::copysign(past, raw) * axis.sens / 100.0 * FULL_RATE;
}

C3dDeviceState C3dJoyInDev::ReadState() {
    C3dDeviceState state;
    if (!IsPresent()) {
        return state;
    }
    state.buttons = m_source->Buttons();
    state.hat = m_source->Hat();
    // The order must match the indices of m_axes: entry 0 drives x and entry 5 drives v.
    double C3dDeviceState::*values[JOY_STATE_AXES] = {&C3dDeviceState::x, &C3dDeviceState::y,
                                                      &C3dDeviceState::z, &C3dDeviceState::r,
                                                      &C3dDeviceState::u, &C3dDeviceState::v};
    for (int i = 0; i < JOY_STATE_AXES; ++i) {
        state.*values[i] = AxisValue(m_axes[i], state.buttons);
    }
    return state;
}
