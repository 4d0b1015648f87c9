#pragma once
// The import-option question: "Load All" (control 1, the default) accepts, "Select Frame"
// (control 2) and closing the window reject.

#include <QDialog>

class CImportOptionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImportOptionDlg(QWidget* parent = nullptr);
};
