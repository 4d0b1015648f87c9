/*
 * Asks a two-way question whose answer is the dialog's result code alone: one button accepts, the
 * other rejects, and nothing else is stored.
 */
#include "CImportOptionDlg.h"

#include "CDialogControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CImportOptionDlg::CImportOptionDlg(QWidget* parent) : QDialog(parent) {
    QVBoxLayout* layout =
        CDialogControls::PrepareQuestion(this, QStringLiteral("Please choose an import option:"));
    auto* text = new QLabel(
        QStringLiteral("Quorvane found more than one 3D object in this file. Do you want to load "
                       "all of the objects (as body parts), or select an object to load (as an "
                       "animation frame)?"),
        this);
    text->setWordWrap(true);
    QPushButton* loadAll = CDialogControls::Button(this, QStringLiteral("Load All"), CONTROL_OK);
    // This button takes the Cancel control number and rejects, so the result code cannot tell a
    // press of it from closing the window. A caller has to treat both as choosing a single frame.
    QPushButton* selectFrame =
        CDialogControls::Button(this, QStringLiteral("Select Frame"), CONTROL_CANCEL);
    loadAll->setDefault(true);
    connect(loadAll, &QPushButton::clicked, this, &QDialog::accept);
    connect(selectFrame, &QPushButton::clicked, this, &QDialog::reject);

    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the two buttons centred at any width.
    buttons->addStretch();
    buttons->addWidget(loadAll);
    buttons->addWidget(selectFrame);
    buttons->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(360);
}
