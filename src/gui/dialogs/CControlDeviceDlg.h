#pragma once
// The control-device dialog: radio groups "Control" (Object 1027 / Camera 1028), "Controller"
// (Position 1029 / Flying 1030) and "Device" (Keyboard 1004 / Mouse 1005 / Joystick 1006),
// checked from and read back into three values (CControlDeviceRadios).

#include <QDialog>

#include <map>

class QRadioButton;

class CControlDeviceDlg : public QDialog {
    Q_OBJECT
public:
    CControlDeviceDlg(int object, int type, int device, QWidget* parent = nullptr);

    // The values of the checked buttons.
    void Values(int& object, int& type, int& device) const;

private:
    int CheckedOf(std::initializer_list<int> group) const;

    std::map<int, QRadioButton*> m_radios;
};
