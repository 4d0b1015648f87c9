#pragma once
// The full-capacity model the mesh benchmarks work on: a wavy sheet of 64 x 128 vertices (8192)
// cut into 8192 triangles, with a seam of coincident vertices down the middle, a texture vertex
// and a normal per vertex, 16 triangle groups with materials and two vertex groups.

#include "mesh/CMesh.h"

#include <cmath>
#include <string>

inline void BuildFullCapacityMesh(CMesh& mesh) {
    constexpr int COLUMNS = 64;
    constexpr int ROWS = MESH_MAX_ELEMENTS / COLUMNS;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            // Columns 31 and 32 share their positions: the two sides of a texture seam.
            float x = static_cast<float>(column < 32 ? column : column - 1);
            float y = static_cast<float>(row);
            mesh.AddVertex({x, y, std::sin(x * 0.3f) * std::cos(y * 0.2f) * 4.0f});
            mesh.AddTexVertex({x / COLUMNS, y / ROWS, 0.0f});
            mesh.AddNormal({0.0f, 0.0f, -1.0f});
        }
    }
    for (int i = 0; i < 16; ++i) {
        int group = mesh.CreateTriGroup("part" + std::to_string(i));
        mesh.SetTriGroupMaterial(group, mesh.AddMaterial("skin" + std::to_string(i), 256, 256));
    }
    mesh.CreateVertexGroup("left");
    mesh.CreateVertexGroup("right");
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        mesh.SetVertexGroups(v, v % COLUMNS < 32 ? 0 : 1, MESH_NONE, 0);
    }
    for (int row = 0; row + 1 < ROWS && mesh.TriangleCount() < MESH_MAX_ELEMENTS; ++row) {
        for (int column = 0; column + 1 < COLUMNS; ++column) {
            int a = row * COLUMNS + column;
            int quad[2][3] = {{a, a + 1, a + COLUMNS + 1}, {a, a + COLUMNS + 1, a + COLUMNS}};
            for (const auto& corners : quad) {
                int t = mesh.AddTriangle(corners[0], corners[1], corners[2]);
                if (t < 0) {
                    return;
                }
                mesh.SetTexTriangle(t, corners[0], corners[1], corners[2]);
                mesh.SetNormalTriangle(t, corners[0], corners[1], corners[2]);
                mesh.SetTriangleGroup(t, row * 16 / ROWS);
            }
        }
    }
}
