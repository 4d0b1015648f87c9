/*
 * Lets the user shift entries of a list up or down one place at a time. The order and selection
 * live in m_list, and the list box is only a view of it: each move first copies the box's
 * selection into the model, changes the model, then rebuilds the box from it.
 */
#include "CReorderDlg.h"

#include "CDialogControls.h"
#include "CDialogText.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

inline constexpr int REORDER_LIST = 1010;
inline constexpr int REORDER_MOVE_UP = 1012;
inline constexpr int REORDER_MOVE_DOWN = 1013;

CReorderDlg::CReorderDlg(const std::string& caption, const std::vector<std::string>& list,
                         int initial, QWidget* parent)
    : QDialog(parent), m_list(list, initial) {
    QVBoxLayout* page = CDialogControls::PrepareQuestion(this, CDialogText::ToQt(caption));
    m_listBox = new QListWidget(this);
    CDialogControls::Name(m_listBox, REORDER_LIST);
    m_listBox->setSelectionMode(QAbstractItemView::SingleSelection);
    QPushButton* up = CDialogControls::Button(this, QStringLiteral("Move Up"), REORDER_MOVE_UP);
    QPushButton* down =
        CDialogControls::Button(this, QStringLiteral("Move Down"), REORDER_MOVE_DOWN);
    // Push buttons in a dialog are auto-default, so a focused move button would take Enter;
    // switching that off leaves Enter to the dialog's default button.
    up->setAutoDefault(false);
    down->setAutoDefault(false);
    connect(up, &QPushButton::clicked, this, [this] { Move(true); });
    connect(down, &QPushButton::clicked, this, [this] { Move(false); });

    auto* layout = new QHBoxLayout;
    page->addLayout(layout, 1);
    layout->addWidget(m_listBox, 1);
    auto* buttons = new QVBoxLayout;
    CDialogControls::AddOkCancel(this, buttons);
    buttons->addSpacing(12);
    buttons->addWidget(up);
    buttons->addWidget(down);
    buttons->addStretch();
    layout->addLayout(buttons);
    Show();
}

void CReorderDlg::Move(bool up) {
    // Clicking a row changes only the list box, so the model must learn the row before it moves
    // anything; otherwise it would move the entry selected earlier.
    m_list.Select(CDialogControls::SelectedRow(m_listBox));
    // A false result means nothing moved, and the box is left as it is. With A, B, C and B
    // selected, Move Up gives B, A, C.
    if (up ? m_list.MoveUp() : m_list.MoveDown()) {
        Show();
    }
}

// Clearing the box also loses its selection, so it is set again from the model once the rows
// exist. This lets repeated presses carry on from the row shown; a negative selection leaves none.
void CReorderDlg::Show() {
    m_listBox->clear();
    for (const std::string& item : m_list.Items()) {
        m_listBox->addItem(CDialogText::ToQt(item));
    }
    if (m_list.Selection() >= 0) {
        m_listBox->setCurrentRow(m_list.Selection());
    }
}
