#pragma once
// The flying controller: steers its frame in the frame's own axes, like a craft, with no view
// mapping and no edit-mode rules. z turns about the frame's own z axis (roll), x about its y
// axis, v about its x axis; y flies along the direction, r along the up vector and u sideways.
// The hat rolls to an angle once per change of direction, except forward (0), which keeps
// rolling 4 degrees per update while held.

#include "view/C3dKvrCtlr.h"

class C3dKvrFlyCtlr : public C3dKvrCtlr {
public:
    static constexpr double RADIANS_PER_UNIT = 0.3;
    static constexpr double DISTANCE_PER_UNIT = 16.0;
    static constexpr double FORWARD_HAT_ROLL_DEGREES = -4.0;

    explicit C3dKvrFlyCtlr(const C3dInputEnvironment& environment);

    // The hat angle applied last; -1 while none is.
    double LastHat() const { return m_lastHat; }

protected:
    bool Apply(C3dFrame& frame, const C3dDeviceState& state) override;

private:
    bool ApplyHat(C3dFrame& frame, double hat);

    double m_lastHat = -1.0;
};
