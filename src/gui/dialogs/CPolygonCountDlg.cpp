/*
 * Asks for a polygon count and closes with OK only once the text passes the range check. The
 * checked number is kept in m_count, which Count() reports.
 */
#include "CPolygonCountDlg.h"

#include "CDialogControls.h"
#include "CDialogText.h"
#include "app/dialogs/CDialogNumber.h"
#include "app/dialogs/DialogLimits.h"

#include <QLineEdit>
#include <QVBoxLayout>

inline constexpr int POLYGON_COUNT_EDIT = 1008;

// The count starts at the initial value, so Count() is defined even if the dialog is cancelled.
CPolygonCountDlg::CPolygonCountDlg(QWidget* parent)
    : QDialog(parent), m_count(POLYGON_COUNT_INITIAL) {
    QVBoxLayout* page =
        CDialogControls::PrepareQuestion(this, QStringLiteral("Enter desired polygon count:"));
    m_edit = CDialogControls::NumberEdit(this, POLYGON_COUNT_EDIT, false);
    m_edit->setText(QString::number(POLYGON_COUNT_INITIAL));
    m_edit->selectAll();
    CDialogControls::LayOutFieldBesideOkCancel(page, this, m_edit);
}

void CPolygonCountDlg::accept() {
    // An empty result means the text was accepted; otherwise it is the message to show, and
    // returning before QDialog::accept() keeps the dialog open.
    std::string refusal = CDialogNumber::CheckUnsigned(
        CDialogText::FromQt(m_edit->text()), POLYGON_COUNT_MIN, POLYGON_COUNT_MAX, m_count);
    if (!refusal.empty()) {
        CDialogControls::Refuse(m_edit, CDialogText::ToQt(refusal));
        return;
    }
    QDialog::accept();
}
