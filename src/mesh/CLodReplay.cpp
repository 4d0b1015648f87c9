/*
 * Applies a collapse record to the mesh's triangles and can take back the latest one. Apply first
 * has Touch save each triangle's corners, then changes them in the mesh, and finally compares the
 * result with the saved state to count new degenerates. Undo writes the same saved corners back,
 * so it reaches no further than the last Apply. The coordinate table stays right only while
 * nothing else adds, removes or renumbers the mesh's texture vertices.
 */
#include "mesh/CLodReplay.h"

#include "mesh/CLodRecordList.h"
#include "mesh/CMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <utility>

namespace {

bool HasEqualCorners(const std::array<int, 3>& c) {
    return c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
}

} // namespace

CLodReplay::CLodReplay(CMesh& mesh) : m_mesh(mesh) {
    std::span<const MeshTexVertex> texVertices = std::as_const(mesh).TexVertices();
    m_texVertexAt.reserve(texVertices.size());
    for (std::size_t i = 0; i < texVertices.size(); ++i) {
        // A coordinate that is not a number equals nothing, as the search by value has it.
        if (!std::isnan(texVertices[i].u) && !std::isnan(texVertices[i].v)) {
            // emplace keeps an existing entry, so the lowest index wins among equal coordinates.
            m_texVertexAt.emplace(Key(texVertices[i].u, texVertices[i].v), static_cast<int>(i));
        }
    }
}

std::uint64_t CLodReplay::Key(float u, float v) {
    // +0 for -0: the two compare equal.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f == 0.0f ? 0.0f : f); };
    return (static_cast<std::uint64_t>(bits(u)) << 32) | bits(v);
}

int CLodReplay::TexVertexAt(float u, float v) {
    const std::uint64_t key = Key(u, v);
    auto found = m_texVertexAt.find(key);
    if (found != m_texVertexAt.end()) {
        return found->second;
    }
    // The table holds every texture vertex, so a coordinate pair it lacks is new to the mesh.
    const int added = m_mesh.AddTexVertex({u, v, 0.0f});
    // A failed add is not stored, so -1 never enters the table as an index.
    if (added >= 0) {
        m_texVertexAt.emplace(key, added);
    }
    return added;
}

// Saves a triangle once per record, before its first change; later calls return the same entry, so
// Undo gets the original corners. The pointer is good only until the next Touch, which may move
// the vector.
CLodReplay::Touched* CLodReplay::Touch(int triangle) {
    for (Touched& t : m_touched) {
        if (t.triangle == triangle) {
            return &t;
        }
    }
    Touched t{triangle, {}, {}, false};
    if (!m_mesh.GetTriangle(triangle, t.corners[0], t.corners[1], t.corners[2]) ||
        !m_mesh.GetTexTriangle(triangle, t.texCorners[0], t.texCorners[1], t.texCorners[2])) {
        return nullptr;
    }
    t.wasDegenerate = HasEqualCorners(t.corners);
    m_touched.push_back(t);
    return &m_touched.back();
}

void CLodReplay::MoveCorner(const Touched& touched, int from, int to) {
    std::array<int, 3> c;
    // Reads the corners from the mesh, not the saved copy, so a triangle listed twice is not moved
    // again.
    m_mesh.GetTriangle(touched.triangle, c[0], c[1], c[2]);
    auto corner = std::find(c.begin(), c.end(), from);
    if (corner != c.end()) {
        *corner = to;
        m_mesh.SetTriangle(touched.triangle, c[0], c[1], c[2]);
    }
}

int CLodReplay::Apply(const CLodRecordList& records, int r) {
    // Emptied before the vertex check, so Undo after a rejected record changes nothing.
    m_touched.clear();
    const int from = records.From(r);
    const int to = records.To(r);
    const int vertices = m_mesh.VertexCount();
    if (from < 0 || to < 0 || from >= vertices || to >= vertices) {
        return 0;
    }
    for (int i = 0; i < records.RemovedCount(r); ++i) {
        Touched* touched = Touch(records.RemovedTriangle(r, i));
        if (touched != nullptr) {
            MoveCorner(*touched, from, to);
        }
    }
    for (int i = 0; i < records.TexChangeCount(r); ++i) {
        const LodTexChange change = records.TexChange(r, i);
        if (change.corner < 0 || change.corner >= 3 || Touch(change.triangle) == nullptr) {
            continue;
        }
        int c[3], tex[3];
        m_mesh.GetTriangle(change.triangle, c[0], c[1], c[2]);
        m_mesh.GetTexTriangle(change.triangle, tex[0], tex[1], tex[2]);
        c[change.corner] = to;
        const int texVertex = TexVertexAt(change.newU, change.newV);
        if (texVertex >= 0) {
            tex[change.corner] = texVertex;
        }
        m_mesh.SetTriangle(change.triangle, c[0], c[1], c[2]);
        m_mesh.SetTexTriangle(change.triangle, tex[0], tex[1], tex[2]);
    }
    // Counted after both passes, once per triangle, as both may change the same one. Collapsing 7
    // into 4 turns (4, 7, 9) into (4, 4, 9), which counts unless it already had equal corners.
    int degenerate = 0;
    for (const Touched& touched : m_touched) {
        std::array<int, 3> c;
        m_mesh.GetTriangle(touched.triangle, c[0], c[1], c[2]);
        if (!touched.wasDegenerate && HasEqualCorners(c)) {
            ++degenerate;
        }
    }
    return degenerate;
}

void CLodReplay::Undo() {
    for (const Touched& t : m_touched) {
        m_mesh.SetTriangle(t.triangle, t.corners[0], t.corners[1], t.corners[2]);
        m_mesh.SetTexTriangle(t.triangle, t.texCorners[0], t.texCorners[1], t.texCorners[2]);
    }
}
