/*
 * Shows joystick axis settings as a grid of spin boxes and reads them back on request. The
 * constructor fills the boxes from the given axes, and Axes() builds a fresh set from what they
 * hold. Both directions go through Field(), which ties a column number to a member of the axis
 * record.
 */
#include "gui/dialogs/CJoystickSheetDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

struct Column {
    const char* title;
    int minimum;
    int maximum;
};

// The order must match the pointer list in Field(), and the number of entries must equal COLUMNS,
// which bounds the loops over this table.
constexpr Column kColumns[] = {
    {"Input", -1, 15}, {"Button", 0, 32}, {"Dead", 0, 99}, {"Sens", 0, 1000}};
constexpr const char* kRows[JOY_STATE_AXES] = {"x", "y", "z", "r", "u", "v"};

// Returns a pointer into the caller's axis, so the same mapping serves reading and writing; column
// must be 0 to 3.
int* Field(C3dJoyAxis& axis, int column) {
    int* fields[] = {&axis.input, &axis.button, &axis.dead, &axis.sens};
    return fields[column];
}

} // namespace

CJoystickSheetDlg::CJoystickSheetDlg(const std::string& joystickName, const C3dJoyAxes& axes,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName("joystickSheet");
    setWindowTitle(QString::fromStdString(joystickName));
    auto* grid = new QGridLayout;
    for (int column = 0; column < COLUMNS; ++column) {
        grid->addWidget(new QLabel(kColumns[column].title), 0, column + 1);
    }
    for (int row = 0; row < JOY_STATE_AXES; ++row) {
        grid->addWidget(new QLabel(kRows[row]), row + 1, 0);
        // A copy, because Field() needs a non-const axis.
        C3dJoyAxis axis = axes[row];
        for (int column = 0; column < COLUMNS; ++column) {
            auto* box = new QSpinBox;
            box->setObjectName(QString("%1%2").arg(kColumns[column].title).arg(row));
            // The range has to come before the value: a new spin box spans 0 to 99, so an input of
            // -1 would become 0 and a sensitivity of 1000 would become 99.
            box->setRange(kColumns[column].minimum, kColumns[column].maximum);
            box->setValue(*Field(axis, column));
            grid->addWidget(box, row + 1, column + 1);
            m_boxes[row][column] = box;
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// Values outside a column's range come back clamped even if untouched: a dead zone of 150 is shown
// and returned as 99.
C3dJoyAxes CJoystickSheetDlg::Axes() const {
    C3dJoyAxes axes;
    for (int row = 0; row < JOY_STATE_AXES; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            *Field(axes[row], column) = m_boxes[row][column]->value();
        }
    }
    return axes;
}
