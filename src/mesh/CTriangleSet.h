#pragma once
// A set of triangle indices of a mesh: MESH_MAX_ELEMENTS bits in embedded storage.

#include "mesh/CEmbeddedBitSet.h"
#include "mesh/MeshLimits.h"

class CTriangleSet : public CEmbeddedBitSet<MESH_MAX_ELEMENTS> {};
