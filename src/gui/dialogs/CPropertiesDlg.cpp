/*
 * Provides the form shared by the property dialogs: a number and an attribute word, edited as text
 * and checked together on OK. The two members start as the values passed in and are handed to the
 * check as its targets, so the accessors serve callers after the dialog closes.
 */
#include "CPropertiesDlg.h"

#include "CDialogControls.h"
#include "CDialogText.h"
#include "app/dialogs/CPropertyFields.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// Derived classes supply only the wording; the members are set here so that the accessors have
// values before any OK.
CPropertiesDlg::CPropertiesDlg(const QString& caption, const QString& numberLabel,
                               const QString& attributeLabel, int number, std::uint32_t attributes,
                               QWidget* parent)
    : QDialog(parent), m_number(number), m_attributes(attributes) {
    QVBoxLayout* page = CDialogControls::PrepareQuestion(this, caption);
    m_numberEdit = CDialogControls::NumberEdit(this, PROPERTY_NUMBER_CONTROL, true);
    m_numberEdit->setText(CDialogText::ToQt(CPropertyFields::FormatNumber(number)));
    m_attributeEdit = new QLineEdit(this);
    CDialogControls::Name(m_attributeEdit, PROPERTY_ATTRIBUTE_CONTROL);
    // Eight hexadecimal digits cover all 32 bits: 255 is shown as 000000ff, and ffffffff is the
    // largest word that fits.
    m_attributeEdit->setMaxLength(static_cast<int>(CPropertyFields::ATTRIBUTE_MAX_CHARS));
    m_attributeEdit->setText(CDialogText::ToQt(CPropertyFields::FormatAttributes(attributes)));

    auto* fields = new QFormLayout;
    fields->addRow(numberLabel, m_numberEdit);
    fields->addRow(attributeLabel, m_attributeEdit);
    auto* buttons = new QVBoxLayout;
    CDialogControls::AddOkCancel(this, buttons);
    buttons->addStretch();
    auto* layout = new QHBoxLayout;
    page->addLayout(layout);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
}

void CPropertiesDlg::accept() {
    // Both texts go in one call, so a single result tells whether the dialog may close.
    PropertyCheck check = CPropertyFields::Check(CDialogText::FromQt(m_numberEdit->text()),
                                                 CDialogText::FromQt(m_attributeEdit->text()),
                                                 m_number, m_attributes);
    if (!check.Accepted()) {
        // The check names the control it refused; a number other than the number field's leads to
        // the attribute field, so the message is tied to the text that needs correcting.
        QLineEdit* field =
            check.control == PROPERTY_NUMBER_CONTROL ? m_numberEdit : m_attributeEdit;
        CDialogControls::Refuse(field, CDialogText::ToQt(check.message));
        return;
    }
    QDialog::accept();
}
