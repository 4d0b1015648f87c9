/*
 * Supplies the pieces dialogs are assembled from: numbered controls, the OK and Cancel pair,
 * question pages, number fields and the refusal of bad input. New widgets are created under the
 * dialog or the parent passed in, so Qt deletes them with it. A question dialog begins with
 * PrepareQuestion, whose returned layout can be passed as the page to LayOutFieldBesideOkCancel.
 */
#include "CDialogControls.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "CMessageBox.h"

void CDialogControls::Name(QWidget* control, int number) {
    control->setObjectName(QString::number(number));
}

QPushButton* CDialogControls::Button(QWidget* parent, const QString& text, int number) {
    auto* button = new QPushButton(text, parent);
    Name(button, number);
    return button;
}

void CDialogControls::AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    QPushButton* ok = Button(dialog, QStringLiteral("OK"), CONTROL_OK);
    QPushButton* cancel = Button(dialog, QStringLiteral("Cancel"), CONTROL_CANCEL);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(ok);
    layout->addWidget(cancel);
}

void CDialogControls::LayOutFieldBesideOkCancel(QBoxLayout* page, QDialog* dialog, QWidget* field) {
    auto* layout = new QHBoxLayout;
    page->addLayout(layout);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(field);
    // The stretch takes the spare height, so the field stays at the top, level with OK.
    fieldColumn->addStretch();
    auto* buttons = new QVBoxLayout;
    AddOkCancel(dialog, buttons);
    buttons->addStretch();
    layout->addLayout(fieldColumn, 1);
    layout->addLayout(buttons);
}

void CDialogControls::Prepare(QDialog* dialog, const QString& caption) {
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
}

QVBoxLayout* CDialogControls::PrepareQuestion(QDialog* dialog, const QString& question) {
    Prepare(dialog, question);
    auto* label = new QLabel(question, dialog);
    label->setObjectName(QUESTION_LABEL);
    // Names from files may hold markup characters; they are shown as they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // This installs the layout on the dialog. A widget holds only one, so callers add to the
    // returned layout instead of creating another.
    auto* page = new QVBoxLayout(dialog);
    page->addWidget(label);
    return page;
}

QLineEdit* CDialogControls::NumberEdit(QWidget* parent, int number, bool signedNumber) {
    auto* edit = new QLineEdit(parent);
    Name(edit, number);
    // The validator matches the whole text, yet both patterns accept an empty field, the signed
    // one accepts a lone "-", and neither limits the length. Code reading the number must still
    // expect a failed conversion.
    QRegularExpression digits(signedNumber ? QStringLiteral("-?[0-9]*") : QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    return edit;
}

void CDialogControls::Refuse(QWidget* field, const QString& message) {
    CMessageBox::Ok(field->window(), message);
    field->setFocus();
    // Other kinds of field have no text to select and just get the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    }
}

int CDialogControls::SelectedRow(const QListWidget* list) {
    // The selection is asked for rather than currentRow, which can name a row that is not
    // selected.
    QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

// Q_INIT_RESOURCE must be used outside any namespace and names the resource file (dialogs.qrc).
static bool RegisterDialogResources() {
    Q_INIT_RESOURCE(dialogs);
    return true;
}

void CDialogControls::EnsureResources() {
    // A local static is initialised once, so repeated calls register the resources only the first
    // time.
    static const bool registered = RegisterDialogResources();
    (void)registered;
}
