#pragma once
// What every model reader owes the program: a mesh whose corners, groups and materials all name
// something that exists, and every triangle in a group (a triangle outside every group is left
// out of every file the mesh is written to).

#include "mesh/CMesh.h"

inline bool CornersWithin(int a, int b, int c, int count) {
    return a >= 0 && a < count && b >= 0 && b < count && c >= 0 && c < count;
}

inline bool IsConsistent(const CMesh& mesh) {
    if (mesh.VertexCount() == 0) {
        return false;
    }
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int a = -1, b = -1, c = -1;
        if (!mesh.GetTriangle(t, a, b, c) || !CornersWithin(a, b, c, mesh.VertexCount()) ||
            !mesh.GetTexTriangle(t, a, b, c) || !CornersWithin(a, b, c, mesh.TexVertexCount()) ||
            mesh.TriangleGroup(t) >= mesh.TriGroupCount()) {
            return false;
        }
        if (mesh.NormalCount() > 0 &&
            (!mesh.GetNormalTriangle(t, a, b, c) || !CornersWithin(a, b, c, mesh.NormalCount()))) {
            return false;
        }
    }
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        const int group = mesh.VertexGroup1(v);
        if (group != MESH_NONE && group >= mesh.VertexGroupCount()) {
            return false;
        }
    }
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        const int material = mesh.TriGroupMaterial(g);
        if (material != MESH_NONE && material >= mesh.MaterialCount()) {
            return false;
        }
    }
    return true;
}
