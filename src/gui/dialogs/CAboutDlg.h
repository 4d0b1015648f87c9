#pragma once
// The About box: the program's icon, a few words about the program and OK. While it is shown
// its tune plays in a loop (CAboutSound); hiding or closing the box stops it.

#include "CAboutSound.h"

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    const CAboutSound& Sound() const { return m_sound; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CAboutSound m_sound;
};
