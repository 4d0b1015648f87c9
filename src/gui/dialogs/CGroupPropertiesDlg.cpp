/*
 * Feeds the face-group caption and labels to the shared property form, which shows, checks and
 * stores both values.
 */
#include "CGroupPropertiesDlg.h"

CGroupPropertiesDlg::CGroupPropertiesDlg(int damageJoint, std::uint32_t attributes, QWidget* parent)
    : CPropertiesDlg(QStringLiteral("Enter Face Group Properties:"),
                     QStringLiteral("Damage Joint:"), QStringLiteral("Group Attributes:"),
                     damageJoint, attributes, parent) {}
