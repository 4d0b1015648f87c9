#pragma once
// The 3D window as the core sees it: it shows one scene (or none) through its viewport, renders
// a frame on request and reports clicks through a pick callback. The window owns neither the
// scene nor the callback's target. Implementations supply only the drawing.
//
// A front layer rule may pick out shapes that are drawn over everything else (after the other
// shapes, on a cleared depth buffer, so that they show even inside a solid shape); a click then
// finds the nearest front-layer shape under the mouse before any other, as the user sees it.

#include "kit/C3dViewport.h"

#include <functional>

class C3dFrame;
class C3dScene;
class C3dShape;

class C3dWnd {
public:
    // The frame found under the mouse (none when the click hit nothing) and the mouse position.
    using PickCallback = std::function<void(C3dFrame* picked, int x, int y)>;
    // Whether a shape belongs to the front layer.
    using LayerRule = std::function<bool(const C3dShape& shape)>;

    virtual ~C3dWnd() = default;
    C3dWnd(const C3dWnd&) = delete;
    C3dWnd& operator=(const C3dWnd&) = delete;

    // Shows scene, or nothing for none. The scene must stay alive while shown. An override
    // calls this one.
    virtual void SetScene(C3dScene* scene);
    C3dScene* GetScene() const { return m_scene; }
    // Advances the shown scene by timeStep (frame spins) and draws one frame. False when no
    // scene is shown or the drawing failed.
    bool Render(double timeStep);

    C3dViewport& GetViewport() { return m_viewport; }
    const C3dViewport& GetViewport() const { return m_viewport; }
    // The shown scene's camera; none while no scene is shown.
    C3dFrame* GetCameraFrame();

    void SetPickCallback(PickCallback callback) { m_pickCallback = std::move(callback); }
    // A click at (x, y): calls the pick callback, if any, with the nearest picked frame of the
    // front layer or, when the mouse is over none, the nearest picked frame.
    void Click(int x, int y);

    // None: no front layer.
    void SetFrontLayer(LayerRule rule) { m_frontLayer = std::move(rule); }
    const LayerRule& GetFrontLayer() const { return m_frontLayer; }
    bool IsInFrontLayer(const C3dShape& shape) const { return m_frontLayer && m_frontLayer(shape); }

protected:
    C3dWnd(int width, int height) : m_viewport(width, height) {}
    // Draws the shown scene once; called by Render with a scene shown.
    virtual bool DrawFrame() = 0;

private:
    C3dScene* m_scene = nullptr;
    C3dViewport m_viewport;
    PickCallback m_pickCallback;
    LayerRule m_frontLayer;
};
