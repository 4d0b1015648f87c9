#pragma once
// The properties of a joint: its joint group and attribute word (see CPropertiesDlg).

#include "CPropertiesDlg.h"

class CJointPropertiesDlg : public CPropertiesDlg {
    Q_OBJECT
public:
    CJointPropertiesDlg(int jointGroup, std::uint32_t attributes, QWidget* parent = nullptr);
};
