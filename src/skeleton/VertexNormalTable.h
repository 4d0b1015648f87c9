#pragma once
// The 162-entry vertex-normal table of Quake 2 models: packed vertex frames store a normal as an
// index into it.

#include "kit/C3dVector.h"

#include <array>

constexpr int VERTEX_NORMAL_COUNT = 162;

extern const std::array<C3dVector, VERTEX_NORMAL_COUNT> VERTEX_NORMALS;

// The entry a stored normal index names; an index past the table (a byte of 162 or above) takes
// entry 0.
const C3dVector& VertexNormalOfIndex(int index);

// Index of the entry nearest to normal by Euclidean distance, the lowest index winning ties;
// 0 when none is nearer than 100 (a normal with non-finite components).
int NearestVertexNormal(const C3dVector& normal);
