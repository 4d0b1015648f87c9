#pragma once
// The tool bar's frame slider (object name "frameSlider"): it shows the current frame of the
// current animation and, when the user drags it (or steps it with the keys or a click on its
// groove), holds playback on the frame chosen and shows it. Disabled while the animation has
// no frames.

#include <QSlider>

class CMainFrame;

class CFrameSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int WIDTH = 160;

    CFrameSlider(CMainFrame& frame, QWidget* parent = nullptr);

    // Follows the animation: its frame range, the frame shown, enabled while it has frames.
    void Refresh();

signals:
    // After a move by the user showed its frame.
    void Scrubbed();

private:
    void OnValueChanged(int value);

    CMainFrame& m_frame;
    bool m_refreshing = false;
};
