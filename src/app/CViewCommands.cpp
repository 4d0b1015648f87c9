// CMainFrame: the camera (presets, framing, zoom, orbit and pan) and the View commands that
// work on it or on how the scene is drawn.
#include "app/CMainFrame.h"

#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dWnd.h"
#include "skeleton/CBodyShape.h"
#include "view/CCameraPresets.h"
#include "view/COverlays.h"

#include <cmath>

namespace {

// The box around the model where it stands in the world: the model shape's box turned and moved
// as the shape is, or m_model's own box while there is no shape (a minimum above the maximum
// when there is no model either).
void ModelWorldBox(const CMainFrame& frame, C3dVector& min, C3dVector& max) {
    C3dVector low, high;
    if (frame.m_pModelShape == nullptr || !frame.m_pModelShape->GetBox(low, high)) {
        frame.m_model.BoundingBox(min, max);
        return;
    }
    for (int corner = 0; corner < 8; ++corner) {
        C3dVector world = frame.m_pModelShape->LocalToWorld({corner & 1 ? high.x : low.x,
                                                             corner & 2 ? high.y : low.y,
                                                             corner & 4 ? high.z : low.z});
        if (corner == 0) {
            min = max = world;
            continue;
        }
        min = {std::fmin(min.x, world.x), std::fmin(min.y, world.y), std::fmin(min.z, world.z)};
        max = {std::fmax(max.x, world.x), std::fmax(max.y, world.y), std::fmax(max.z, world.z)};
    }
}

} // namespace

void CMainFrame::BindViewCommands() {
    m_commands.Bind(ID_VIEW_FRAME_MODEL, [this] { FrameModel(); });
    m_commands.Bind(
        ID_VIEW_SKELETON_IN_FRONT,
        [this] {
            m_skeletonInFront = !m_skeletonInFront;
            RequestRedraw();
        },
        [this] { return m_skeletonInFront; });
    BindSceneSwitches();
    BindCameraCommands();
}

void CMainFrame::BindSceneSwitches() {
    auto bindSwitch = [this](CommandId number, bool CMainFrame::*on, CommandHandler show) {
        m_commands.Bind(
            number,
            [this, on, show] {
                this->*on = !(this->*on);
                show();
            },
            [this, on] { return this->*on; });
    };
    bindSwitch(ID_VIEW_HOUSE_LIGHTS, &CMainFrame::m_houseLights, [this] { ApplyAmbientLight(); });
    bindSwitch(ID_VIEW_BLUE_SCREEN, &CMainFrame::m_blueScreen, [this] { UpdateBackground(); });
    bindSwitch(ID_VIEW_AXES, &CMainFrame::m_showAxes, [this] {
        if (m_showAxes) {
            BuildAxes();
        } else {
            RemoveAxes();
        }
    });
    bindSwitch(ID_VIEW_DIVIDING_PLANE, &CMainFrame::m_showDividingPlane, [this] {
        if (m_showDividingPlane) {
            BuildDividingPlane();
        } else {
            RemoveDividingPlane();
        }
    });
    // The switch is kept, and shown checked, though the view has only a perspective
    // projection.
    bindSwitch(ID_VIEW_ORTHOGRAPHIC, &CMainFrame::m_orthographic,
               [this] { ReportNotImplemented(); });
    // No overlay depends on the hit point yet; both switches rebuild the selection's overlays.
    bindSwitch(ID_VIEW_SELECTION, &CMainFrame::m_showSelectionBox,
               [this] { UpdateSelectionDisplay(); });
    bindSwitch(ID_VIEW_HIT_POINT, &CMainFrame::m_showHitPoint,
               [this] { UpdateSelectionDisplay(); });
}

void CMainFrame::BuildAxes() {
    RemoveAxes();
    if (m_pScene) {
        m_pAxes = COverlays::BuildAxes(*m_pScene);
    }
}

void CMainFrame::RemoveAxes() {
    COverlays::Remove(m_pAxes);
    m_pAxes = nullptr;
    RequestRedraw();
}

void CMainFrame::BuildDividingPlane() {
    RemoveDividingPlane();
    if (m_pScene) {
        m_pDividingPlane = COverlays::BuildDividingPlane(*m_pScene);
    }
}

void CMainFrame::RemoveDividingPlane() {
    // The plane may be selected (and carry the selection box) in the Object mode.
    if (m_pSelected != nullptr && m_pDividingPlane != nullptr &&
        m_pSelected->IsInside(m_pDividingPlane)) {
        SetSelection(nullptr);
    }
    COverlays::Remove(m_pDividingPlane);
    m_pDividingPlane = nullptr;
    RequestRedraw();
}

void CMainFrame::BindCameraCommands() {
    // In preset order: front, back, right, left, over, under.
    const CommandId presets[] = {ID_CAMERA_FRONT, ID_CAMERA_BACK, ID_CAMERA_RIGHT,
                                 ID_CAMERA_LEFT,  ID_CAMERA_OVER, ID_CAMERA_UNDER};
    for (int preset = 0; preset < CCameraPresets::PRESET_COUNT; ++preset) {
        m_commands.Bind(
            presets[preset], [this, preset] { SetCameraView(preset); },
            [this, preset] { return m_cameraView == preset; });
    }
    // The menu's zoom steps re-apply the current preset, as the Camera menu always has; the
    // wheel keeps an orbit.
    m_commands.Bind(
        ID_CAMERA_ZOOM_IN, [this] { MenuZoom(MENU_ZOOM_IN); },
        [this] { return m_cameraDistance < DEFAULT_CAMERA_DISTANCE; });
    m_commands.Bind(
        ID_CAMERA_NO_ZOOM, [this] { MenuZoom(0.0); },
        [this] { return m_cameraDistance == DEFAULT_CAMERA_DISTANCE; });
    m_commands.Bind(
        ID_CAMERA_ZOOM_OUT, [this] { MenuZoom(MENU_ZOOM_OUT); },
        [this] { return m_cameraDistance > DEFAULT_CAMERA_DISTANCE; });
}

void CMainFrame::MenuZoom(double factor) {
    m_cameraDistance =
        factor == 0.0 ? DEFAULT_CAMERA_DISTANCE : CCameraFraming::Zoom(m_cameraDistance, factor);
    SetCameraView(m_cameraView);
}

void CMainFrame::ApplyCamera() {
    if (m_pScene) {
        m_cameraFraming.Apply(*m_pScene, m_cameraDistance);
    }
    m_cameraFraming.FitClipping(m_wnd3d.GetViewport());
    RequestRedraw();
}

void CMainFrame::SetCameraView(int view) {
    m_cameraView = view;
    m_cameraFraming.SetPreset(view);
    ApplyCamera();
}

void CMainFrame::FrameModel() {
    C3dVector min, max;
    ModelWorldBox(*this, min, max);
    m_cameraFraming.Frame(min, max, m_wnd3d.GetViewport());
    m_cameraDistance = DEFAULT_CAMERA_DISTANCE;
    SetCameraView(m_cameraView);
}

void CMainFrame::ZoomCamera(double factor) {
    m_cameraDistance = CCameraFraming::Zoom(m_cameraDistance, factor);
    ApplyCamera();
}

void CMainFrame::WheelZoom(double notches) {
    ZoomCamera(std::pow(WHEEL_ZOOM_STEP, notches));
}

void CMainFrame::OrbitCamera(int dx, int dy) {
    // The camera goes round the centre the other way than the mouse, so the model follows it.
    m_cameraFraming.Orbit(dx * ORBIT_DEGREES_PER_PIXEL, dy * ORBIT_DEGREES_PER_PIXEL);
    ApplyCamera();
}

void CMainFrame::PanCamera(int dx, int dy) {
    // One pixel at the centre's depth, in world units.
    const double pixel = m_cameraDistance * m_cameraFraming.Scale() / m_wnd3d.GetViewport().Scale();
    // Screen y runs down, the camera's up axis up.
    m_cameraFraming.Pan(-dx * pixel, dy * pixel);
    ApplyCamera();
}

bool CMainFrame::DrawsInFront(const C3dShape& shape) const {
    const auto* body = dynamic_cast<const CBodyShape*>(&shape);
    return m_skeletonInFront && body != nullptr &&
           (body->Kind() == BodyShapeKind::JointMarker ||
            body->Kind() == BodyShapeKind::BoneMarker);
}
