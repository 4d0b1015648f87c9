/*
 * Maps between triangles and the faces they were split from, using faceStart when it is filled and
 * treating each triangle as a face when it is empty.
 */
#include "kit/C3dFaceGroup.h"

#include <algorithm>

int C3dFaceGroup::FaceCount() const {
    return faceStart.empty() ? TriangleCount() : int(faceStart.size()) - 1;
}

int C3dFaceGroup::FaceOfTriangle(int triangle) const {
    if (triangle < 0 || triangle >= TriangleCount()) {
        return -1;
    }
    if (faceStart.empty()) {
        return triangle;
    }
    // Finds the first face starting after the triangle; the one before it holds the triangle. With
    // faceStart {0, 2, 3}, triangle 1 gives entry 1, so face 0, and triangle 2 gives entry 2, so
    // face 1.
    auto after = std::upper_bound(faceStart.begin(), faceStart.end(), std::uint32_t(triangle));
    return int(after - faceStart.begin()) - 1;
}

std::vector<std::uint32_t> C3dFaceGroup::FaceCorners(int face) const {
    if (face < 0 || face >= FaceCount()) {
        return {};
    }
    std::size_t first = faceStart.empty() ? std::size_t(face) : faceStart[face];
    std::size_t end = faceStart.empty() ? first + 1 : faceStart[face + 1];
    // A fan (c0, c1, c2), (c0, c2, c3), ...: the first triangle gives three corners, each
    // further one adds its last.
    std::vector<std::uint32_t> corners(indices.begin() + 3 * first,
                                       indices.begin() + 3 * first + 3);
    for (std::size_t t = first + 1; t < end; ++t) {
        corners.push_back(indices[3 * t + 2]);
    }
    return corners;
}
