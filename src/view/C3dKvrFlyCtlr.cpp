/*
 * Moves a frame one update at a time from a device state, measuring each motion in the frame's own
 * axes. Apply reads the heading, lets ApplyHat roll the frame, adds the stick turns and then
 * shifts the position. Its result says whether anything changed. The last hat angle is the only
 * state kept between updates.
 */
#include "view/C3dKvrFlyCtlr.h"

#include "kit/C3dFrame.h"

#include <numbers>

namespace {

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

C3dKvrFlyCtlr::C3dKvrFlyCtlr(const C3dInputEnvironment& environment)
    : C3dKvrCtlr(environment, nullptr) {}

bool C3dKvrFlyCtlr::ApplyHat(C3dFrame& frame, double hat) {
    if (hat < 0.0) {
        // Centring the hat forgets the angle, so pushing the same way again rolls again.
        m_lastHat = -1.0;
        return false;
    }
    if (hat == m_lastHat) {
        return false;
    }
    if (hat != 0.0) {
        frame.AddRotation({0, 0, 1}, -hat);
        m_lastHat = hat;
    } else {
        // Not remembered, so a held forward hat rolls again at the next update.
        frame.AddRotation({0, 0, 1}, FORWARD_HAT_ROLL_DEGREES);
    }
    return true;
}

bool C3dKvrFlyCtlr::Apply(C3dFrame& frame, const C3dDeviceState& s) {
    C3dVector direction;
    C3dVector up;
    // Read before the turns below, so this update still flies along the old heading.
    frame.GetOrientation(direction, up);
    C3dVector position = frame.GetPosition();
    bool moved = ApplyHat(frame, s.hat);
    const struct {
        C3dVector axis;
        double amount;
    } turns[] = {{{0, 0, 1}, s.z}, {{0, 1, 0}, s.x}, {{1, 0, 0}, -s.v}};
    for (const auto& turn : turns) {
        if (turn.amount != 0.0) {
            // An amount of 0.06 gives 0.018 radians, about 1.03 degrees.
            frame.AddRotation(turn.axis, Degrees(RADIANS_PER_UNIT * turn.amount));
            moved = true;
        }
    }
    const auto distance = [](double amount) { return float(DISTANCE_PER_UNIT * amount); };
    C3dVector offset = direction * distance(s.y) + up * distance(s.r);
    if (s.u != 0.0) {
        offset += direction.Cross(up) * distance(s.u);
    }
    if (offset.Length() > 0.0f) {
        frame.SetPosition(position + offset);
        moved = true;
    }
    return moved;
}
