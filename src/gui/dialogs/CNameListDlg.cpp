#include "CNameListDlg.h"

#include "CDialogControls.h"
#include "CDialogText.h"
#include "app/dialogs/CNameListChoice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

inline constexpr int NAME_LIST_COMBO = 1040;

// The limit applies to what the user types; an entry longer than the limit is still shown
// whole when selected, which a plain maximum length would cut. A limit of 0 or less sets none.
static void LimitTyping(QLineEdit* edit, int limit) {
    if (limit <= 0) {
        return;
    }
    QRegularExpression pattern(QStringLiteral("^.{0,%1}$").arg(limit),
                               QRegularExpression::DotMatchesEverythingOption);
    edit->setValidator(new QRegularExpressionValidator(pattern, edit));
}

CNameListDlg::CNameListDlg(const NameListRequest& request, QWidget* parent)
    : QDialog(parent), m_names(request.names) {
    QVBoxLayout* page = CDialogControls::PrepareQuestion(this, CDialogText::ToQt(request.caption));

    m_combo = new QComboBox(this);
    CDialogControls::Name(m_combo, NAME_LIST_COMBO);
    m_combo->setEditable(true);
    // Typed text is matched when the dialog closes; inline completion would rewrite it first
    // and a press of Enter must not add the text as a new entry.
    m_combo->setCompleter(nullptr);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumContentsLength(24);
    for (const std::string& name : m_names) {
        m_combo->addItem(CDialogText::ToQt(name));
    }
    LimitTyping(m_combo->lineEdit(), request.limit);
    m_combo->setCurrentIndex(CNameListChoice::InitialSelection(m_names, request.initial));

    auto* layout = new QHBoxLayout;
    page->addLayout(layout);
    m_fieldColumn = new QVBoxLayout;
    m_fieldColumn->addWidget(m_combo);
    m_fieldColumn->addStretch();
    m_buttonColumn = new QVBoxLayout;
    CDialogControls::AddOkCancel(this, m_buttonColumn);
    m_buttonColumn->addStretch();
    layout->addLayout(m_fieldColumn, 1);
    layout->addLayout(m_buttonColumn);
}

void CNameListDlg::accept() {
    CloseWith(PROMPT_OK);
}

void CNameListDlg::CloseWith(int code) {
    int selection = m_combo->currentIndex();
    QString shown = m_combo->currentText();
    bool selectionShown = selection >= 0 && shown == m_combo->itemText(selection);
    std::string text =
        selectionShown ? m_names[static_cast<std::size_t>(selection)] : CDialogText::FromQt(shown);
    m_answer = CNameListChoice::Resolve(m_names, selectionShown ? selection : -1, text, code);
    if (m_answer.index >= 0) {
        // A typed match becomes the selection, so the combo box shows the chosen entry.
        m_combo->setCurrentIndex(m_answer.index);
    }
    done(code);
}
