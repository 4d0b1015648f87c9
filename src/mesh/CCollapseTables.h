#pragma once
// The working tables of one collapse-record computation on a mesh: face normals, the uses of
// every vertex, the edges with their uses and collapse costs, the vertex-group budgets and a
// queue of candidate collapses. They are built from the mesh once, kept up to date collapse by
// collapse, and thrown away at the end of the computation.
//
// The cost of collapsing vertex "from" into "to" along an edge is the one of Melax's polygon
// reduction ("A Simple, Fast, and Effective Polygon Reduction Algorithm", Game Developer, 1998):
// the edge's length times a curvature term, the largest over the triangles around "from" of the
// smallest (1 - n_f . n_g) / 2 against the edge's own triangles. On flat geometry that term is
// 0 whatever the collapse does to the outline, so the curvature is at least 1 for a collapse that
// deletes surface outright (every triangle of "from", or every one of a corner) or pulls a vertex
// of an open border off the border, and at least the border's turn, (1 - cos) / 2 as across a
// crease, for one that slides along the border. A collapse into a vertex on a texture seam, or
// away from a vertex on a skin border (in two vertex groups), costs three times as much.
//
// Edges are made once, from the triangles' corner pairs; a collapse creates none, but a triangle
// it moves onto an edge that exists joins that edge's uses, so that use counts stay true. An edge
// keeps at most MAX_EDGE_USES triangles, and one used by three triangles or more is never
// collapsed. Every triangle a collapse makes degenerate leaves the tables, the edge's own and any
// other that held both ends, so that no later collapse can turn it back into a triangle. A collapse
// is allowed only when every vertex group of "from" is a group of "to" and every group has budget
// left for the vertices the collapse takes out of the mesh: "from", and every corner of the
// triangles it removes that keeps no other triangle (a group keeps at least 8 of its vertices). The
// cheapest allowed collapse is taken, ties broken at random (a generator seeded from the C
// library's rand(), so srand repeats a run).

#include "kit/C3dVector.h"
#include "mesh/CCollapseQueue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class CLodRecordList;
class CMesh;

class CCollapseTables {
public:
    static constexpr int MAX_EDGE_USES = 8;
    // The direction of an edge's collapse: its first end into its second, or the reverse.
    static constexpr int A_INTO_B = 0;
    static constexpr int B_INTO_A = 1;

    struct Collapse {
        int from = -1;
        int to = -1;
        int edge = -1;
    };
    // The texture vertex a corner takes when it moves to "to", and how many distinct texture
    // vertices the corners of "to" of that material use (2 stands for two or more).
    struct TexChoice {
        int texVertex = -1;
        int distinct = 0;
    };

    // The tables work on the mesh's corners through its accessors; the mesh must outlive them.
    explicit CCollapseTables(CMesh& mesh);

    // Builds every table from the mesh as it is. False when memory runs out.
    bool Build();
    // Collapses the cheapest allowed edge, over and over, until no more than `target` triangles
    // would remain (counting the uses of the collapsed edges) or no collapse is allowed,
    // appending a record of each to `records`. False when a record cannot be added (memory) or
    // the mesh refuses a corner.
    bool Run(int target, CLodRecordList& records);

    // The edge between two vertices (either order); -1 when there is none.
    int FindEdge(int a, int b) const;
    // The collapse of an edge in a direction: which end goes into which.
    Collapse Orient(int edge, int direction) const;
    // The cost of collapsing the edge in a direction, from the tables as they are.
    double CollapseCost(int edge, int direction) const;
    // Whether the vertex groups and their budgets let "from" be collapsed into "to", counting
    // every vertex the collapse would leave without a triangle.
    bool IsCollapseAllowed(int from, int to);
    // The cheapest allowed collapse of a live edge with fewer than three uses, at random among
    // equal costs; none when nothing costs less than 1000000. Until a collapse is made, asking
    // again gives the same answer.
    std::optional<Collapse> PickCheapestCollapse();
    // For a corner (triangle, corner) that moves to "to": the single texture vertex that the
    // corners of "to" in triangles of the same material use, else the corner's own one.
    TexChoice ChooseCollapseTexVertex(int to, int triangle, int corner) const;
    // Moves every corner of "from" to "to" and gives each its texture vertex at "to"; normals
    // and costs follow in UpdateAfterCollapse. False when the mesh refuses a corner.
    bool CollapseVertex(int from, int to);
    // Appends the record of a collapse just made. False when the list cannot grow.
    bool RecordCollapse(const Collapse& collapse, CLodRecordList& records);
    // Brings budgets, edges, normals, costs and uses up to date after a collapse.
    void UpdateAfterCollapse(const Collapse& collapse);

private:
    struct Use {
        int triangle;
        int corner;
    };
    struct Edge {
        int a = 0;
        int b = 0;
        int useCount = 0;
        std::array<int, MAX_EDGE_USES> uses{};
        std::array<double, 2> cost{-1.0, -1.0};
        bool dead = false;
    };

    // An entry of the table that finds an edge by its two ends: the ends as one key, -1 when
    // the entry is free.
    struct EdgeEntry {
        std::int32_t key = -1;
        std::int32_t edge = -1;
    };

    bool IsDegenerate(int triangle) const;
    // The least curvature a collapse pays for what it does to the outline of the surface, which
    // the normals miss where the surface is flat: 1 when it deletes every triangle of "from",
    // leaves a corner without a triangle or moves a vertex of an open border off the border; the
    // turn of the border at "from" when it moves along the border; 0 otherwise.
    double OutlineCurvature(int from, int to) const;
    // Whether the collapse deletes surface outright: every triangle of "from", or every one of a
    // corner of the triangles it removes.
    bool DeletesSurface(int from, int to) const;
    // Whether the vertex has an edge in one triangle only: an open border. Kept per vertex until
    // its triangles change.
    bool IsOnBorder(int vertex) const;
    // The vertices sharing a triangle with the vertex, and in how many, into m_neighbours.
    void CountNeighbours(int vertex) const;
    // Whether every triangle of the vertex holds both "from" and "to".
    bool HasOnlyTrianglesWith(int vertex, int from, int to) const;
    // Whether the corners of the vertex of the material of its first use take more than one
    // texture vertex: a texture seam. Kept per vertex until the vertex's use list changes.
    bool HasSeam(int vertex) const;
    void UpdateFaceNormal(int triangle);
    // The index of the entry of the edge between a and b, or of the free entry where it belongs.
    std::size_t EdgeEntryIndex(int a, int b) const;
    int AddEdge(int a, int b);
    void ListVertexEdges(int vertices);
    void RemoveEdgeUse(int edge, int triangle);
    void RemoveVertexUse(int vertex, int triangle);
    void RecomputeCosts(int edge);
    // The groups of a vertex, a group held in both slots once.
    std::array<std::uint8_t, 2> GroupsOf(int vertex) const;
    // Whether every group of "from" is one of "to" and has budget for "from" at least. Groups
    // stay and budgets only shrink, so a collapse refused here is refused for good.
    bool FitsGroups(int from, int to) const;
    // The vertices the collapse of "from" into "to" takes out of the mesh: "from" first, then
    // the corners left with no triangle. The same before and after CollapseVertex moves the
    // corners, as long as the use lists are as they were.
    const std::vector<int>& LostVertices(int from, int to);
    // Whether each group has budget for every one of these vertices it holds.
    bool HasBudgetFor(const std::vector<int>& vertices);
    // Whether a direction of the edge may wait in the queue: live, fewer than three uses, a cost
    // below the ceiling and groups that fit.
    bool MayQueue(int edge, int direction) const;
    // Puts the edge's directions in the queue with their costs, or takes out those that cannot
    // be collapsed.
    void QueueEdge(int edge);
    // Puts back the directions of the edge that wait for a refusal to end, once they may be
    // queued.
    void RequeueEdge(int edge);
    void SetWaiting(int slot, bool waiting);
    // The live edges of the triangles that use the vertex, each once, into m_around.
    void ListEdgesAround(int vertex);
    // A triangle whose corner has moved to "to" now lies on the edges between "to" and its other
    // corners: it joins the uses of those that exist, so that their counts and costs see it.
    void JoinEdgesOf(int triangle, int to);
    void Kill(int edge);
    static int Slot(int edge, int direction) { return 2 * edge + direction; }
    std::uint32_t NextRandom();

    CMesh& m_mesh;
    // The mesh's vertex and texture corners, mirrored so the hot loops avoid virtual calls;
    // every change is written to both.
    std::vector<std::array<int, 3>> m_corners;
    std::vector<std::array<int, 3>> m_texCorners;
    std::vector<int> m_material;
    // Per triangle its unit normal and whether two of its corners are equal, side by side for
    // the cost loops.
    struct Face {
        C3dVector normal;
        bool degenerate = true;
    };
    std::vector<Face> m_faces;
    std::vector<std::vector<Use>> m_vertexUses;
    std::vector<EdgeEntry> m_edgeTable; // open addressing, a power of two in size
    // The edges of every vertex: those of vertex v are m_vertexEdges[m_vertexEdgeStart[v] ..
    // m_vertexEdgeStart[v + 1]). Edges never gain ends, so the lists are made once.
    std::vector<int> m_vertexEdgeStart;
    std::vector<int> m_vertexEdges;
    std::vector<std::array<int, 3>> m_triangleEdges;
    std::vector<Edge> m_edges;
    std::vector<std::array<std::uint8_t, 2>> m_groups;
    std::array<std::uint16_t, 256> m_budgets{};
    CCollapseQueue m_queue;
    // Per slot, whether it is out of the queue for the vertices it would leave without a
    // triangle alone, a refusal that can end; and how many are.
    std::vector<bool> m_waiting;
    int m_waitingCount = 0;
    // Marks of triangles by stamp: those already in a use list while two lists merge, those a
    // collapse removes while LostVertices looks at it; no search needed for either.
    std::vector<std::uint32_t> m_triangleMark;
    // Per vertex, the sequence value of the latest record that merged into it; -1 for none. It
    // spares the record list its walk back through every earlier record.
    std::vector<int> m_latestInto;
    // Per vertex, HasSeam as last found: 0 or 1, -1 when it must be found again.
    mutable std::vector<std::int8_t> m_seam;
    // Per vertex, IsOnBorder as last found: 0 or 1, -1 when it must be found again.
    mutable std::vector<std::int8_t> m_border;
    // CountNeighbours' list: the vertices sharing a triangle with one, and in how many triangles.
    mutable std::vector<std::pair<int, int>> m_neighbours;
    // Scratch lists of one update, kept to spare an allocation per collapse.
    std::vector<int> m_around;
    std::vector<int> m_removed;
    std::vector<int> m_removing; // the triangles of the collapse LostVertices looks at
    std::vector<int> m_lost;
    std::vector<std::pair<std::uint8_t, int>> m_charges; // group, vertices it would lose
    std::uint32_t m_stamp = 0;
    std::uint64_t m_random = 0;
};
