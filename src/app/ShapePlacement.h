#pragma once
// Where a shape stands in the scene (position and orientation), kept while the shape is
// rebuilt or replaced by another that must stand in its place.

#include "kit/C3dFrame.h"
#include "kit/C3dVector.h"

struct ShapePlacement {
    C3dVector position;
    C3dVector direction;
    C3dVector up;
};

inline ShapePlacement PlacementOf(const C3dFrame& shape, const C3dFrame* scene) {
    ShapePlacement placement;
    placement.position = shape.GetPosition(scene);
    shape.GetOrientation(placement.direction, placement.up, scene);
    return placement;
}

inline void RestorePlacement(C3dFrame& shape, const ShapePlacement& placement,
                             const C3dFrame* scene) {
    shape.SetPosition(placement.position, scene);
    shape.SetOrientation(placement.direction, placement.up, scene);
}
