#include "mesh/CMesh.h"

#include "mesh/CCollapseTables.h"
#include "mesh/CPositionGrid.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

namespace {

// The corners of one triangle before a replayed record touched it, so that a record that would
// take the mesh below its target can be taken back.
struct TouchedTriangle {
    int triangle;
    std::array<int, 3> corners;
    std::array<int, 3> texCorners;
    bool wasDegenerate;
};

bool HasEqualCorners(const std::array<int, 3>& c) {
    return c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
}

// Replays the collapse records of a mesh one at a time, counting the triangles each makes
// degenerate.
class RecordReplay {
public:
    explicit RecordReplay(CMesh& mesh) : m_mesh(mesh) {}

    // Applies record r and returns how many triangles it turned degenerate. A word naming no
    // triangle or corner is passed over, as is a corner that no longer holds "from".
    int Apply(const CLodRecordList& records, int r) {
        m_touched.clear();
        const int from = records.From(r);
        const int to = records.To(r);
        for (int i = 0; i < records.RemovedCount(r); ++i) {
            TouchedTriangle* touched = Touch(records.RemovedTriangle(r, i));
            if (touched != nullptr) {
                MoveCorner(*touched, from, to);
            }
        }
        for (int i = 0; i < records.TexChangeCount(r); ++i) {
            const LodTexChange change = records.TexChange(r, i);
            TouchedTriangle* touched =
                change.corner >= 0 && change.corner < 3 ? Touch(change.triangle) : nullptr;
            if (touched == nullptr) {
                continue;
            }
            int c[3], tex[3];
            m_mesh.GetTriangle(change.triangle, c[0], c[1], c[2]);
            m_mesh.GetTexTriangle(change.triangle, tex[0], tex[1], tex[2]);
            c[change.corner] = to;
            // A full texture table keeps the corner's old texture vertex.
            const int texVertex = m_mesh.FindOrAddTexVertex(change.newU, change.newV);
            if (texVertex >= 0) {
                tex[change.corner] = texVertex;
            }
            m_mesh.SetTriangle(change.triangle, c[0], c[1], c[2]);
            m_mesh.SetTexTriangle(change.triangle, tex[0], tex[1], tex[2]);
        }
        int degenerate = 0;
        for (const TouchedTriangle& touched : m_touched) {
            std::array<int, 3> c;
            m_mesh.GetTriangle(touched.triangle, c[0], c[1], c[2]);
            if (!touched.wasDegenerate && HasEqualCorners(c)) {
                ++degenerate;
            }
        }
        return degenerate;
    }

    // Puts back the corners the last Apply changed.
    void Undo() {
        for (const TouchedTriangle& t : m_touched) {
            m_mesh.SetTriangle(t.triangle, t.corners[0], t.corners[1], t.corners[2]);
            m_mesh.SetTexTriangle(t.triangle, t.texCorners[0], t.texCorners[1], t.texCorners[2]);
        }
    }

private:
    // The saved state of a triangle the record touches; null for an index that is no triangle.
    TouchedTriangle* Touch(int triangle) {
        for (TouchedTriangle& t : m_touched) {
            if (t.triangle == triangle) {
                return &t;
            }
        }
        TouchedTriangle t{triangle, {}, {}, false};
        if (!m_mesh.GetTriangle(triangle, t.corners[0], t.corners[1], t.corners[2]) ||
            !m_mesh.GetTexTriangle(triangle, t.texCorners[0], t.texCorners[1], t.texCorners[2])) {
            return nullptr;
        }
        t.wasDegenerate = HasEqualCorners(t.corners);
        m_touched.push_back(t);
        return &m_touched.back();
    }

    void MoveCorner(const TouchedTriangle& touched, int from, int to) {
        std::array<int, 3> c;
        m_mesh.GetTriangle(touched.triangle, c[0], c[1], c[2]);
        auto corner = std::find(c.begin(), c.end(), from);
        if (corner != c.end()) {
            *corner = to;
            m_mesh.SetTriangle(touched.triangle, c[0], c[1], c[2]);
        }
    }

    CMesh& m_mesh;
    std::vector<TouchedTriangle> m_touched;
};

} // namespace

std::vector<C3dVector> CMesh::FaceNormals() const {
    std::vector<C3dVector> normals(Size(m_triangleCount));
    for (int t = 0; t < m_triangleCount; ++t) {
        FaceNormal(t, normals[Size(t)]);
    }
    return normals;
}

bool CMesh::WeldCoincidentVertices() {
    // Each vertex s is paired once, with the lowest earlier vertex at its place in its groups;
    // the coincident pairs come in ascending order of r, so the first found is the lowest.
    std::vector<int> partner(Size(m_vertexCount), -1);
    std::vector<std::pair<int, int>> pairs;
    for (const auto& [r, s] : CPositionGrid(Vertices()).CoincidentPairs()) {
        if (partner[Size(s)] < 0 && m_vertexGroup1[Size(r)] == m_vertexGroup1[Size(s)] &&
            m_vertexGroup2[Size(r)] == m_vertexGroup2[Size(s)]) {
            partner[Size(s)] = r;
            pairs.emplace_back(r, s);
        }
    }
    if (pairs.empty()) {
        return false;
    }
    // A triangle gains a corner s only when a later pair welds onto s, after s itself was
    // welded, so the triangles that held s at the start are all that each pair must visit.
    std::vector<std::vector<int>> trianglesOf(Size(m_vertexCount));
    for (int t = 0; t < m_triangleCount; ++t) {
        std::array<int, 3> c;
        if (!GetTriangle(t, c[0], c[1], c[2])) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            if (InRange(c[Size(k)], m_vertexCount) &&
                std::find(c.begin(), c.begin() + k, c[Size(k)]) == c.begin() + k) {
                trianglesOf[Size(c[Size(k)])].push_back(t);
            }
        }
    }
    bool changed = false;
    for (const auto& [r, s] : pairs) {
        for (int t : trianglesOf[Size(s)]) {
            std::array<int, 3> c;
            GetTriangle(t, c[0], c[1], c[2]);
            auto corner = std::find(c.begin(), c.end(), s);
            if (corner != c.end()) {
                *corner = r;
                SetTriangle(t, c[0], c[1], c[2]);
                changed = true;
            }
        }
    }
    if (changed) {
        m_lodRecords.Clear();
    }
    return changed;
}

bool CMesh::DeleteDegenerateTriangles() {
    std::vector<bool> removed(Size(m_triangleCount));
    bool any = false;
    for (int t = 0; t < m_triangleCount; ++t) {
        removed[Size(t)] = IsDegenerate(t);
        any = any || removed[Size(t)];
    }
    // One compaction gives what deleting them one by one from the lowest would give.
    if (any) {
        RemoveTriangles(removed);
    }
    return any;
}

bool CMesh::CleanMesh() {
    WeldCoincidentVertices();
    DeleteDegenerateTriangles();
    return RemoveUnusedElements();
}

bool CMesh::ComputeCollapseRecords(int target) {
    m_lodRecords.Clear();
    if (target < m_triangleCount) {
        CleanMesh();
    }
    m_lodRecords.SetBaseVertexCount(m_vertexCount);
    if (target >= m_triangleCount) {
        return true;
    }
    // The records are gathered aside: the final clean deletes the triangles the collapses made
    // degenerate, which would discard a list held by the mesh.
    CLodRecordList records;
    records.SetBaseVertexCount(m_vertexCount);
    bool computed = false;
    {
        CCollapseTables tables(*this);
        computed = tables.Build() && tables.Run(target, records);
    }
    CleanMesh();
    if (!computed) {
        m_lodRecords.Clear();
        return false;
    }
    m_lodRecords = std::move(records);
    return true;
}

bool CMesh::EnsureLodRecords() {
    if (m_lodRecords.RecordCount() > 0) {
        return true;
    }
    CleanMesh();
    std::unique_ptr<CMesh> copy(new (std::nothrow) CMesh);
    if (!copy || !copy->CopyFrom(*this) || !copy->ComputeCollapseRecords(0)) {
        return false;
    }
    m_lodRecords = std::move(copy->m_lodRecords);
    return true;
}

bool CMesh::ReduceToTriangles(int target) {
    if (!EnsureLodRecords()) {
        return false;
    }
    if (m_lodRecords.RecordCount() == 0) {
        return true;
    }
    int remaining = 0;
    for (int t = 0; t < m_triangleCount; ++t) {
        remaining += IsDegenerate(t) ? 0 : 1;
    }
    bool replayed = true;
    try {
        RecordReplay replay(*this);
        for (int r = m_lodRecords.FirstRecord(); r >= 0 && remaining > target;
             r = m_lodRecords.NextRecord(r)) {
            const int degenerate = replay.Apply(m_lodRecords, r);
            if (remaining - degenerate < target) {
                replay.Undo();
                break;
            }
            remaining -= degenerate;
        }
    } catch (const std::bad_alloc&) {
        replayed = false;
    }
    DeleteDegenerateTriangles();
    RemoveUnusedElements();
    m_lodRecords.Clear();
    return replayed;
}
