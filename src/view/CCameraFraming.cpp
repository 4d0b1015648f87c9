#include "view/CCameraFraming.h"

#include "kit/C3dScene.h"
#include "kit/C3dViewport.h"
#include "view/CCameraPresets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// v turned about the unit axis by degrees (Rodrigues' rotation formula).
C3dVector Rotate(const C3dVector& v, const C3dVector& axis, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1.0f - c));
}

} // namespace

double CCameraFraming::Zoom(double distance, double factor) {
    double zoomed = distance * factor;
    const float offset = float(zoomed - NORMAL_DISTANCE);
    return offset * offset < 1.0f ? NORMAL_DISTANCE : zoomed;
}

double CCameraFraming::FitScale(double radius, const C3dViewport& viewport) {
    if (!(radius > 0.0) || !std::isfinite(radius)) {
        return 1.0;
    }
    // A sphere of radius r at distance d shows as a disc of radius tan(asin(r / d)) on the
    // image plane at unit depth, where the viewport's smaller side spans 2 · field / front.
    const double tangent = FILL * viewport.GetField() / viewport.GetFront();
    const double fitted = NORMAL_DISTANCE * tangent / std::sqrt(1.0 + tangent * tangent);
    return radius / fitted;
}

void CCameraFraming::Frame(const C3dVector& min, const C3dVector& max,
                           const C3dViewport& viewport) {
    if (min.x > max.x || min.y > max.y || min.z > max.z) {
        Reset();
        return;
    }
    m_centre = (min + max) * 0.5f;
    m_scale = FitScale((max - min).Length() * 0.5, viewport);
}

void CCameraFraming::Reset() {
    m_centre = {};
    m_scale = 1.0;
}

void CCameraFraming::SetPreset(int preset) {
    const CCameraPreset& row = CCameraPresets::Get(preset);
    m_direction = row.direction;
    m_up = row.up;
}

void CCameraFraming::Orbit(double yawDegrees, double pitchDegrees) {
    const C3dVector worldUp{0, 1, 0};
    m_direction = Rotate(m_direction, worldUp, yawDegrees);
    m_up = Rotate(m_up, worldUp, yawDegrees);
    const C3dVector right = Right().Normalized();
    m_direction = Rotate(m_direction, right, pitchDegrees).Normalized();
    const C3dVector up = Rotate(m_up, right, pitchDegrees);
    // Rounding must not let the two drift apart over many small turns.
    m_up = (up - m_direction * m_direction.Dot(up)).Normalized();
}

void CCameraFraming::Pan(double right, double up) {
    m_centre += Right() * float(right) + m_up * float(up);
}

C3dVector CCameraFraming::CameraPosition(double distance) const {
    return m_centre - m_direction * float(distance * m_scale);
}

void CCameraFraming::Apply(C3dScene& scene, double distance) const {
    scene.SetCameraPosition(CameraPosition(distance));
    // Direction and up stay square to each other, so this cannot be refused.
    scene.SetCameraDirection(m_direction, m_up);
}

void CCameraFraming::FitClipping(C3dViewport& viewport) const {
    const double nearer = std::min(m_scale, 1.0);
    viewport.SetClipping(C3dViewport::DEFAULT_FRONT * nearer,
                         C3dViewport::DEFAULT_BACK * std::max(m_scale, 1.0));
    viewport.SetField(C3dViewport::DEFAULT_FIELD * nearer);
}
