#pragma once
// What every edit that deletes triangles or vertices must leave behind, and the vertex-group
// sizes the reduction budgets are counted from.

#include "mesh/CMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every triangle has three different vertices, and each of its vertex, texture and normal
// corners (where the mesh has texture vertices or normals) and its group index its table.
inline void ExpectSoundTriangles(const CMesh& mesh) {
    auto within = [](int a, int b, int c, int count) {
        return a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count;
    };
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        SCOPED_TRACE("triangle " + std::to_string(t));
        int a = -1, b = -1, c = -1;
        ASSERT_TRUE(mesh.GetTriangle(t, a, b, c));
        EXPECT_TRUE(within(a, b, c, mesh.VertexCount())) << a << " " << b << " " << c;
        EXPECT_TRUE(a != b && b != c && a != c) << a << " " << b << " " << c;
        if (mesh.TexVertexCount() > 0) {
            ASSERT_TRUE(mesh.GetTexTriangle(t, a, b, c));
            EXPECT_TRUE(within(a, b, c, mesh.TexVertexCount())) << a << " " << b << " " << c;
        }
        if (mesh.NormalCount() > 0) {
            ASSERT_TRUE(mesh.GetNormalTriangle(t, a, b, c));
            EXPECT_TRUE(within(a, b, c, mesh.NormalCount())) << a << " " << b << " " << c;
        }
        const int group = mesh.TriangleGroup(t);
        EXPECT_TRUE(group == MESH_NONE || (group >= 0 && group < mesh.TriGroupCount())) << group;
    }
}

// The number of vertices in each vertex group, in group order.
inline std::vector<int> VertexGroupSizes(const CMesh& mesh) {
    std::vector<int> sizes(static_cast<std::size_t>(mesh.VertexGroupCount()), 0);
    for (int g = 0; g < mesh.VertexGroupCount(); ++g) {
        for (int v = 0; v < mesh.VertexCount(); ++v) {
            sizes[static_cast<std::size_t>(g)] += mesh.IsInVertexGroup(v, g) ? 1 : 0;
        }
    }
    return sizes;
}
