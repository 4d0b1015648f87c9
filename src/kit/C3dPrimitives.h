#pragma once
// The geometry of the kit's primitive shapes, built as face groups with outward winding and
// normals. C3dShape's makers add these; the conditions that make nothing are theirs.

#include "kit/C3dFaceGroup.h"

#include <optional>

namespace C3dPrimitives {

std::optional<C3dFaceGroup> Cuboid(double sizeX, double sizeY, double sizeZ);
std::optional<C3dFaceGroup> Sphere(double radius, int bands);
std::optional<C3dFaceGroup> Cone(const C3dVector& from, double fromRadius, bool capFrom,
                                 const C3dVector& to, double toRadius, bool capTo, int sides);
// Area-weighted vertex normals from the group's triangles.
void SmoothNormals(C3dFaceGroup& group);

} // namespace C3dPrimitives
