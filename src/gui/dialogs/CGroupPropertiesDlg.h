#pragma once
// The properties of a triangle group: its damage joint and attribute word (see CPropertiesDlg).

#include "CPropertiesDlg.h"

class CGroupPropertiesDlg : public CPropertiesDlg {
    Q_OBJECT
public:
    CGroupPropertiesDlg(int damageJoint, std::uint32_t attributes, QWidget* parent = nullptr);
};
