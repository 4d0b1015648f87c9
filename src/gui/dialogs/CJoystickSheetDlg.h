#pragma once
// The joystick's settings sheet: for each value the joystick drives (x, y, z, r, u, v) the
// joystick axis it comes from ("Input", -1 none), the button that must be held ("Button", 0
// none), the dead zone ("Dead", percent) and the sensitivity ("Sens", percent).

#include "kit/C3dJoystickSource.h"

#include <QDialog>

#include <array>
#include <string>

class QSpinBox;

class CJoystickSheetDlg : public QDialog {
    Q_OBJECT
public:
    CJoystickSheetDlg(const std::string& joystickName, const C3dJoyAxes& axes,
                      QWidget* parent = nullptr);

    // The values as the sheet shows them now.
    C3dJoyAxes Axes() const;

private:
    static constexpr int COLUMNS = 4;
    std::array<std::array<QSpinBox*, COLUMNS>, JOY_STATE_AXES> m_boxes{};
};
