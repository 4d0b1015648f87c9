#pragma once
// The status bar: the stretching message pane, then the CAP, NUM and SCRL indicators. It is the
// program's status sink: text set through it is painted at once, so progress written during a
// long command shows before the command returns.
//
// The prompts of highlighted menu items and tool-bar buttons are the toolkit's temporary
// messages: they cover the message pane while the pointer is over their item, and the program's
// own text (a refusal's reason, say) shows again when they end. Text the program sets ends a
// prompt at once, so a command's outcome is seen even while the pointer rests on its button.

#include "platform/CStatusSink.h"

#include <QStatusBar>

class QLabel;

class CStatusBar : public QStatusBar, public CStatusSink {
    Q_OBJECT
public:
    static constexpr const char* IDLE_TEXT = "Ready";

    explicit CStatusBar(QWidget* parent = nullptr);

    void SetStatusText(const std::string& text) override;
    // What the message pane shows now: the prompt while one is shown, else the program's text.
    QString MessageText() const;
    // The lock-key indicators as shown: "CAP", "NUM", "SCRL" when on, empty when off.
    QString IndicatorText(int index) const;

protected:
    // Watches every key event of the application to follow the lock keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddIndicator(const char* text);
    void SetIndicator(int index, bool on);

    QLabel* m_message = nullptr;
    QLabel* m_indicators[3] = {};
    bool m_scrollLock = false;
    quint64 m_lastScrollLockTime = ~quint64{0};
};
