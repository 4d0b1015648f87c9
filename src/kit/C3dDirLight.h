#pragma once
// A directional light: white until coloured, shining along its frame's z axis (its direction)
// from infinitely far, so only its orientation matters, not its position.

#include "kit/C3dLight.h"

class C3dDirLight : public C3dLight {
public:
    explicit C3dDirLight(const C3dColor& color = {}) : C3dLight(color) {}

    // The direction the light travels, a unit vector in world coordinates.
    C3dVector GetWorldDirection() const {
        return GetWorldTransform().Transform({0, 0, 1}).Normalized();
    }
};
