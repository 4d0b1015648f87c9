#include "CMessageBox.h"

#include <QMessageBox>

static int Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
               QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QString::fromLatin1(CMessageBox::CAPTION), text, buttons, parent);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec();
}

void CMessageBox::Ok(QWidget* parent, const QString& text) {
    Ask(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

bool CMessageBox::OkCancel(QWidget* parent, const QString& text) {
    return Ask(parent, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void CMessageBox::Information(QWidget* parent, const QString& text) {
    Ask(parent, QMessageBox::Information, text, QMessageBox::Ok);
}
