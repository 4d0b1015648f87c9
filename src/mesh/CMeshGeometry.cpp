/*
 * Derives geometry from the mesh's triangles and vertices: normals, bounding boxes and nearest
 * elements, and also moves the vertices. Face normals of single triangles feed both the stored
 * normal array and the normal worked out on request for one vertex, which walks the triangles with
 * a resumable search. The stored normals are a snapshot: moving vertices here leaves them as they
 * were until they are computed again.
 */
#include "mesh/CMesh.h"

#include "kit/C3dMatrix.h"
#include "mesh/CPositionGrid.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// Boxes start inverted at this bound, so the first point within it replaces both corners. With no
// points, min stays above max.
constexpr float BOX_START = 1000000.0f;

void Extend(C3dVector& min, C3dVector& max, const C3dVector& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

} // namespace

// Compares corner indices, not positions. A triangle that can't be read also gives false, so
// callers still have to check their own read.
bool CMesh::IsDegenerate(int triangle) const {
    int a, b, c;
    return GetTriangle(triangle, a, b, c) && (a == b || b == c || a == c);
}

// Corner order decides which side the normal points to. Unit length makes a large face count no
// more than a small one when normals are summed.
bool CMesh::FaceNormal(int triangle, C3dVector& out) const {
    C3dVector p0, p1, p2;
    if (!GetTriangleCorners(triangle, p0, p1, p2)) {
        return false;
    }
    out = (p1 - p0).Cross(p2 - p0).Normalized();
    return true;
}

bool CMesh::ComputeNormals(bool smooth) {
    const std::size_t records = Size(m_triangleCount) + 1;
    try {
        if (!m_fixedCapacity && m_normals.size() != Size(m_vertexCount)) {
            std::vector<C3dVector>(Size(m_vertexCount)).swap(m_normals);
        } else if (m_normals.size() < Size(m_vertexCount)) {
            m_normals.resize(Size(m_vertexCount));
        }
        if (m_normalTriangles.size() < records) {
            m_normalTriangles.resize(records);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_normalCount = m_vertexCount;
    // Normal i belongs to vertex i; the stored records are copied as they are, so a derived
    // copy's section-relative corners stay consistent.
    std::copy_n(m_triangles.begin(), std::min(records, m_triangles.size()),
                m_normalTriangles.begin());
    std::fill_n(m_normals.begin(), m_vertexCount, C3dVector{});
    for (int t = 0; t < m_triangleCount; ++t) {
        int corners[3];
        C3dVector normal;
        if (!IsDegenerate(t) && FaceNormal(t, normal) &&
            GetTriangle(t, corners[0], corners[1], corners[2])) {
            for (int corner : corners) {
                m_normals[Size(corner)] += normal;
            }
        }
    }
    if (smooth) {
        // Each vertex takes the sum of every coincident vertex's own sum, itself counted once,
        // so coincident vertices end with one direction. Summing in ascending index order gives
        // the same floats as the pairwise loop would.
        const std::vector<C3dVector> sums(m_normals.begin(), m_normals.begin() + m_vertexCount);
        const CPositionGrid grid(Vertices());
        std::vector<int> near;
        for (int j = 0; j < m_vertexCount; ++j) {
            grid.FindCoincident(m_vertices[Size(j)], near);
            C3dVector total;
            for (int k : near) {
                // Reads the copy because m_normals is overwritten during this loop. With sums
                // (1,0,0) and (0,1,0) at one position, both vertices get (1,1,0); the updated
                // array would give the second (1,2,0).
                total += sums[Size(k)];
            }
            m_normals[Size(j)] = total;
        }
    }
    for (int i = 0; i < m_normalCount; ++i) {
        m_normals[Size(i)].Normalize();
    }
    return true;
}

// Start with after at -1; a hit stores its triangle there and the next call resumes one past it,
// so 4 continues at 5. When nothing more is found, after goes back to -1.
bool CMesh::FindTriangleNear(int vertex, int& after, bool byPosition) const {
    const bool firstIsTriangle = m_triangleCount == 0 || m_triangles[0].cornerCount == 3;
    C3dVector position;
    if (!firstIsTriangle || !GetVertex(vertex, position)) {
        after = -1;
        return false;
    }
    for (int t = std::max(after + 1, 0); t < m_triangleCount; ++t) {
        int corners[3];
        if (!GetTriangle(t, corners[0], corners[1], corners[2])) {
            continue;
        }
        for (int corner : corners) {
            C3dVector p;
            if (byPosition ? GetVertex(corner, p) && IsCoincident(p, position) : corner == vertex) {
                after = t;
                return true;
            }
        }
    }
    after = -1;
    return false;
}

bool CMesh::VertexNormalAt(int vertex, C3dVector& out) const {
    out = {};
    C3dVector sum;
    int found = 0;
    for (int t = -1; FindTriangleNear(vertex, t, true);) {
        C3dVector normal;
        if (!IsDegenerate(t) && FaceNormal(t, normal)) {
            sum += normal;
            ++found;
        }
    }
    if (found == 0) {
        return false;
    }
    // The mean isn't normalized again: face normals (1,0,0) and (0,1,0) give (0.5,0.5,0), about
    // 0.707 long.
    out = sum * (1.0f / static_cast<float>(found));
    return true;
}

void CMesh::BoundingBox(C3dVector& min, C3dVector& max) const {
    min = {BOX_START, BOX_START, BOX_START};
    max = {-BOX_START, -BOX_START, -BOX_START};
    for (const C3dVector& p : Vertices()) {
        Extend(min, max, p);
    }
}

// MESH_NONE asks for the whole mesh. A valid group without members still returns true, with the
// box left inverted.
bool CMesh::GroupBoundingBox(int group, C3dVector& min, C3dVector& max) const {
    if (group == MESH_NONE) {
        BoundingBox(min, max);
        return true;
    }
    if (!InRange(group, m_vertexGroupCount)) {
        return false;
    }
    min = {BOX_START, BOX_START, BOX_START};
    max = {-BOX_START, -BOX_START, -BOX_START};
    for (int v = 0; v < m_vertexCount; ++v) {
        if (IsInVertexGroup(v, group)) {
            Extend(min, max, m_vertices[Size(v)]);
        }
    }
    return true;
}

void CMesh::TransformVertices(const C3dMatrix& matrix) {
    for (C3dVector& p : Vertices()) {
        p = matrix.Transform(p);
    }
}

void CMesh::TranslateVertices(const C3dVector& offset) {
    for (C3dVector& p : Vertices()) {
        p = offset + p;
    }
}

int CMesh::NearestVertex(const C3dVector& point) const {
    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (int v = 0; v < m_vertexCount; ++v) {
        float distance = (m_vertices[Size(v)] - point).Length();
        if (distance < best) {
            best = distance;
            nearest = v;
        }
    }
    // The infinite start makes an empty mesh fail this test too. Ties keep the lowest index.
    return best < MESH_COINCIDENT_DISTANCE ? nearest : -1;
}

// Measures to the centroid, not the surface: corners (0,0,0), (3,0,0) and (0,3,0) are found only
// near (1,1,0).
int CMesh::NearestTriangle(const C3dVector& point) const {
    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (int t = 0; t < m_triangleCount; ++t) {
        C3dVector a, b, c;
        if (!GetTriangleCorners(t, a, b, c)) {
            continue;
        }
        float distance = ((a + b + c) * (1.0f / 3.0f) - point).Length();
        if (distance < best) {
            best = distance;
            nearest = t;
        }
    }
    return best < MESH_COINCIDENT_DISTANCE ? nearest : -1;
}
