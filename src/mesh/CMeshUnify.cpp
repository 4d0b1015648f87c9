/*
 * Rebuilds a mesh so that one index per corner serves position, texture vertex and normal alike. A
 * first pass over the source's triangles splits each vertex into wedges, one for each distinct mix
 * of group, material and texture vertex; the wedges are then numbered, and a second pass writes
 * the vertex data and corners under the new numbers. Source vertices that no triangle uses get no
 * wedge and drop out. The source must be another mesh, since this one is cleared first.
 */
#include "mesh/CMesh.h"

#include <algorithm>
#include <new>

namespace {

// One distinct combination met at the corners of a vertex; wedges of a vertex are chained in
// the order they were first met.
struct Wedge {
    int group;
    int material;
    int texVertex;
    int next;
};

} // namespace

bool CMesh::UnifyVertices(const CMesh& source, std::vector<int>& origin) {
    origin.clear();
    Clear();
    if (&source == this || source.m_vertexCount == 0) {
        return false;
    }
    const bool hasTexture = source.m_texVertexCount > 0;
    const bool hasNormals = source.m_normalCount > 0;
    const int triangles = source.m_triangleCount;
    try {
        std::vector<Wedge> wedges;
        // Head and tail of each source vertex's wedge chain, -1 while it is empty; the tail lets a
        // new wedge be appended without walking the chain.
        std::vector<int> firstWedge(Size(source.m_vertexCount), -1);
        std::vector<int> lastWedge(Size(source.m_vertexCount), -1);
        std::vector<int> cornerWedge(Size(triangles) * 3);
        for (int t = 0; t < triangles; ++t) {
            int vertex[3];
            int tex[3] = {-1, -1, -1};
            if (!source.GetTriangle(t, vertex[0], vertex[1], vertex[2]) ||
                (hasTexture && !source.GetTexTriangle(t, tex[0], tex[1], tex[2]))) {
                return false;
            }
            const int group = source.TriangleGroup(t);
            const int material = source.TriGroupMaterial(group);
            for (int k = 0; k < 3; ++k) {
                if (!InRange(vertex[k], source.m_vertexCount) ||
                    (hasTexture && !InRange(tex[k], source.m_texVertexCount))) {
                    return false;
                }
                // Reuse the wedge with the same three values if the vertex has one. A vertex met
                // with texture vertices 7, 9, 7 in one group and material ends up with two wedges.
                int w = firstWedge[Size(vertex[k])];
                while (w >= 0 &&
                       (wedges[Size(w)].group != group || wedges[Size(w)].material != material ||
                        wedges[Size(w)].texVertex != tex[k])) {
                    w = wedges[Size(w)].next;
                }
                if (w < 0) {
                    w = static_cast<int>(wedges.size());
                    // Failing here or above leaves this mesh cleared and origin empty, as neither
                    // has been filled yet.
                    if (w >= MESH_MAX_ELEMENTS) {
                        return false;
                    }
                    wedges.push_back({group, material, tex[k], -1});
                    int& last = lastWedge[Size(vertex[k])];
                    (last < 0 ? firstWedge[Size(vertex[k])] : wedges[Size(last)].next) = w;
                    last = w;
                }
                cornerWedge[Size(t) * 3 + Size(k)] = w;
            }
        }
        // New vertices follow the source vertices, each one's wedges in the order they were met.
        const int count = static_cast<int>(wedges.size());
        // If vertex 0 has wedges 0 and 2 and vertex 1 has wedge 1, origin becomes {0, 0, 1} and
        // wedges 0, 2, 1 get the new numbers 0, 1, 2.
        std::vector<int> newIndex(wedges.size());
        origin.reserve(wedges.size());
        for (int v = 0; v < source.m_vertexCount; ++v) {
            for (int w = firstWedge[Size(v)]; w >= 0; w = wedges[Size(w)].next) {
                newIndex[Size(w)] = static_cast<int>(origin.size());
                origin.push_back(v);
            }
        }
        // The throw sends a failed copy or growth to the same cleanup as a failed vector
        // allocation.
        if (!CopyFrom(source) || !GrowTo(m_vertices, Size(count)) ||
            (hasTexture && !GrowTo(m_texVertices, Size(count))) ||
            (hasNormals && !GrowTo(m_normals, Size(count)))) {
            throw std::bad_alloc();
        }
        // Read from the source, not from the copy in this mesh, whose slots are being overwritten.
        for (int j = 0; j < count; ++j) {
            const std::size_t v = Size(origin[Size(j)]);
            m_vertices[Size(j)] = source.m_vertices[v];
            m_vertexGroup1[Size(j)] = source.m_vertexGroup1[v];
            m_vertexGroup2[Size(j)] = source.m_vertexGroup2[v];
            m_vertexWeight2[Size(j)] = source.m_vertexWeight2[v];
        }
        if (hasNormals) {
            // A vertex whose corners have no valid normal keeps this zero vector.
            std::fill_n(m_normals.begin(), count, C3dVector{});
        }
        for (int t = 0; t < triangles; ++t) {
            int normal[3] = {-1, -1, -1};
            source.GetNormalTriangle(t, normal[0], normal[1], normal[2]);
            for (int k = 0; k < 3; ++k) {
                const int w = cornerWedge[Size(t) * 3 + Size(k)];
                const int j = newIndex[Size(w)];
                m_triangles[Size(t)].index[Size(k)] = j;
                if (hasTexture) {
                    m_texVertices[Size(j)] = source.m_texVertices[Size(wedges[Size(w)].texVertex)];
                }
                // Corners are visited in triangle order, so the last use sets the normal.
                if (hasNormals && InRange(normal[k], source.m_normalCount)) {
                    m_normals[Size(j)] = source.m_normals[Size(normal[k])];
                }
            }
        }
        // One record more than there are triangles, so the one after the last triangle is carried
        // over too.
        const std::size_t records = Size(triangles) + 1;
        std::copy_n(m_triangles.begin(), records, m_texTriangles.begin());
        std::copy_n(m_triangles.begin(), records, m_normalTriangles.begin());
        m_vertexCount = count;
        m_texVertexCount = hasTexture ? count : 0;
        m_normalCount = hasNormals ? count : 0;
    } catch (const std::bad_alloc&) {
        origin.clear();
        Clear();
        return false;
    }
    return true;
}
