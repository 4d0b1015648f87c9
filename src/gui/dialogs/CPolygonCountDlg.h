#pragma once
// The polygon-count question: a number-only edit (control 1008) showing 200 on opening. OK
// accepts a count from 0 to 32767; other text is answered with the standard message and the
// dialog stays open.

#include <QDialog>

class QLineEdit;

class CPolygonCountDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPolygonCountDlg(QWidget* parent = nullptr);

    unsigned Count() const { return m_count; }

    void accept() override;

private:
    QLineEdit* m_edit = nullptr;
    unsigned m_count;
};
