/*
 * Keeps the window's scene and its viewport's scene the same, advances the scene before drawing a
 * frame, and turns a click into one pick callback through the viewport's picking.
 */
#include "kit/C3dWnd.h"

#include "kit/C3dScene.h"

#include <algorithm>

void C3dWnd::SetScene(C3dScene* scene) {
    m_scene = scene;
    m_viewport.SetScene(scene);
}

bool C3dWnd::Render(double timeStep) {
    if (m_scene == nullptr) {
        return false;
    }
    m_scene->Tick(timeStep);
    return DrawFrame();
}

C3dFrame* C3dWnd::GetCameraFrame() {
    return m_scene != nullptr ? &m_scene->GetCamera() : nullptr;
}

void C3dWnd::Click(int x, int y) {
    if (!m_pickCallback) {
        return;
    }
    auto picks = m_viewport.Pick(x, y);
    // Picks come nearest first, so the first of the front layer is its nearest.
    auto front = std::find_if(picks.begin(), picks.end(),
                              [this](const C3dPick& pick) { return IsInFrontLayer(*pick.shape); });
    // Without a front layer rule IsInFrontLayer is false for every pick, so the nearest pick of
    // all wins.
    if (front == picks.end()) {
        front = picks.begin();
    }
    m_pickCallback(front == picks.end() ? nullptr : front->frame, x, y);
}
