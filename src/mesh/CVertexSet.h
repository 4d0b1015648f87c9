#pragma once
// A set of vertex indices of a mesh: MESH_MAX_ELEMENTS bits in embedded storage.

#include "mesh/CEmbeddedBitSet.h"
#include "mesh/MeshLimits.h"

class CVertexSet : public CEmbeddedBitSet<MESH_MAX_ELEMENTS> {};
