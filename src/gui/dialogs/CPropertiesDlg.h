#pragma once
// The property dialogs' common form: a number-only edit (control 1019) showing an integer and
// an edit of at most 8 characters (control 1018) showing a 32-bit attribute word as "%08x".
// OK stores both when CPropertyFields accepts them; otherwise its message is shown and the
// dialog stays open ("Attributes must be hexadecimal." for attribute text that is not).

#include <QDialog>

#include <cstdint>

class QLineEdit;

class CPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    int Number() const { return m_number; }
    std::uint32_t Attributes() const { return m_attributes; }

    void accept() override;

protected:
    CPropertiesDlg(const QString& caption, const QString& numberLabel,
                   const QString& attributeLabel, int number, std::uint32_t attributes,
                   QWidget* parent);

private:
    int m_number;
    std::uint32_t m_attributes;
    QLineEdit* m_numberEdit = nullptr;
    QLineEdit* m_attributeEdit = nullptr;
};
