/*
 * A slider that mirrors the frame's current animation and passes on only the moves that did not
 * come from its own refresh.
 */
#include "gui/CFrameSlider.h"

#include "app/CMainFrame.h"

#include <algorithm>

CFrameSlider::CFrameSlider(CMainFrame& frame, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_frame(frame) {
    setObjectName("frameSlider");
    setFixedWidth(WIDTH);
    setToolTip("Animation frame");
    setPageStep(1);
    connect(this, &QSlider::valueChanged, this, &CFrameSlider::OnValueChanged);
    Refresh();
}

void CFrameSlider::Refresh() {
    const int frames = m_frame.m_animation.FrameCount();
    // Setting the range and value here is the animation speaking, not the user.
    m_refreshing = true;
    // A shorter range can clamp the old value and emit valueChanged before setValue runs, so the
    // flag has to cover both calls.
    setRange(0, std::max(frames - 1, 0));
    setValue(m_frame.CurrentFrame());
    setEnabled(frames > 0);
    m_refreshing = false;
}

void CFrameSlider::OnValueChanged(int value) {
    if (m_refreshing) {
        return;
    }
    m_frame.ScrubToFrame(value);
    emit Scrubbed();
}
