/*
 * Asks for one line of text, keeping the initial string beside the edit field so that the result
 * can be worked out from both.
 */
#include "CNameDlg.h"

#include "CDialogControls.h"
#include "CDialogText.h"

#include <QLineEdit>
#include <QVBoxLayout>

inline constexpr int NAME_EDIT_CONTROL = 1005;

CNameDlg::CNameDlg(const std::string& caption, const std::string& initial, QWidget* parent)
    : QDialog(parent), m_initial(initial) {
    QVBoxLayout* page = CDialogControls::PrepareQuestion(this, CDialogText::ToQt(caption));
    m_edit = new QLineEdit(CDialogText::ToQt(initial), this);
    CDialogControls::Name(m_edit, NAME_EDIT_CONTROL);
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 32);
    // With everything selected, the first key typed replaces the old name.
    m_edit->selectAll();
    CDialogControls::LayOutFieldBesideOkCancel(page, this, m_edit);
}

// Passes the original bytes along with the edited text, so an untouched name does not depend on a
// round trip through QString.
std::string CNameDlg::Text() const {
    return CDialogText::Keep(m_initial, m_edit->text());
}
