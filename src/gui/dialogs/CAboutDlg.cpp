/*
 * Builds the About box and ties its tune to the box's visibility. The constructor only lays out
 * the icon, text and OK button; sound starts in showEvent and stops in hideEvent, which closing
 * through OK also reaches.
 */
#include "CAboutDlg.h"

#include "CDialogControls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

inline constexpr int ABOUT_ICON_SIZE = 32;

// The application's icon once the program has set one; the box's own picture before that.
static QPixmap ProgramIcon() {
    QIcon icon = QApplication::windowIcon();
    if (icon.availableSizes().isEmpty()) {
        // The resources must be registered before the ":/dialogs/" path can be found.
        CDialogControls::EnsureResources();
        icon = QIcon(QStringLiteral(":/dialogs/about-icon.png"));
    }
    return icon.pixmap(ABOUT_ICON_SIZE, ABOUT_ICON_SIZE);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    CDialogControls::Prepare(this, QStringLiteral("About Quorvane"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon());
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* text = new QLabel(
        QStringLiteral("Quorvane Animator\n\n"
                       "Prepares 3D character models for games: import the body parts, give them "
                       "a skeleton, bind, animate, texture and reduce them, then save the "
                       "project or export it."),
        this);
    text->setWordWrap(true);
    text->setMinimumWidth(280);
    QPushButton* ok = CDialogControls::Button(this, QStringLiteral("OK"), CONTROL_OK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void CAboutDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The result is ignored on purpose of the silent case: when no sound can start, the box still
    // opens. A further show event while the tune plays changes nothing, as Start then returns at
    // once.
    m_sound.Start();
}

void CAboutDlg::hideEvent(QHideEvent* event) {
    // Showing the box again later starts the tune from its beginning, because Start resets the
    // position.
    m_sound.Stop();
    QDialog::hideEvent(event);
}
