#pragma once
// The bone-rigidity dialog: the bones that stretch (list 1010) and the rigid bones (list 1015),
// both alphabetical, with "Move Bone ->" (1016) and "<- Move Bone" (1017) to move the selected
// bone across (CRigidBoneLists), OK and Cancel.

#include "app/dialogs/CRigidBoneLists.h"

#include <QDialog>

class QListWidget;

class CRigidBonesDlg : public QDialog {
    Q_OBJECT
public:
    CRigidBonesDlg(const std::vector<std::string>& stretch, const std::vector<std::string>& rigid,
                   QWidget* parent = nullptr);

    const std::vector<std::string>& Stretch() const { return m_lists.Stretch(); }
    const std::vector<std::string>& Rigid() const { return m_lists.Rigid(); }

private:
    void MoveSelected(bool toRigid);
    void Show(int selectStretch, int selectRigid);

    CRigidBoneLists m_lists;
    QListWidget* m_stretchBox = nullptr;
    QListWidget* m_rigidBox = nullptr;
};
