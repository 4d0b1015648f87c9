#pragma once
// Name entry: an edit field (control 1005) with the initial text, OK and Cancel.

#include <QDialog>

#include <string>

class QLineEdit;

class CNameDlg : public QDialog {
    Q_OBJECT
public:
    CNameDlg(const std::string& caption, const std::string& initial, QWidget* parent = nullptr);

    // The edited text; the initial bytes unchanged when the user left the text as it was.
    std::string Text() const;

private:
    std::string m_initial;
    QLineEdit* m_edit = nullptr;
};
