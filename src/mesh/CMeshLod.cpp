#include "mesh/CMesh.h"

#include "mesh/CCollapseTables.h"
#include "mesh/CLodReplay.h"
#include "mesh/CPositionGrid.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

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
        CLodReplay replay(*this);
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
