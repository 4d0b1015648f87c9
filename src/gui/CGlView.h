#pragma once
// The 3D view: the kit's 3D window drawn with OpenGL 3.3 core in a QOpenGLWidget. It shows the
// kit scene it is given through the kit viewport's matrices, renders a frame when the core asks
// (Render) and when the toolkit repaints it, and passes left-button clicks to the kit's pick,
// which calls the pick callback. The wheel and drags with the middle button (with Shift: pans)
// are reported as signals for the camera; the left button stays with the edit modes. Keys (as
// virtual-key codes, auto-repeated presses included) and drags with the right button are
// reported for the controller's input device.

#include "gui/CGlSceneRenderer.h"
#include "kit/C3dWnd.h"

#include <QOpenGLWidget>

#include <cstdint>

class CGlView : public QOpenGLWidget, public C3dWnd {
    Q_OBJECT
public:
    explicit CGlView(QWidget* parent = nullptr);
    ~CGlView() override;

    // Buffers and textures uploaded since the view's GL context was made, and in the last frame.
    std::uint64_t UploadCount() const { return m_renderer.UploadCount(); }
    int LastFrameUploads() const { return m_renderer.LastFrameUploads(); }
    // Frames drawn so far.
    int FrameCount() const { return m_frameCount; }

signals:
    // Wheel notches turned away from the user (negative: towards).
    void WheelTurned(double notches);
    // Mouse moves in pixels while the middle button is held, without and with Shift.
    void OrbitDragged(int dx, int dy);
    void PanDragged(int dx, int dy);
    // A key went down or up; only keys with a virtual-key code are reported.
    void ControlKey(int virtualKey, bool pressed);
    // Mouse moves in pixels while the right button is held, with INPUT_SHIFT / INPUT_CTRL.
    void ControlDragged(int dx, int dy, unsigned modifiers);

protected:
    // Draws at once while the view is shown; false before its GL context exists or while hidden.
    bool DrawFrame() override;

    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ReleaseGl();

    CGlSceneRenderer m_renderer;
    QMetaObject::Connection m_contextWatch;
    bool m_glReady = false;
    int m_frameCount = 0;
    QPoint m_dragFrom; // where the middle or right button last was
};
