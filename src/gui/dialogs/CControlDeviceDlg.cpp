/*
 * Shows three groups of radio buttons and translates between their checks and three integers with
 * CControlDeviceRadios. The constructor turns the integers into one control number per group and
 * checks those buttons; Values collects the checked numbers and has them turned back. Both
 * directions find buttons through m_radios, keyed by control number.
 */
#include "CControlDeviceDlg.h"

#include "CDialogControls.h"
#include "app/dialogs/CControlDeviceRadios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

// One button to create; the control number serves as its object name and as its key in m_radios.
struct RadioSpec {
    int control;
    const char* text;
};

CControlDeviceDlg::CControlDeviceDlg(int object, int type, int device, QWidget* parent)
    : QDialog(parent) {
    CDialogControls::Prepare(this, QStringLiteral("Control Device"));
    auto* groups = new QVBoxLayout;
    auto addGroup = [&](const char* title, std::initializer_list<RadioSpec> radios) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* column = new QVBoxLayout(box);
        for (const RadioSpec& radio : radios) {
            // Radio buttons with the same parent exclude each other, so giving each group its own
            // box lets every group keep its own choice.
            auto* button = new QRadioButton(QString::fromLatin1(radio.text), box);
            CDialogControls::Name(button, radio.control);
            column->addWidget(button);
            // The map only refers to the button; the box owns it.
            m_radios[radio.control] = button;
        }
        groups->addWidget(box);
    };
    addGroup("Control", {{CONTROL_OBJECT_RADIO, "Object"}, {CONTROL_CAMERA_RADIO, "Camera"}});
    addGroup("Controller",
             {{CONTROL_POSITION_RADIO, "Position"}, {CONTROL_FLYING_RADIO, "Flying"}});
    addGroup("Device", {{CONTROL_KEYBOARD_RADIO, "Keyboard"},
                        {CONTROL_MOUSE_RADIO, "Mouse"},
                        {CONTROL_JOYSTICK_RADIO, "Joystick"}});

    // This has to follow the addGroup calls: at() throws for a control number that has no button
    // yet.
    ControlDeviceChecks checks = CControlDeviceRadios::ChecksFor(object, type, device);
    for (int control : {checks.control, checks.controller, checks.device}) {
        m_radios.at(control)->setChecked(true);
    }

    auto* buttons = new QVBoxLayout;
    CDialogControls::AddOkCancel(this, buttons);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addLayout(buttons);
}

// Returns the first checked control, or the first one listed when none is checked, so an unchecked
// device group would read as Keyboard. The list must not be empty.
int CControlDeviceDlg::CheckedOf(std::initializer_list<int> group) const {
    for (int control : group) {
        if (m_radios.at(control)->isChecked()) {
            return control;
        }
    }
    return *group.begin();
}

void CControlDeviceDlg::Values(int& object, int& type, int& device) const {
    ControlDeviceChecks checks;
    checks.control = CheckedOf({CONTROL_OBJECT_RADIO, CONTROL_CAMERA_RADIO});
    checks.controller = CheckedOf({CONTROL_POSITION_RADIO, CONTROL_FLYING_RADIO});
    checks.device =
        CheckedOf({CONTROL_KEYBOARD_RADIO, CONTROL_MOUSE_RADIO, CONTROL_JOYSTICK_RADIO});
    CControlDeviceRadios::ValuesFrom(checks, object, type, device);
}
