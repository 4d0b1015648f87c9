#pragma once
// The kit's joystick device: each value of the device state comes from the joystick axis its
// settings name, past a dead zone and scaled by a sensitivity; the hat and the buttons pass
// through. The settings are kept per joystick and axis in the settings section
// "\Settings\Joystick\<name>\Axis<n>" (values "Input", "Button", "Dead", "Sens"), and the setup
// shows the source's settings sheet.

#include "kit/C3dInputDevice.h"
#include "kit/C3dJoystickSource.h"

class CSettings;

class C3dJoyInDev : public C3dInputDevice {
public:
    // Full deflection at 100 % sensitivity.
    static constexpr double FULL_RATE = 0.1;

    // Either may be none: without a source no joystick is present; without settings the
    // defaults stay and nothing is stored.
    C3dJoyInDev(CSettings* settings, C3dJoystickSource* source);

    bool IsPresent() const { return m_source != nullptr && m_source->IsPresent(); }
    std::string Name() const override;
    C3dDeviceState ReadState() override;
    bool Setup() override;

    const C3dJoyAxes& Axes() const { return m_axes; }
    // Reads the present joystick's axis settings (defaults: axis i from joystick axis i).
    void LoadAxes();
    static std::string AxisSection(const std::string& joystickName, int axis);

private:
    void SaveAxes();
    double AxisValue(const C3dJoyAxis& axis, std::uint32_t buttons) const;

    CSettings* m_settings;
    C3dJoystickSource* m_source;
    C3dJoyAxes m_axes;
};
