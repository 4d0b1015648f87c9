#include "gui/CStatusBar.h"

#include "gui/dialogs/CDialogText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

const char* const kIndicatorNames[3] = {"CAP", "NUM", "SCRL"};

// X11 keyboard state bits carried in a key event's native modifiers.
constexpr quint32 X11_LOCK_MASK = 1u << 1; // Caps Lock
constexpr quint32 X11_MOD2_MASK = 1u << 4; // Num Lock on every common keymap

} // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("statusBar");
    m_message = new QLabel(IDLE_TEXT, this);
    m_message->setObjectName("messagePane");
    m_message->setMinimumWidth(1);
    addWidget(m_message, 1);
    for (int i = 0; i < 3; ++i) {
        m_indicators[i] = AddIndicator(kIndicatorNames[i]);
    }
    qApp->installEventFilter(this);
}

QLabel* CStatusBar::AddIndicator(const char* text) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("indicator") + text);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The pane keeps the width of its text when the key is off and the text is hidden.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
    addPermanentWidget(label);
    return label;
}

void CStatusBar::SetStatusText(const std::string& text) {
    clearMessage();
    // File names in the text need not be UTF-8; they show as the dialogs show them.
    m_message->setText(CDialogText::ToQt(text));
    m_message->repaint();
}

QString CStatusBar::MessageText() const {
    QString prompt = currentMessage();
    return prompt.isEmpty() ? m_message->text() : prompt;
}

QString CStatusBar::IndicatorText(int index) const {
    return m_indicators[index]->text();
}

void CStatusBar::SetIndicator(int index, bool on) {
    m_indicators[index]->setText(on ? kIndicatorNames[index] : "");
}

bool CStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports no lock state of its own; under X11 the key event carries it, and the
        // release of a lock key already carries the new state.
        if (QGuiApplication::platformName() == "xcb") {
            SetIndicator(0, (key->nativeModifiers() & X11_LOCK_MASK) != 0);
            SetIndicator(1, (key->nativeModifiers() & X11_MOD2_MASK) != 0);
        }
        // A key event passed up to the parents reaches this filter once per widget, but the
        // key was pressed once.
        bool repeatDelivery = key->timestamp() == m_lastScrollLockTime;
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_ScrollLock &&
            !key->isAutoRepeat() && !repeatDelivery) {
            m_lastScrollLockTime = key->timestamp();
            m_scrollLock = !m_scrollLock;
            SetIndicator(2, m_scrollLock);
        }
    }
    return QStatusBar::eventFilter(watched, event);
}
