#pragma once
// A mesh as meshoptimizer takes it (positions and a triangle index list), made from a CMesh,
// and meshoptimizer's simplifier run on it, for the level-of-detail benchmarks that set our
// collapse records beside it.

#include "mesh/CMesh.h"

#include <meshoptimizer.h>

#include <cstddef>
#include <vector>

struct IndexedMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<unsigned> indices; // three per triangle

    std::size_t VertexCount() const { return positions.size() / 3; }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// The positions and vertex corners of mesh; texture vertices, normals and groups are left out.
inline IndexedMesh ToIndexedMesh(const CMesh& mesh) {
    IndexedMesh indexed;
    for (const C3dVector& p : mesh.Vertices()) {
        indexed.positions.insert(indexed.positions.end(), {p.x, p.y, p.z});
    }
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int a = 0, b = 0, c = 0;
        if (mesh.GetTriangle(t, a, b, c)) {
            indexed.indices.insert(indexed.indices.end(), {unsigned(a), unsigned(b), unsigned(c)});
        }
    }
    return indexed;
}

// No limit on the error: meshoptimizer's error is relative to the mesh's extent, so 1 already
// allows any deformation; the square it compares against stays finite.
constexpr float MESHOPT_ANY_ERROR = 1e10f;

// meshopt_simplify towards `triangles` triangles (0: as far as it goes); the result keeps the
// source's vertices and indexes them. Corners are first made to share one vertex per position
// (meshopt_generateShadowIndexBuffer), as the simplifier's documentation advises and as our
// reduction welds coincident vertices before it starts: otherwise every duplicated vertex of a
// texture seam is a border the simplifier will not cross, and it stops far short of the count.
inline IndexedMesh SimplifyWithMeshopt(const IndexedMesh& source, std::size_t triangles,
                                       std::vector<unsigned>& scratch) {
    const std::size_t corners = source.indices.size();
    scratch.resize(2 * corners);
    unsigned* welded = scratch.data() + corners;
    meshopt_generateShadowIndexBuffer(welded, source.indices.data(), corners,
                                      source.positions.data(), source.VertexCount(),
                                      3 * sizeof(float), 3 * sizeof(float));
    const std::size_t count = meshopt_simplify(
        scratch.data(), welded, corners, source.positions.data(), source.VertexCount(),
        3 * sizeof(float), triangles * 3, MESHOPT_ANY_ERROR, 0, nullptr);
    IndexedMesh simplified;
    simplified.positions = source.positions;
    simplified.indices.assign(scratch.begin(),
                              scratch.begin() + static_cast<std::ptrdiff_t>(count));
    return simplified;
}
