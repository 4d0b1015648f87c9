#pragma once
// Where the camera of the 3D view stands: it looks at a centre from the direction of a camera
// preset (or of an orbit that started there), at the zoom distance times a framing scale.
//
// The zoom distance is the one the Camera menu's rules work on: 100 is the normal distance. The
// framing scale makes the normal distance show a model of any size alike: it is the model's
// bounding-sphere radius over the radius that fills FILL of the view's smaller side at distance
// 100, so the camera stands at 100 · scale. The clipping planes scale along with it, so that a
// model of a hundredth of a unit is as far inside them as one of a thousand units.

#include "kit/C3dVector.h"

class C3dScene;
class C3dViewport;

class CCameraFraming {
public:
    static constexpr double NORMAL_DISTANCE = 100.0;
    // Share of the viewport's smaller side (the height of a landscape view) that a framed
    // bounding sphere fills at the normal distance.
    static constexpr double FILL = 0.7;

    // The zoom rule: distance times factor, then exactly the normal distance when the difference
    // from it, as a single-precision float, squares to below 1, so that zooming back and forth
    // comes home to 100.
    static double Zoom(double distance, double factor);
    // The framing scale of a bounding sphere of radius seen through viewport; 1 when the radius
    // is not a positive finite number.
    static double FitScale(double radius, const C3dViewport& viewport);

    // Looks at the centre of the box (min, max) with the scale of its bounding sphere. A box with
    // a minimum above its maximum (nothing in it) gives the origin and scale 1. The direction
    // stays.
    void Frame(const C3dVector& min, const C3dVector& max, const C3dViewport& viewport);
    // The origin and scale 1, as for an empty model.
    void Reset();
    // Turns the camera to the preset's direction and up (CCameraPresets), ending any orbit. The
    // centre stays.
    void SetPreset(int preset);
    // Turns the camera about the centre by yaw degrees about the world's y axis, then by pitch
    // degrees about the camera's own x axis; the distance to the centre stays.
    void Orbit(double yawDegrees, double pitchDegrees);
    // Moves the centre, and the camera with it, by right along the camera's x axis and up along
    // its y axis (world units).
    void Pan(double right, double up);

    // The camera's place for a zoom distance: distance · scale back from the centre.
    C3dVector CameraPosition(double distance) const;
    // Places the scene's camera for a zoom distance.
    void Apply(C3dScene& scene, double distance) const;
    // Sets the viewport's clipping planes for the scale: the front plane (and the field measured
    // on it, which keeps the picture) comes closer for a scale below 1, the back plane goes
    // farther for a scale above 1.
    void FitClipping(C3dViewport& viewport) const;

    const C3dVector& Centre() const { return m_centre; }
    double Scale() const { return m_scale; }
    const C3dVector& Direction() const { return m_direction; }
    const C3dVector& Up() const { return m_up; }
    // The camera's x axis, to the right on the screen.
    C3dVector Right() const { return m_up.Cross(m_direction); }

private:
    C3dVector m_centre;
    double m_scale = 1.0;
    C3dVector m_direction{0, 0, -1};
    C3dVector m_up{0, 1, 0};
};
