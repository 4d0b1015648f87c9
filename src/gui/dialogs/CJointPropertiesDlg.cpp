/*
 * Feeds the joint caption and labels to the shared property form, which does the rest.
 */
#include "CJointPropertiesDlg.h"

CJointPropertiesDlg::CJointPropertiesDlg(int jointGroup, std::uint32_t attributes, QWidget* parent)
    : CPropertiesDlg(QStringLiteral("Enter Joint Properties:"), QStringLiteral("Joint Group:"),
                     QStringLiteral("Joint Attributes:"), jointGroup, attributes, parent) {}
