#include "gui/CGlView.h"

#include "gui/CVirtualKeys.h"
#include "kit/C3dInputDevice.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <algorithm>

CGlView::CGlView(QWidget* parent)
    : QOpenGLWidget(parent), C3dWnd(std::max(1, width()), std::max(1, height())) {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
}

CGlView::~CGlView() {
    ReleaseGl();
    // The toolkit destroys the context in its own destructor, after this part of the view is
    // gone; the view must not hear of it then.
    disconnect(m_contextWatch);
}

void CGlView::ReleaseGl() {
    if (!m_glReady) {
        return;
    }
    makeCurrent();
    m_renderer.Release();
    doneCurrent();
    m_glReady = false;
}

void CGlView::initializeGL() {
    m_glReady = m_renderer.Initialize();
    // The context can go before the widget (re-parenting, screen changes); its objects go with
    // it, and a new context initialises again.
    disconnect(m_contextWatch);
    m_contextWatch =
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGl(); });
}

void CGlView::resizeGL(int width, int height) {
    // The viewport works in the widget's own pixels, as the mouse does; the toolkit sizes the GL
    // viewport in device pixels.
    Q_UNUSED(width);
    Q_UNUSED(height);
    GetViewport().SetSize(this->width(), this->height());
}

void CGlView::paintGL() {
    if (!m_glReady) {
        return;
    }
    const C3dViewport& viewport = GetViewport();
    m_renderer.Render(GetScene(), viewport.GetViewMatrix(), viewport.GetProjectionMatrix(),
                      GetFrontLayer());
    ++m_frameCount;
}

bool CGlView::DrawFrame() {
    if (!isVisible() || !m_glReady) {
        return false;
    }
    int before = m_frameCount;
    repaint();
    return m_frameCount > before;
}

void CGlView::mousePressEvent(QMouseEvent* event) {
    QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        Click(position.x(), position.y());
    } else if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) {
        m_dragFrom = position;
    }
    QOpenGLWidget::mousePressEvent(event);
}

void CGlView::mouseMoveEvent(QMouseEvent* event) {
    const bool orbit = event->buttons() & Qt::MiddleButton;
    if (!orbit && !(event->buttons() & Qt::RightButton)) {
        QOpenGLWidget::mouseMoveEvent(event);
        return;
    }
    QPoint position = event->position().toPoint();
    QPoint delta = position - m_dragFrom;
    m_dragFrom = position;
    if (!orbit) {
        const unsigned modifiers = (event->modifiers() & Qt::ShiftModifier ? INPUT_SHIFT : 0u) |
                                   (event->modifiers() & Qt::ControlModifier ? INPUT_CTRL : 0u);
        emit ControlDragged(delta.x(), delta.y(), modifiers);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        emit PanDragged(delta.x(), delta.y());
    } else {
        emit OrbitDragged(delta.x(), delta.y());
    }
}

void CGlView::wheelEvent(QWheelEvent* event) {
    // One notch of a common wheel is 120; finer wheels and touch pads send parts of it.
    constexpr double NOTCH = 120.0;
    int delta = event->angleDelta().y();
    if (delta == 0) {
        QOpenGLWidget::wheelEvent(event);
        return;
    }
    emit WheelTurned(delta / NOTCH);
    event->accept();
}

void CGlView::keyPressEvent(QKeyEvent* event) {
    if (int key = VirtualKeyOf(*event)) {
        emit ControlKey(key, true);
        event->accept();
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void CGlView::keyReleaseEvent(QKeyEvent* event) {
    // The window system repeats a held key as release and press pairs; only the last release
    // lets the key go.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (int key = VirtualKeyOf(*event)) {
        emit ControlKey(key, false);
        event->accept();
        return;
    }
    QOpenGLWidget::keyReleaseEvent(event);
}
