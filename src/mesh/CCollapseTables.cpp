#include "mesh/CCollapseTables.h"

#include "mesh/CLodRecordList.h"
#include "mesh/CMesh.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>

namespace {

// Directions at or above this cost are never taken.
constexpr double NO_COLLAPSE_COST = 1000000.0;
// A collapse across a texture seam or away from a skin border costs this many times more.
constexpr double BORDER_FACTOR = 3.0;
// A group keeps at least this many of its vertices.
constexpr int GROUP_KEEPS = 8;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

} // namespace

CCollapseTables::CCollapseTables(CMesh& mesh) : m_mesh(mesh) {
    // One draw from the C library's generator seeds the tie-break, so a program that seeds rand()
    // from the time breaks ties differently on every run and a test's srand repeats a run.
    m_random =
        (static_cast<std::uint64_t>(std::rand()) << 32) ^ static_cast<std::uint64_t>(std::rand());
}

bool CCollapseTables::Build() {
    const int vertices = m_mesh.VertexCount();
    const int triangles = m_mesh.TriangleCount();
    try {
        m_corners.assign(At(triangles), {-1, -1, -1});
        m_texCorners.assign(At(triangles), {-1, -1, -1});
        m_material.assign(At(triangles), MESH_NONE);
        const std::vector<C3dVector> normals = std::as_const(m_mesh).FaceNormals();
        m_faces.assign(At(triangles), Face{});
        m_triangleEdges.assign(At(triangles), {-1, -1, -1});
        m_triangleMark.assign(At(triangles), 0);
        m_vertexUses.assign(At(vertices), {});
        std::size_t tableSize = 64;
        while (tableSize < At(triangles) * 3 * 2) {
            tableSize *= 2;
        }
        m_edgeTable.assign(tableSize, EdgeEntry{});
        m_groups.assign(At(vertices), {MESH_NONE, MESH_NONE});
        m_latestInto.assign(At(vertices), -1);
        m_seam.assign(At(vertices), -1);
        m_border.assign(At(vertices), -1);
        m_edges.clear();
        m_edges.reserve(At(triangles) * 3 / 2 + 16);

        std::array<int, 256> members{};
        for (int v = 0; v < vertices; ++v) {
            const int first = m_mesh.VertexGroup1(v);
            const int second = m_mesh.VertexGroup2(v);
            m_groups[At(v)] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
            if (first != MESH_NONE) {
                ++members[At(first)];
            }
            if (second != MESH_NONE && second != first) {
                ++members[At(second)];
            }
        }
        for (std::size_t g = 0; g < members.size(); ++g) {
            m_budgets[g] = static_cast<std::uint16_t>(std::max(members[g] - GROUP_KEEPS, 0));
        }

        for (int t = 0; t < triangles; ++t) {
            std::array<int, 3> c;
            // A triangle whose corners name no vertex takes no part: it stays as it is.
            if (!m_mesh.GetTriangle(t, c[0], c[1], c[2]) ||
                std::any_of(c.begin(), c.end(), [&](int v) { return v < 0 || v >= vertices; })) {
                continue;
            }
            m_corners[At(t)] = c;
            m_faces[At(t)] = {normals[At(t)], IsDegenerate(t)};
            std::array<int, 3>& tex = m_texCorners[At(t)];
            m_mesh.GetTexTriangle(t, tex[0], tex[1], tex[2]);
            m_material[At(t)] = m_mesh.TriGroupMaterial(m_mesh.TriangleGroup(t));
            for (int k = 0; k < 3; ++k) {
                // A vertex lists a triangle once, by its first corner there.
                if (std::find(c.begin(), c.begin() + k, c[At(k)]) == c.begin() + k) {
                    m_vertexUses[At(c[At(k)])].push_back({t, k});
                }
            }
            for (int k = 0; k < 3; ++k) {
                const int a = c[At(k)];
                const int b = c[At((k + 1) % 3)];
                if (a != b) {
                    int edge = m_edgeTable[EdgeEntryIndex(a, b)].edge;
                    if (edge < 0) {
                        edge = AddEdge(a, b);
                    }
                    Edge& e = m_edges[At(edge)];
                    if (e.useCount < MAX_EDGE_USES) {
                        e.uses[At(e.useCount++)] = t;
                    }
                    m_triangleEdges[At(t)][At(k)] = edge;
                }
            }
        }
        ListVertexEdges(vertices);
        const int edges = static_cast<int>(m_edges.size());
        if (!m_queue.Reset(Slot(edges, 0))) {
            return false;
        }
        m_waiting.assign(At(Slot(edges, 0)), false);
        m_waitingCount = 0;
        for (int edge = 0; edge < edges; ++edge) {
            RecomputeCosts(edge);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CCollapseTables::Run(int target, CLodRecordList& records) {
    try {
        int removed = 0;
        const int triangles = m_mesh.TriangleCount();
        while (target < triangles - removed) {
            std::optional<Collapse> collapse = PickCheapestCollapse();
            if (!collapse) {
                break;
            }
            if (!CollapseVertex(collapse->from, collapse->to)) {
                return false;
            }
            removed += m_edges[At(collapse->edge)].useCount;
            if (!RecordCollapse(*collapse, records)) {
                return false;
            }
            UpdateAfterCollapse(*collapse);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

namespace {

// Vertex indices stay below MESH_MAX_ELEMENTS, so both ends fit in one word.
static_assert(MESH_MAX_ELEMENTS <= 1 << 15);

std::int32_t EdgeKey(int a, int b) {
    return (std::min(a, b) << 16) | std::max(a, b);
}

} // namespace

std::size_t CCollapseTables::EdgeEntryIndex(int a, int b) const {
    const std::int32_t key = EdgeKey(a, b);
    const std::size_t mask = m_edgeTable.size() - 1;
    std::size_t at =
        static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) &
        mask;
    // The table has room for twice the most edges the triangles can make, so a free entry
    // always ends the probe.
    while (m_edgeTable[at].key != key && m_edgeTable[at].key >= 0) {
        at = (at + 1) & mask;
    }
    return at;
}

int CCollapseTables::AddEdge(int a, int b) {
    const int edge = static_cast<int>(m_edges.size());
    Edge e;
    e.a = a;
    e.b = b;
    m_edges.push_back(e);
    m_edgeTable[EdgeEntryIndex(a, b)] = {EdgeKey(a, b), edge};
    return edge;
}

void CCollapseTables::ListVertexEdges(int vertices) {
    m_vertexEdgeStart.assign(At(vertices) + 1, 0);
    for (const Edge& e : m_edges) {
        ++m_vertexEdgeStart[At(e.a) + 1];
        ++m_vertexEdgeStart[At(e.b) + 1];
    }
    for (int v = 0; v < vertices; ++v) {
        m_vertexEdgeStart[At(v) + 1] += m_vertexEdgeStart[At(v)];
    }
    m_vertexEdges.assign(m_edges.size() * 2, -1);
    std::vector<int> filled(m_vertexEdgeStart.begin(), m_vertexEdgeStart.end() - 1);
    for (int edge = 0; edge < static_cast<int>(m_edges.size()); ++edge) {
        for (int end : {m_edges[At(edge)].a, m_edges[At(edge)].b}) {
            m_vertexEdges[At(filled[At(end)]++)] = edge;
        }
    }
}

int CCollapseTables::FindEdge(int a, int b) const {
    const int vertices = static_cast<int>(m_vertexUses.size());
    if (a < 0 || b < 0 || a >= vertices || b >= vertices || a == b) {
        return -1;
    }
    return m_edgeTable[EdgeEntryIndex(a, b)].edge;
}

CCollapseTables::Collapse CCollapseTables::Orient(int edge, int direction) const {
    const Edge& e = m_edges[At(edge)];
    return direction == A_INTO_B ? Collapse{e.a, e.b, edge} : Collapse{e.b, e.a, edge};
}

bool CCollapseTables::IsDegenerate(int triangle) const {
    const std::array<int, 3>& c = m_corners[At(triangle)];
    return c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
}

void CCollapseTables::UpdateFaceNormal(int triangle) {
    const std::array<int, 3>& c = m_corners[At(triangle)];
    if (c[0] < 0) {
        return;
    }
    std::span<const C3dVector> p = std::as_const(m_mesh).Vertices();
    m_faces[At(triangle)] = {
        (p[At(c[1])] - p[At(c[0])]).Cross(p[At(c[2])] - p[At(c[0])]).Normalized(),
        IsDegenerate(triangle)};
}

double CCollapseTables::CollapseCost(int edge, int direction) const {
    const Edge& e = m_edges[At(edge)];
    const Collapse collapse = Orient(edge, direction);
    std::span<const C3dVector> p = std::as_const(m_mesh).Vertices();
    const double length = (p[At(collapse.to)] - p[At(collapse.from)]).Length();
    // Pointers, not copies: the loops below are the hottest of the reduction.
    std::array<const C3dVector*, MAX_EDGE_USES> edgeNormals;
    int edgeFaces = 0;
    for (int i = 0; i < e.useCount; ++i) {
        const Face& g = m_faces[At(e.uses[At(i)])];
        if (!g.degenerate) {
            edgeNormals[At(edgeFaces++)] = &g.normal;
        }
    }
    double curvature = 0.0;
    for (const Use& use : m_vertexUses[At(collapse.from)]) {
        const Face& f = m_faces[At(use.triangle)];
        if (f.degenerate) {
            continue;
        }
        // (1 - d) / 2 falls as d rises, so its smallest value is the one of the largest dot
        // product.
        double nearest = 1.0;
        if (edgeFaces > 0) {
            float largest = f.normal.Dot(*edgeNormals[0]);
            for (int i = 1; i < edgeFaces; ++i) {
                largest = std::max(largest, f.normal.Dot(*edgeNormals[At(i)]));
            }
            nearest = std::min(nearest, (1.0 - largest) / 2.0);
        }
        curvature = std::max(curvature, nearest);
    }
    const double cost = std::max(curvature, OutlineCurvature(collapse.from, collapse.to)) * length;
    // Three times nothing is nothing: the seam search is spared when it cannot matter.
    if (cost == 0.0) {
        return cost;
    }
    const std::array<std::uint8_t, 2>& groups = m_groups[At(collapse.from)];
    if (groups[0] != MESH_NONE && groups[1] != MESH_NONE) {
        return cost * BORDER_FACTOR;
    }
    return HasSeam(collapse.to) ? cost * BORDER_FACTOR : cost;
}

double CCollapseTables::OutlineCurvature(int from, int to) const {
    if (DeletesSurface(from, to)) {
        return 1.0;
    }
    if (!IsOnBorder(from)) {
        return 0.0;
    }
    CountNeighbours(from);
    const auto edgeTo = std::find_if(m_neighbours.begin(), m_neighbours.end(),
                                     [to](const auto& n) { return n.first == to; });
    // Off its border, a border vertex drags the border inwards over whatever lay there.
    if (edgeTo == m_neighbours.end() || edgeTo->second != 1) {
        return 1.0;
    }
    // Along its border, it cuts the corner the border turns at "from", as a crease would.
    std::span<const C3dVector> p = std::as_const(m_mesh).Vertices();
    const C3dVector ahead = (p[At(to)] - p[At(from)]).Normalized();
    double turn = 0.0;
    for (const auto& [v, count] : m_neighbours) {
        if (count == 1 && v != to) {
            const C3dVector behind = (p[At(from)] - p[At(v)]).Normalized();
            turn = std::max(turn, (1.0 - behind.Dot(ahead)) / 2.0);
        }
    }
    return turn;
}

bool CCollapseTables::DeletesSurface(int from, int to) const {
    int kept = 0;
    for (const Use& use : m_vertexUses[At(from)]) {
        if (m_faces[At(use.triangle)].degenerate) {
            continue;
        }
        const std::array<int, 3>& c = m_corners[At(use.triangle)];
        if (std::find(c.begin(), c.end(), to) == c.end()) {
            ++kept;
            continue;
        }
        // A corner whose every triangle the collapse removes is left without one.
        for (int tip : c) {
            if (tip != from && tip != to && HasOnlyTrianglesWith(tip, from, to)) {
                return true;
            }
        }
    }
    // With no triangle of "from" left to stretch over the hole, its surface is gone.
    return kept == 0;
}

bool CCollapseTables::IsOnBorder(int vertex) const {
    std::int8_t& border = m_border[At(vertex)];
    if (border < 0) {
        CountNeighbours(vertex);
        border = std::any_of(m_neighbours.begin(), m_neighbours.end(),
                             [](const auto& n) { return n.second == 1; });
    }
    return border > 0;
}

void CCollapseTables::CountNeighbours(int vertex) const {
    m_neighbours.clear();
    for (const Use& use : m_vertexUses[At(vertex)]) {
        if (m_faces[At(use.triangle)].degenerate) {
            continue;
        }
        for (int v : m_corners[At(use.triangle)]) {
            if (v == vertex) {
                continue;
            }
            auto seen = std::find_if(m_neighbours.begin(), m_neighbours.end(),
                                     [v](const auto& n) { return n.first == v; });
            if (seen == m_neighbours.end()) {
                m_neighbours.emplace_back(v, 1);
            } else {
                ++seen->second;
            }
        }
    }
}

bool CCollapseTables::HasOnlyTrianglesWith(int vertex, int from, int to) const {
    return std::all_of(m_vertexUses[At(vertex)].begin(), m_vertexUses[At(vertex)].end(),
                       [&](const Use& use) {
                           const std::array<int, 3>& c = m_corners[At(use.triangle)];
                           return m_faces[At(use.triangle)].degenerate ||
                                  (std::find(c.begin(), c.end(), from) != c.end() &&
                                   std::find(c.begin(), c.end(), to) != c.end());
                       });
}

bool CCollapseTables::HasSeam(int vertex) const {
    std::int8_t& seam = m_seam[At(vertex)];
    if (seam < 0) {
        const std::vector<Use>& uses = m_vertexUses[At(vertex)];
        seam =
            !uses.empty() &&
            ChooseCollapseTexVertex(vertex, uses.front().triangle, uses.front().corner).distinct >
                1;
    }
    return seam > 0;
}

std::array<std::uint8_t, 2> CCollapseTables::GroupsOf(int vertex) const {
    std::array<std::uint8_t, 2> groups = m_groups[At(vertex)];
    if (groups[1] == groups[0]) {
        groups[1] = MESH_NONE;
    }
    return groups;
}

bool CCollapseTables::FitsGroups(int from, int to) const {
    const std::array<std::uint8_t, 2>& theirs = m_groups[At(to)];
    for (std::uint8_t group : m_groups[At(from)]) {
        if (group == MESH_NONE) {
            continue;
        }
        if ((group != theirs[0] && group != theirs[1]) || m_budgets[group] == 0) {
            return false;
        }
    }
    return true;
}

const std::vector<int>& CCollapseTables::LostVertices(int from, int to) {
    // The collapse removes the triangles of "from" that hold "to". Before the corners move such
    // a triangle holds both ends, after it "to" twice, and any other triangle of "from" one end
    // only: counting the corners on either end finds them at both times.
    ++m_stamp;
    m_removing.clear();
    for (const Use& use : m_vertexUses[At(from)]) {
        const std::array<int, 3>& c = m_corners[At(use.triangle)];
        if (std::count_if(c.begin(), c.end(), [&](int v) { return v == from || v == to; }) >= 2) {
            m_triangleMark[At(use.triangle)] = m_stamp;
            m_removing.push_back(use.triangle);
        }
    }
    const std::size_t removing = m_removing.size();
    const bool fromKeepsTriangles = m_vertexUses[At(from)].size() > removing;
    // A vertex with more triangles than the collapse removes keeps one.
    const auto onlyRemovedTriangles = [this, removing](int vertex) {
        const std::vector<Use>& uses = m_vertexUses[At(vertex)];
        return uses.size() <= removing &&
               std::all_of(uses.begin(), uses.end(), [this](const Use& use) {
                   return m_triangleMark[At(use.triangle)] == m_stamp;
               });
    };
    m_lost.assign(1, from);
    for (int t : m_removing) {
        for (int v : m_corners[At(t)]) {
            // "to" takes over the triangles "from" keeps.
            if (v == from || (v == to && fromKeepsTriangles) ||
                std::find(m_lost.begin(), m_lost.end(), v) != m_lost.end()) {
                continue;
            }
            if (onlyRemovedTriangles(v)) {
                m_lost.push_back(v);
            }
        }
    }
    return m_lost;
}

bool CCollapseTables::HasBudgetFor(const std::vector<int>& vertices) {
    m_charges.clear();
    for (int v : vertices) {
        for (std::uint8_t group : GroupsOf(v)) {
            if (group == MESH_NONE) {
                continue;
            }
            auto charge = std::find_if(m_charges.begin(), m_charges.end(),
                                       [group](const auto& c) { return c.first == group; });
            if (charge == m_charges.end()) {
                m_charges.emplace_back(group, 1);
            } else {
                ++charge->second;
            }
        }
    }
    return std::all_of(m_charges.begin(), m_charges.end(),
                       [this](const auto& c) { return c.second <= m_budgets[c.first]; });
}

bool CCollapseTables::IsCollapseAllowed(int from, int to) {
    return FitsGroups(from, to) && HasBudgetFor(LostVertices(from, to));
}

CCollapseTables::TexChoice CCollapseTables::ChooseCollapseTexVertex(int to, int triangle,
                                                                    int corner) const {
    const int material = m_material[At(triangle)];
    TexChoice choice;
    int single = -1;
    for (const Use& use : m_vertexUses[At(to)]) {
        if (m_material[At(use.triangle)] != material) {
            continue;
        }
        const int texVertex = m_texCorners[At(use.triangle)][At(use.corner)];
        if (choice.distinct == 0) {
            single = texVertex;
            choice.distinct = 1;
        } else if (texVertex != single) {
            choice.distinct = 2;
            break;
        }
    }
    choice.texVertex = choice.distinct == 1 ? single : m_texCorners[At(triangle)][At(corner)];
    return choice;
}

bool CCollapseTables::CollapseVertex(int from, int to) {
    bool stored = true;
    const std::vector<Use>& uses = m_vertexUses[At(from)];
    for (const Use& use : uses) {
        std::array<int, 3>& c = m_corners[At(use.triangle)];
        c[At(use.corner)] = to;
        stored = m_mesh.SetTriangle(use.triangle, c[0], c[1], c[2]) && stored;
    }
    // The texture vertices are chosen once every corner has moved; the choice looks only at the
    // corners "to" had before, which the first loop leaves as they were.
    for (const Use& use : uses) {
        std::array<int, 3>& tex = m_texCorners[At(use.triangle)];
        tex[At(use.corner)] = ChooseCollapseTexVertex(to, use.triangle, use.corner).texVertex;
        stored = m_mesh.SetTexTriangle(use.triangle, tex[0], tex[1], tex[2]) && stored;
    }
    return stored;
}

bool CCollapseTables::RecordCollapse(const Collapse& collapse, CLodRecordList& records) {
    // The words AddCollapse would write, with the link found in the per-vertex table.
    const int sequence = records.BaseVertexCount() + records.RecordCount();
    int& latest = m_latestInto[At(collapse.to)];
    if (!records.AddRecord(collapse.from, collapse.to, sequence,
                           latest >= 0 ? latest : collapse.to)) {
        return false;
    }
    latest = sequence;
    // The texture changes go first: each would otherwise move the removed-triangle words up.
    std::span<const MeshTexVertex> texVertices = std::as_const(m_mesh).TexVertices();
    for (const Use& use : m_vertexUses[At(collapse.from)]) {
        // The record is made after the collapse, so the corner already holds the texture vertex
        // chosen for it: the old and the new pair are the same.
        const int texVertex = m_texCorners[At(use.triangle)][At(use.corner)];
        MeshTexVertex uv;
        if (texVertex >= 0 && At(texVertex) < texVertices.size()) {
            uv = texVertices[At(texVertex)];
        }
        if (!records.AddTexChange(use.triangle, use.corner, uv.u, uv.v, uv.u, uv.v)) {
            return false;
        }
    }
    const Edge& e = m_edges[At(collapse.edge)];
    for (int i = 0; i < e.useCount; ++i) {
        if (!records.AddRemovedTriangle(e.uses[At(i)])) {
            return false;
        }
    }
    return true;
}

void CCollapseTables::UpdateAfterCollapse(const Collapse& collapse) {
    const int from = collapse.from;
    const int to = collapse.to;
    // Every vertex the collapse leaves without a triangle is gone once the mesh is cleaned, as
    // surely as "from": each is charged to its groups.
    for (int v : LostVertices(from, to)) {
        for (std::uint8_t group : GroupsOf(v)) {
            if (group != MESH_NONE && m_budgets[group] > 0) {
                --m_budgets[group];
            }
        }
    }
    for (int i = m_vertexEdgeStart[At(from)]; i < m_vertexEdgeStart[At(from) + 1]; ++i) {
        Kill(m_vertexEdges[At(i)]);
    }

    std::vector<Use>& fromUses = m_vertexUses[At(from)];
    for (const Use& use : fromUses) {
        UpdateFaceNormal(use.triangle);
        JoinEdgesOf(use.triangle, to);
        // Its corners now neighbour "to" instead of "from": their borders may have changed.
        for (int v : m_corners[At(use.triangle)]) {
            m_border[At(v)] = -1;
        }
    }
    ListEdgesAround(from);
    for (int edge : m_around) {
        RecomputeCosts(edge);
    }

    const Edge& collapsed = m_edges[At(collapse.edge)];
    std::vector<int>& removed = m_removed;
    removed.assign(collapsed.uses.begin(), collapsed.uses.begin() + collapsed.useCount);
    // A triangle that held "from" and "to" without using the edge between them (the edge was
    // never made: collapses make none) turns degenerate too. Left in the use lists, a later
    // collapse of one of its two equal corners would make it a triangle again, spanning a vertex
    // that is already gone; so it leaves the tables with the edge's own triangles.
    for (const Use& use : fromUses) {
        if (IsDegenerate(use.triangle) &&
            std::find(removed.begin(), removed.end(), use.triangle) == removed.end()) {
            removed.push_back(use.triangle);
        }
    }
    for (int t : removed) {
        RemoveVertexUse(from, t);
        for (int v : m_corners[At(t)]) {
            RemoveVertexUse(v, t);
        }
        for (int edge : m_triangleEdges[At(t)]) {
            if (edge >= 0) {
                RemoveEdgeUse(edge, t);
            }
        }
    }

    std::vector<Use>& toUses = m_vertexUses[At(to)];
    m_seam[At(to)] = -1;
    m_border[At(to)] = -1;
    ++m_stamp;
    for (const Use& use : toUses) {
        m_triangleMark[At(use.triangle)] = m_stamp;
    }
    for (const Use& use : fromUses) {
        if (m_triangleMark[At(use.triangle)] != m_stamp) {
            m_triangleMark[At(use.triangle)] = m_stamp;
            toUses.push_back(use);
        }
    }
    fromUses.clear();

    // A direction refused for the vertices it would leave without a triangle may be allowed now
    // that "to" holds more triangles; nothing else makes a vertex keep more. The edges of those
    // triangles are the only ones whose refusal can end.
    if (m_waitingCount > 0) {
        ListEdgesAround(to);
        for (int edge : m_around) {
            RequeueEdge(edge);
        }
    }
}

void CCollapseTables::JoinEdgesOf(int triangle, int to) {
    if (IsDegenerate(triangle)) {
        return;
    }
    const std::array<int, 3>& c = m_corners[At(triangle)];
    for (int k = 0; k < 3; ++k) {
        const int a = c[At(k)];
        const int b = c[At((k + 1) % 3)];
        if (a != to && b != to) {
            continue;
        }
        const int edge = FindEdge(a, b);
        m_triangleEdges[At(triangle)][At(k)] = edge;
        if (edge < 0 || m_edges[At(edge)].dead) {
            continue;
        }
        Edge& e = m_edges[At(edge)];
        auto end = e.uses.begin() + e.useCount;
        if (e.useCount < MAX_EDGE_USES && std::find(e.uses.begin(), end, triangle) == end) {
            e.uses[At(e.useCount++)] = triangle;
            if (e.useCount == 3) {
                // Up to three uses: the edge may no longer be collapsed.
                QueueEdge(edge);
            }
        }
    }
}

void CCollapseTables::ListEdgesAround(int vertex) {
    m_around.clear();
    for (const Use& use : m_vertexUses[At(vertex)]) {
        const std::array<int, 3>& c = m_corners[At(use.triangle)];
        for (int k = 0; k < 3; ++k) {
            const int edge = FindEdge(c[At(k)], c[At((k + 1) % 3)]);
            if (edge >= 0 && !m_edges[At(edge)].dead &&
                std::find(m_around.begin(), m_around.end(), edge) == m_around.end()) {
                m_around.push_back(edge);
            }
        }
    }
}

void CCollapseTables::RemoveVertexUse(int vertex, int triangle) {
    std::vector<Use>& uses = m_vertexUses[At(vertex)];
    auto found = std::find_if(uses.begin(), uses.end(),
                              [triangle](const Use& use) { return use.triangle == triangle; });
    if (found != uses.end()) {
        uses.erase(found);
        m_seam[At(vertex)] = -1;
        m_border[At(vertex)] = -1;
    }
}

void CCollapseTables::RemoveEdgeUse(int edge, int triangle) {
    Edge& e = m_edges[At(edge)];
    auto end = e.uses.begin() + e.useCount;
    auto found = std::find(e.uses.begin(), end, triangle);
    if (found == end) {
        return;
    }
    std::copy(found + 1, end, found);
    --e.useCount;
    if (e.useCount == 0) {
        Kill(edge);
    } else if (e.useCount == 2) {
        // Down from three uses: the edge may be collapsed from now on.
        QueueEdge(edge);
    }
}

void CCollapseTables::RecomputeCosts(int edge) {
    Edge& e = m_edges[At(edge)];
    const std::array<double, 2> cost = {CollapseCost(edge, A_INTO_B), CollapseCost(edge, B_INTO_A)};
    // Unchanged costs leave the edge's place in the queue as it was, tie-break included.
    if (cost == e.cost) {
        return;
    }
    e.cost = cost;
    QueueEdge(edge);
}

bool CCollapseTables::MayQueue(int edge, int direction) const {
    const Edge& e = m_edges[At(edge)];
    const Collapse collapse = Orient(edge, direction);
    return !e.dead && e.useCount < 3 && e.cost[At(direction)] < NO_COLLAPSE_COST &&
           FitsGroups(collapse.from, collapse.to);
}

void CCollapseTables::QueueEdge(int edge) {
    for (int direction : {A_INTO_B, B_INTO_A}) {
        const int slot = Slot(edge, direction);
        if (MayQueue(edge, direction)) {
            m_queue.Set(slot, m_edges[At(edge)].cost[At(direction)], NextRandom());
            SetWaiting(slot, false);
        } else {
            m_queue.Remove(slot);
        }
    }
}

void CCollapseTables::RequeueEdge(int edge) {
    for (int direction : {A_INTO_B, B_INTO_A}) {
        const int slot = Slot(edge, direction);
        if (m_waiting[At(slot)] && MayQueue(edge, direction)) {
            m_queue.Set(slot, m_edges[At(edge)].cost[At(direction)], NextRandom());
            SetWaiting(slot, false);
        }
    }
}

void CCollapseTables::Kill(int edge) {
    Edge& e = m_edges[At(edge)];
    if (!e.dead) {
        e.dead = true;
        e.cost = {-1.0, -1.0};
        for (int direction : {A_INTO_B, B_INTO_A}) {
            m_queue.Remove(Slot(edge, direction));
            SetWaiting(Slot(edge, direction), false);
        }
    }
}

std::optional<CCollapseTables::Collapse> CCollapseTables::PickCheapestCollapse() {
    // Directions whose groups lack the budget for what they would take out are dropped on the
    // way (a refusal for the vertices left without a triangle may end: UpdateAfterCollapse puts
    // those back); the one chosen stays queued until its collapse kills its edge.
    while (!m_queue.Empty()) {
        const int slot = m_queue.Top();
        const Collapse collapse = Orient(slot / 2, slot % 2);
        if (IsCollapseAllowed(collapse.from, collapse.to)) {
            return collapse;
        }
        SetWaiting(slot, FitsGroups(collapse.from, collapse.to));
        m_queue.Remove(slot);
    }
    return std::nullopt;
}

void CCollapseTables::SetWaiting(int slot, bool waiting) {
    if (m_waiting[At(slot)] != waiting) {
        m_waiting[At(slot)] = waiting;
        m_waitingCount += waiting ? 1 : -1;
    }
}

std::uint32_t CCollapseTables::NextRandom() {
    // splitmix64, cheap and well mixed, so equal costs come out in a random order.
    std::uint64_t z = (m_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}
