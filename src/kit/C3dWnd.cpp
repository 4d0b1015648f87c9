#include "kit/C3dWnd.h"

#include "kit/C3dScene.h"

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
    m_pickCallback(picks.empty() ? nullptr : picks.front().frame, x, y);
}
