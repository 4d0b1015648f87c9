#pragma once
// The reorder dialog: the list (control 1010) in its given order with "Move Up" (1012) and
// "Move Down" (1013), which move the selected entry by one place (CReorderList), OK and Cancel.

#include "app/dialogs/CReorderList.h"

#include <QDialog>

class QListWidget;

class CReorderDlg : public QDialog {
    Q_OBJECT
public:
    CReorderDlg(const std::string& caption, const std::vector<std::string>& list, int initial,
                QWidget* parent = nullptr);

    // The entries in the order shown.
    const std::vector<std::string>& Items() const { return m_list.Items(); }

private:
    void Move(bool up);
    void Show();

    CReorderList m_list;
    QListWidget* m_listBox = nullptr;
};
