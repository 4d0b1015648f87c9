/*
 * Gathers mouse drags into the device state and hands them over once: ReadState returns the sum
 * and resets it, so movement is not applied again at the next update.
 */
#include "kit/C3dMouseInDev.h"

C3dDeviceState C3dMouseInDev::ReadState() {
    C3dDeviceState state = m_state;
    m_state = C3dDeviceState();
    return state;
}

void C3dMouseInDev::MouseDragged(int dx, int dy, unsigned modifiers) {
    const double across = dx * PIXEL_RATE;
    // Screen y grows downwards; a drag up moves up.
    const double up = -dy * PIXEL_RATE;
    // Shift is tested first and wins when Ctrl is held too.
    if (modifiers & INPUT_SHIFT) {
        m_state.u += across;
        m_state.r += up;
    } else if (modifiers & INPUT_CTRL) {
        m_state.x += across;
        m_state.z += up;
    } else {
        m_state.x += across;
        m_state.y += up;
    }
}
