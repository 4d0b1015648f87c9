#pragma once
// The first joystick SDL2 finds, read afresh at each update; its settings sheet is
// CJoystickSheetDlg. SDL's joystick part starts when first asked and stops with this object.

#include "kit/C3dJoystickSource.h"

struct _SDL_Joystick;
class QWidget;

class CSdlJoystick : public C3dJoystickSource {
public:
    // The sheet opens over parent.
    explicit CSdlJoystick(QWidget* parent);
    ~CSdlJoystick() override;
    CSdlJoystick(const CSdlJoystick&) = delete;
    CSdlJoystick& operator=(const CSdlJoystick&) = delete;

    bool IsPresent() override;
    std::string Name() override;
    int AxisCount() override;
    double Axis(int index) override;
    std::uint32_t Buttons() override;
    double Hat() override;
    bool EditAxes(const std::string& name, C3dJoyAxes& axes) override;

private:
    // Opens the first joystick when none is open (or the open one was unplugged) and reads its
    // current values; false without one.
    bool Poll();

    QWidget* m_parent;
    bool m_started = false;
    _SDL_Joystick* m_joystick = nullptr;
};
