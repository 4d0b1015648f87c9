#pragma once
// The general name chooser: a drop-down combo box (control 1040) of the request's names with an
// edit field, OK and Cancel. Closing with OK answers the entry shown as selected, else the first
// entry equal to the typed text ignoring case (CNameListChoice). The request's limit bounds the
// length of typed text (0 or less: no bound).

#include "platform/CPrompter.h"

#include <QDialog>

class QComboBox;
class QVBoxLayout;

class CNameListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNameListDlg(const NameListRequest& request, QWidget* parent = nullptr);

    // The answer once the dialog has closed; Cancel (or closing the window) answers
    // PROMPT_CANCEL with index -1.
    const NameListAnswer& Answer() const { return m_answer; }

    void accept() override;

protected:
    // Resolves the choice, keeps it as the answer and closes the dialog with code.
    void CloseWith(int code);
    QVBoxLayout* FieldColumn() const { return m_fieldColumn; }
    QVBoxLayout* ButtonColumn() const { return m_buttonColumn; }

private:
    std::vector<std::string> m_names;
    QComboBox* m_combo = nullptr;
    QVBoxLayout* m_fieldColumn = nullptr;
    QVBoxLayout* m_buttonColumn = nullptr;
    NameListAnswer m_answer;
};
