/*
 * Wraps Qt's modal message boxes under the program's caption and turns the pressed button into a
 * plain answer. The simple boxes share Ask(); the save question builds its own box, because it
 * relabels the buttons before showing it.
 */
#include "CMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

// Blocks until the box closes and returns the standard button that closed it, which callers
// compare with QMessageBox values.
static int Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
               QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QString::fromLatin1(CMessageBox::CAPTION), text, buttons, parent);
    // Enter therefore confirms, also where Cancel is offered.
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec();
}

void CMessageBox::Ok(QWidget* parent, const QString& text) {
    Ask(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

// Escape or closing the window counts as Cancel in Qt, so it yields false.
bool CMessageBox::OkCancel(QWidget* parent, const QString& text) {
    return Ask(parent, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void CMessageBox::Information(QWidget* parent, const QString& text) {
    Ask(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

SaveChoice CMessageBox::SaveDiscardCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(CAPTION), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // Desktop themes rename the discard button ("Close without Saving"); the program's own
    // words are shown whatever the theme.
    box.button(QMessageBox::Save)->setText(QStringLiteral("Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    // Naming the escape button makes Escape and the window's close button come back as Cancel,
    // which the default branch below maps to the choice that neither saves nor discards.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}
