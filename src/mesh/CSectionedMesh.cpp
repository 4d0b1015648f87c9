/*
 * Holds a mesh whose triangles are sorted into one run per triangle group, each run with its own
 * run of vertices. BuildSections unifies a model, lays out the runs and records which model vertex
 * and triangle each element came from, so that selections can be mapped back. Corners are stored
 * relative to the first vertex of their section, while the overridden getters and setters add or
 * subtract that offset and callers see mesh-wide indices. While m_sectioned is set, edits that
 * would break the runs are refused; without it the class acts as a plain mesh.
 */
#include "mesh/CSectionedMesh.h"

#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"

#include <algorithm>

CSectionedMesh::CSectionedMesh() = default;

// The origin tables may keep old values, because they are read only while m_sectioned is set.
void CSectionedMesh::Clear() {
    CMesh::Clear();
    m_sectioned = false;
    m_sections.fill(MeshSection{});
}

// With the flag down, corners are taken as mesh-wide indices. BuildSections calls this after
// laying out m_sections and needs that layout to survive the copy.
bool CSectionedMesh::CopyFromMesh(const CMesh& source) {
    m_sectioned = false;
    return CopyFrom(source);
}

// The flag is copied as it stands, so an unsectioned source gives an unsectioned copy.
bool CSectionedMesh::CopyFromSectioned(const CSectionedMesh& source) {
    if (!CopyFrom(source)) {
        return false;
    }
    m_sections = source.m_sections;
    m_originVertex = source.m_originVertex;
    m_originTriangle = source.m_originTriangle;
    m_sectioned = source.m_sectioned;
    return true;
}

// Works in two steps: the layout is worked out from the unified copy alone, then that copy is
// taken over and its arrays are rewritten in section order. UnifyVertices keeps the triangle
// order, so a triangle number in the unified mesh is also its number in the model; only vertices
// need the origin table.
bool CSectionedMesh::BuildSections(const CMesh& model) {
    Clear();
    CMesh unified;
    std::vector<int> origin;
    if (!unified.UnifyVertices(model, origin)) {
        return false;
    }
    const int groups = unified.TriGroupCount();
    // Triangles by group, each group in ascending order; ungrouped ones are left out.
    std::vector<std::vector<int>> byGroup(Size(groups));
    for (int t = 0; t < unified.TriangleCount(); ++t) {
        const int group = unified.TriangleGroup(t);
        if (InRange(group, groups)) {
            byGroup[Size(group)].push_back(t);
        }
    }
    // Vertices by section, in the order the section's corners first use them. A unified vertex
    // is a wedge of one group, so it falls into one section only.
    std::vector<int> newIndex(Size(unified.VertexCount()), -1);
    std::vector<int> unifiedOf;
    int placedTriangles = 0;
    // Runs follow each other without gaps. Groups with 2, 0 and 3 triangles start at 0, 2 and 2;
    // if they use 4, 0 and 3 vertices, their vertex runs start at 0, 4 and 4.
    for (int g = 0; g < groups; ++g) {
        MeshSection& section = m_sections[Size(g)];
        section.firstTriangle = placedTriangles;
        section.triangleCount = static_cast<int>(byGroup[Size(g)].size());
        section.firstVertex = static_cast<int>(unifiedOf.size());
        placedTriangles += section.triangleCount;
        for (int t : byGroup[Size(g)]) {
            int corners[3];
            unified.GetTriangle(t, corners[0], corners[1], corners[2]);
            for (int corner : corners) {
                if (newIndex[Size(corner)] < 0) {
                    newIndex[Size(corner)] = static_cast<int>(unifiedOf.size());
                    unifiedOf.push_back(corner);
                }
            }
        }
        section.vertexCount = static_cast<int>(unifiedOf.size()) - section.firstVertex;
    }
    if (!CopyFromMesh(unified)) {
        Clear();
        return false;
    }
    // Everything is read from the unified mesh, because the slots of this one are overwritten in a
    // different order.
    for (int g = 0; g < groups; ++g) {
        const MeshSection& section = m_sections[Size(g)];
        for (int i = 0; i < section.triangleCount; ++i) {
            const int n = section.firstTriangle + i;
            const int u = byGroup[Size(g)][Size(i)];
            int corners[3];
            unified.GetTriangle(u, corners[0], corners[1], corners[2]);
            MeshTriangle& record = m_triangles[Size(n)];
            record.cornerCount = 3;
            for (int k = 0; k < 3; ++k) {
                // Made relative to the section: new vertex 6 in a section that starts at vertex 4
                // is stored as 2.
                record.index[Size(k)] = newIndex[Size(corners[k])] - section.firstVertex;
            }
            m_triangleGroup[Size(n)] = static_cast<std::uint8_t>(g);
            m_originTriangle[Size(n)] = u;
        }
    }
    // Slots past the placed triangles still hold groups from the copy when ungrouped triangles
    // were left out.
    std::fill(m_triangleGroup.begin() + placedTriangles, m_triangleGroup.end(),
              static_cast<std::uint8_t>(MESH_NONE));
    m_triangleCount = placedTriangles;
    // Unified corners share one index for position, texture vertex and normal, so the three lists
    // are equal. The copies stop at the last placed triangle, which is why the end markers are
    // written separately.
    std::copy_n(m_triangles.begin(), Size(placedTriangles), m_texTriangles.begin());
    std::copy_n(m_triangles.begin(), Size(placedTriangles), m_normalTriangles.begin());
    WriteEndMarkers();
    const int placedVertices = static_cast<int>(unifiedOf.size());
    for (int n = 0; n < placedVertices; ++n) {
        const std::size_t w = Size(unifiedOf[Size(n)]);
        m_vertices[Size(n)] = unified.Vertices()[w];
        if (unified.TexVertexCount() > 0) {
            m_texVertices[Size(n)] = unified.TexVertices()[w];
        }
        if (unified.NormalCount() > 0) {
            m_normals[Size(n)] = unified.Normals()[w];
        }
        SetVertexGroups(n, unified.VertexGroup1(static_cast<int>(w)),
                        unified.VertexGroup2(static_cast<int>(w)),
                        unified.VertexWeight2(static_cast<int>(w)));
        // Joins the two renumberings: placed vertex n is unified vertex w, which came from model
        // vertex origin[w].
        m_originVertex[Size(n)] = origin[w];
    }
    m_vertexCount = placedVertices;
    m_texVertexCount = unified.TexVertexCount() > 0 ? placedVertices : 0;
    m_normalCount = unified.NormalCount() > 0 ? placedVertices : 0;
    m_sectioned = true;
    return true;
}

// Empty unless the mesh is sectioned, whatever m_sections still holds.
std::span<const MeshSection> CSectionedMesh::Sections() const {
    return {m_sections.data(), m_sectioned ? Size(m_triGroupCount) : 0};
}

// The id lasts until the next Clear, which BuildSections also runs.
bool CSectionedMesh::SetSectionDisplayGroup(int section, int displayGroupId) {
    if (!m_sectioned || !InRange(section, m_triGroupCount)) {
        return false;
    }
    m_sections[Size(section)].displayGroupId = displayGroupId;
    return true;
}

int CSectionedMesh::SectionOfTriangle(int triangle) const {
    if (!m_sectioned || !InRange(triangle, m_triangleCount)) {
        return -1;
    }
    // The section is the last one starting at or before the triangle; empty sections share
    // their start with the next one and are passed over.
    auto end = m_sections.begin() + m_triGroupCount;
    // With starts 0, 2, 2 and counts 2, 0, 3, triangle 2 finds the end of the range, and one step
    // back gives section 2, not the empty section 1.
    auto after =
        std::upper_bound(m_sections.begin(), end, triangle, [](int t, const MeshSection& section) {
            return t < section.firstTriangle;
        });
    return static_cast<int>(after - m_sections.begin()) - 1;
}

int CSectionedMesh::OriginVertex(int vertex) const {
    if (!InRange(vertex, m_vertexCount)) {
        return -1;
    }
    return m_sectioned ? m_originVertex[Size(vertex)] : vertex;
}

int CSectionedMesh::OriginTriangle(int triangle) const {
    if (!InRange(triangle, m_triangleCount)) {
        return -1;
    }
    return m_sectioned ? m_originTriangle[Size(triangle)] : triangle;
}

// The two sets must be different, since out is cleared before in is read. Vertices split from one
// model vertex all map to it, so out can hold fewer than in.
void CSectionedMesh::MapVertexSelection(const CVertexSet& in, CVertexSet& out) const {
    out.Clear();
    for (int v = in.FindSet(0, 1); v >= 0 && v < m_vertexCount; v = in.FindSet(v + 1, 1)) {
        out.SetBits(OriginVertex(v), 1);
    }
}

void CSectionedMesh::MapTriangleSelection(const CTriangleSet& in, CTriangleSet& out,
                                          const CMesh& model) const {
    out.Clear();
    for (int t = in.FindSet(0, 1); t >= 0 && t < m_triangleCount; t = in.FindSet(t + 1, 1)) {
        const int origin = OriginTriangle(t);
        // The stored origins date from the build, and the model passed in may have fewer triangles
        // by now; origins past its end are dropped.
        if (!m_sectioned || InRange(origin, model.TriangleCount())) {
            out.SetBits(origin, 1);
        }
    }
}

// Calls the CMesh versions by qualified name, since the virtual getters lead back here. The
// outputs are left untouched on failure. A stored corner 2 in a section starting at vertex 4 reads
// as 6.
bool CSectionedMesh::ReadCorners(CornerKind kind, int triangle, int& a, int& b, int& c) const {
    int corners[3];
    bool read = false;
    switch (kind) {
    case CornerKind::Vertex:
        read = CMesh::GetTriangle(triangle, corners[0], corners[1], corners[2]);
        break;
    case CornerKind::TexVertex:
        read = CMesh::GetTexTriangle(triangle, corners[0], corners[1], corners[2]);
        break;
    case CornerKind::Normal:
        read = CMesh::GetNormalTriangle(triangle, corners[0], corners[1], corners[2]);
        break;
    }
    if (!read) {
        return false;
    }
    int offset = 0;
    if (!CornerOffset(triangle, offset)) {
        return false;
    }
    a = corners[0] + offset;
    b = corners[1] + offset;
    c = corners[2] + offset;
    return true;
}

// One offset serves all three corner kinds because they share the vertex numbering. It is 0 for an
// unsectioned mesh, and a triangle outside the mesh is an error only in a sectioned one.
bool CSectionedMesh::CornerOffset(int triangle, int& offset) const {
    offset = 0;
    if (!m_sectioned) {
        return true;
    }
    const int section = SectionOfTriangle(triangle);
    if (section < 0) {
        return false;
    }
    offset = m_sections[Size(section)].firstVertex;
    return true;
}

// The reverse of ReadCorners: mesh-wide corner 6 in a section starting at vertex 4 is stored as 2.
bool CSectionedMesh::WriteCorners(CornerKind kind, int triangle, int a, int b, int c) {
    int offset = 0;
    if (!CornerOffset(triangle, offset)) {
        return false;
    }
    switch (kind) {
    case CornerKind::Vertex:
        return CMesh::SetTriangle(triangle, a - offset, b - offset, c - offset);
    case CornerKind::TexVertex:
        return CMesh::SetTexTriangle(triangle, a - offset, b - offset, c - offset);
    case CornerKind::Normal:
        return CMesh::SetNormalTriangle(triangle, a - offset, b - offset, c - offset);
    }
    return false;
}

bool CSectionedMesh::GetNormalTriangle(int triangle, int& a, int& b, int& c) const {
    return ReadCorners(CornerKind::Normal, triangle, a, b, c);
}

bool CSectionedMesh::GetTexTriangle(int triangle, int& a, int& b, int& c) const {
    return ReadCorners(CornerKind::TexVertex, triangle, a, b, c);
}

bool CSectionedMesh::GetTriangle(int triangle, int& a, int& b, int& c) const {
    return ReadCorners(CornerKind::Vertex, triangle, a, b, c);
}

bool CSectionedMesh::SetNormalTriangle(int triangle, int a, int b, int c) {
    return WriteCorners(CornerKind::Normal, triangle, a, b, c);
}

bool CSectionedMesh::SetTexTriangle(int triangle, int a, int b, int c) {
    return WriteCorners(CornerKind::TexVertex, triangle, a, b, c);
}

bool CSectionedMesh::SetTriangle(int triangle, int a, int b, int c) {
    return WriteCorners(CornerKind::Vertex, triangle, a, b, c);
}

bool CSectionedMesh::RemoveElements(CornerKind kind, const std::vector<bool>& removed) {
    // Removing an element would shift the vertex runs of the sections under their triangles.
    return !m_sectioned && CMesh::RemoveElements(kind, removed);
}

// Needs one flag per triangle. Vertex runs stay where they are, so the stored relative corners
// remain valid; only the triangle runs and origins are adjusted.
void CSectionedMesh::RemoveTriangles(const std::vector<bool>& removed) {
    if (m_sectioned) {
        // Entry t counts the removed triangles before t. Flags 0, 1, 0, 0, 1 give 0, 0, 1, 1, 1,
        // 2, so a section starting at 2 with 3 triangles moves to 1 and keeps 2. The extra last
        // entry serves runs that end at the triangle count.
        std::vector<int> removedBefore(Size(m_triangleCount) + 1, 0);
        for (int t = 0; t < m_triangleCount; ++t) {
            removedBefore[Size(t) + 1] = removedBefore[Size(t)] + (removed[Size(t)] ? 1 : 0);
        }
        for (int s = 0; s < m_triGroupCount; ++s) {
            MeshSection& section = m_sections[Size(s)];
            const int first = std::clamp(section.firstTriangle, 0, m_triangleCount);
            const int end = std::clamp(first + section.triangleCount, first, m_triangleCount);
            section.firstTriangle = first - removedBefore[Size(first)];
            section.triangleCount -= removedBefore[Size(end)] - removedBefore[Size(first)];
        }
        int kept = 0;
        for (int t = 0; t < m_triangleCount; ++t) {
            if (!removed[Size(t)]) {
                // Compacting in place works because kept never passes t.
                m_originTriangle[Size(kept++)] = m_originTriangle[Size(t)];
            }
        }
    }
    // Comes last, as the steps above need the triangle count from before the removal.
    CMesh::RemoveTriangles(removed);
}

void CSectionedMesh::DeleteAllTriGroups() {
    CMesh::DeleteAllTriGroups();
    if (m_sectioned) {
        // Only the runs are emptied; the display group ids and the sectioned state stay.
        for (MeshSection& section : m_sections) {
            section.firstVertex = 0;
            section.vertexCount = 0;
            section.firstTriangle = 0;
            section.triangleCount = 0;
        }
    }
}

// A sectioned mesh refuses before the base method is reached, so the user is not prompted for an
// edit that cannot happen.
bool CSectionedMesh::DeleteTriGroup(CPrompter& prompter, int group, const char* defaultName) {
    return !m_sectioned && CMesh::DeleteTriGroup(prompter, group, defaultName);
}

// Moving one triangle to another group would leave it inside the run of its old section.
bool CSectionedMesh::SetTriangleGroup(int triangle, int group) {
    return !m_sectioned && CMesh::SetTriangleGroup(triangle, group);
}

void CSectionedMesh::AddToTriGroup(int group, const CTriangleSet& triangles) {
    if (!m_sectioned) {
        CMesh::AddToTriGroup(group, triangles);
    }
}

bool CSectionedMesh::EmptyTriGroup(CPrompter& prompter, int group, bool toNone) {
    return !m_sectioned && CMesh::EmptyTriGroup(prompter, group, toNone);
}

bool CSectionedMesh::AssignDefaultTriGroup(CPrompter& prompter, const char* name) {
    return !m_sectioned && CMesh::AssignDefaultTriGroup(prompter, name);
}

void CSectionedMesh::EnsureDefaults() {
    if (!m_sectioned) {
        CMesh::EnsureDefaults();
    }
}

// Reduction welds and collapses vertices and then drops the unused ones, which fixed vertex runs
// do not allow; RemoveElements refuses that last step as well.
bool CSectionedMesh::ReduceToTriangles(int target) {
    return !m_sectioned && CMesh::ReduceToTriangles(target);
}
