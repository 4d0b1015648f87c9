// Level-of-detail reduction: cleaning, the collapse rules (budgets, groups, seams, three-use
// edges), the records the computation leaves, their replay to a triangle count and their
// discarding once the numbering they name has changed.

#include "MeshFixtures.h"
#include "mesh/CCollapseTables.h"
#include "mesh/CSectionedMesh.h"
#include "mesh/CTriangleSet.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace {

// A sheet of columns x rows vertices one unit apart (vertex j * columns + i at x = i, y = j,
// z = height(i, j)), two triangles per cell, in triangle group "sheet" of material "skin"; the
// texture vertex of each vertex is its x and y scaled into 0 .. 1.
void BuildSheet(CMesh& mesh, int columns, int rows,
                const std::function<float(int, int)>& height = {}) {
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            float z = height ? height(i, j) : 0.0f;
            mesh.AddVertex({static_cast<float>(i), static_cast<float>(j), z});
            mesh.AddTexVertex({static_cast<float>(i) / static_cast<float>(columns - 1),
                               static_cast<float>(j) / static_cast<float>(rows - 1), 0.0f});
        }
    }
    int group = mesh.CreateTriGroup("sheet");
    mesh.SetTriGroupMaterial(group, mesh.AddMaterial("skin", 64, 64));
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
            int a = j * columns + i;
            int quad[2][3] = {{a, a + 1, a + columns + 1}, {a, a + columns + 1, a + columns}};
            for (const auto& c : quad) {
                int t = mesh.AddTriangle(c[0], c[1], c[2]);
                mesh.SetTexTriangle(t, c[0], c[1], c[2]);
                mesh.SetTriangleGroup(t, group);
            }
        }
    }
}

float Bumps(int i, int j) {
    return std::sin(static_cast<float>(i) * 0.9f) * std::cos(static_cast<float>(j) * 0.7f) * 2.0f;
}

void CreateVertexGroups(CMesh& mesh, int count) {
    for (int g = 0; g < count; ++g) {
        mesh.CreateVertexGroup("g" + std::to_string(g));
    }
}

std::vector<std::int32_t> Words(const CMesh& mesh) {
    auto words = mesh.LodRecords().Words();
    return {words.begin(), words.end()};
}

TEST(LodClean, WeldsOnlyCloseVerticesOfTheSameGroupPair) {
    struct Case {
        float offset;
        int groups1[2]; // groups of vertex 3, the one beside vertex 0
        bool welded;
    };
    const Case cases[] = {
        {0.00005f, {0, 1}, true},
        {0.0002f, {0, 1}, false},
        {0.00005f, {2, 1}, false},         // another first group
        {0.00005f, {0, MESH_NONE}, false}, // another second group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        CMesh mesh;
        CreateVertexGroups(mesh, 3);
        const C3dVector points[] = {{0, 0, 0},        {1, 0, 0},  {0, 1, 0},
                                    {c.offset, 0, 0}, {0, -1, 0}, {1, -1, 0}};
        for (const C3dVector& p : points) {
            mesh.AddVertex(p);
        }
        for (int v = 0; v < 6; ++v) {
            mesh.SetVertexGroups(v, 0, 1, 128);
        }
        mesh.SetVertexGroups(3, c.groups1[0], c.groups1[1], 128);
        mesh.AddTexVertex({0, 0, 0});
        mesh.AddTriangle(0, 1, 2);
        mesh.AddTriangle(3, 4, 5);
        ASSERT_TRUE(mesh.CleanMesh());
        EXPECT_EQ(mesh.VertexCount(), c.welded ? 5 : 6);
        EXPECT_EQ(VertexCorners(mesh), c.welded ? std::vector<int>({0, 1, 2, 0, 3, 4})
                                                : std::vector<int>({0, 1, 2, 3, 4, 5}));
    }
}

TEST(LodClean, DeletesDegenerateTrianglesAndUnusedElements) {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.AddVertex({5, 5, 5}); // used by nothing
    mesh.AddTriangle(1, 1, 3);
    mesh.AddTriangle(0, 2, 2);
    mesh.AddTexVertex({0.5f, 0.5f, 0}); // used by nothing
    ASSERT_TRUE(mesh.CleanMesh());
    EXPECT_EQ(VertexCorners(mesh), std::vector<int>({0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.TexVertexCount(), 4);
    EXPECT_FALSE(mesh.DeleteDegenerateTriangles());
}

// Vertices 0 .. 7 in group 0 and 8 .. 17 in group 1, the rest of the sheet in no group.
TEST(LodCompute, GroupsKeepEightVerticesAndOnlyMergeIntoTheirGroups) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        CMesh mesh;
        BuildSheet(mesh, 6, 5, Bumps);
        CreateVertexGroups(mesh, 2);
        for (int v = 0; v < 18; ++v) {
            mesh.SetVertexGroups(v, v < 8 ? 0 : 1, MESH_NONE, 0);
        }
        CMesh original;
        ASSERT_TRUE(original.CopyFrom(mesh));
        std::srand(seed);
        ASSERT_TRUE(mesh.ComputeCollapseRecords(0));
        const CLodRecordList& records = mesh.LodRecords();
        ASSERT_GT(records.RecordCount(), 0);
        EXPECT_EQ(records.BaseVertexCount(), 30);
        std::map<int, int> lost;
        for (int r = records.FirstRecord(); r >= 0; r = records.NextRecord(r)) {
            int from = records.From(r);
            int to = records.To(r);
            int group = original.VertexGroup1(from);
            if (group != MESH_NONE) {
                EXPECT_TRUE(original.IsInVertexGroup(to, group)) << from << " into " << to;
                ++lost[group];
            }
        }
        EXPECT_EQ(lost[0], 0);
        EXPECT_LE(lost[1], 2);
    }
}

TEST(LodCompute, CollapseIntoAVertexLackingAGroupIsRefused) {
    CMesh mesh;
    BuildSheet(mesh, 4, 4);
    CreateVertexGroups(mesh, 6);
    for (int v = 0; v < 16; ++v) {
        mesh.SetVertexGroups(v, 3, v < 9 ? 5 : MESH_NONE, 0); // group 5: 9 members, budget 1
    }
    mesh.SetVertexGroups(10, MESH_NONE, MESH_NONE, 0);
    CCollapseTables tables(mesh);
    ASSERT_TRUE(tables.Build());
    struct Case {
        int from;
        int to;
        bool allowed;
    };
    const Case cases[] = {
        {0, 15, false},                  // (3, 5) into (3)
        {15, 0, true},                   // (3) into (3, 5)
        {0, 1, true},                    // (3, 5) into (3, 5)
        {15, 10, false}, {10, 15, true}, // a vertex without groups goes anywhere
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables.IsCollapseAllowed(c.from, c.to), c.allowed) << c.from << " into " << c.to;
    }
}

// A flat unit square at x = 10 .. 11 beside a sheet, in the sheet's triangle group: four
// vertices from the mesh's vertex count q, two triangles meeting at the diagonal q to q + 2.
void AddLoneQuad(CMesh& mesh) {
    const int q = mesh.VertexCount();
    const C3dVector quad[] = {{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}};
    for (const C3dVector& p : quad) {
        mesh.AddVertex(p);
    }
    const int sheet = mesh.TriangleGroup(0);
    for (const auto& c : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        const int t = mesh.AddTriangle(q + c[0], q + c[1], q + c[2]);
        mesh.SetTexTriangle(t, c[0], c[1], c[2]);
        mesh.SetTriangleGroup(t, sheet);
    }
}

// Group 0 in two parts: a strip of 4 x 2 vertices (0 .. 7; vertex 3 is the corner of one
// triangle, the one of the strip's last cell that holds 2 and 7) and a lone quad (8 .. 11, two
// triangles meeting at the diagonal 8-10). Leaving the `outside` first of vertices 0, 4 and 1 out
// of the group sets its budget to 4 - outside.
void BuildStripAndLoneQuad(CMesh& mesh, int outside) {
    BuildSheet(mesh, 4, 2);
    AddLoneQuad(mesh);
    CreateVertexGroups(mesh, 1);
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        mesh.SetVertexGroups(v, 0, MESH_NONE, 0);
    }
    const int outsiders[] = {0, 4, 1};
    for (int i = 0; i < outside; ++i) {
        mesh.SetVertexGroups(outsiders[i], MESH_NONE, MESH_NONE, 0);
    }
}

// A collapse takes out "from" and every corner it leaves without a triangle; the group pays for
// all of them.
TEST(LodCompute, CornersLeftWithoutATriangleAreChargedToTheirGroups) {
    struct Case {
        const char* name;
        int outside;
        int from;
        int to;
        bool allowed;
    };
    const Case cases[] = {
        {"quad diagonal takes all four, budget 3", 1, 8, 10, false},
        {"quad diagonal takes all four, budget 4", 0, 8, 10, true},
        {"quad side takes one, budget 1", 3, 8, 9, true},
        {"strip end takes the corner of one triangle, budget 1", 3, 7, 2, false},
        {"strip end takes the corner of one triangle, budget 2", 2, 7, 2, true},
        {"strip end the other way, budget 1", 3, 2, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMesh mesh;
        BuildStripAndLoneQuad(mesh, c.outside);
        CCollapseTables tables(mesh);
        ASSERT_TRUE(tables.Build());
        EXPECT_EQ(tables.IsCollapseAllowed(c.from, c.to), c.allowed);
    }
}

// x and z of group 0 (budget 1: seven pins of it cannot collapse) share their only triangles,
// one with c (in no group), which has a tilted triangle of its own, and one with d; the other
// corners are in group 1 and cannot collapse. Collapsing x-z at first takes out both ends;
// once c has gone into z, z keeps c's other triangle and the collapse takes out one end alone.
TEST(LodCompute, ARefusalForAVertexLeftWithoutTrianglesEndsWhenItGainsTriangles) {
    CMesh mesh;
    CreateVertexGroups(mesh, 9);
    const C3dVector points[] = {{0, 0, 0},    {1, 0, 0},    {0.5f, 2, 0},  {0.5f, -1, 0},
                                {0.5f, 3, 1}, {1.5f, 3, 1}, {0.5f, -2, 0}, {1.5f, -2, 0}};
    for (const C3dVector& p : points) {
        mesh.AddVertex(p);
    }
    const int x = 0, z = 1, c = 2, d = 3;
    mesh.SetVertexGroups(x, 0, MESH_NONE, 0);
    mesh.SetVertexGroups(z, 0, MESH_NONE, 0);
    for (int v : {d, 4, 5, 6, 7}) {
        mesh.SetVertexGroups(v, 1, MESH_NONE, 0);
    }
    mesh.AddTriangle(x, z, c);
    mesh.AddTriangle(z, x, d);
    mesh.AddTriangle(c, 4, 5);
    mesh.AddTriangle(d, 6, 7);
    int pins[7];
    for (int i = 0; i < 7; ++i) {
        pins[i] = mesh.AddVertex({10.0f + static_cast<float>(i), static_cast<float>(i % 2), 0});
        mesh.SetVertexGroups(pins[i], 0, 2 + i, 128);
    }
    mesh.AddTriangle(pins[0], pins[1], pins[2]);
    mesh.AddTriangle(pins[3], pins[4], pins[5]);
    mesh.AddTriangle(pins[4], pins[5], pins[6]);
    mesh.AddTexVertex({0, 0, 0});
    CCollapseTables tables(mesh);
    ASSERT_TRUE(tables.Build());
    EXPECT_FALSE(tables.IsCollapseAllowed(x, z));
    EXPECT_FALSE(tables.IsCollapseAllowed(z, x));
    // x-z deletes both triangles of either end, so it costs its length, 1; every collapse of c,
    // longer and across the tilt, costs more: the pick meets x-z first and refuses it.
    std::optional<CCollapseTables::Collapse> first = tables.PickCheapestCollapse();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->from, c);
    const CCollapseTables::Collapse intoZ{c, z, tables.FindEdge(c, z)};
    ASSERT_TRUE(tables.CollapseVertex(c, z));
    tables.UpdateAfterCollapse(intoZ);
    std::optional<CCollapseTables::Collapse> next = tables.PickCheapestCollapse();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->edge, tables.FindEdge(x, z));
}

TEST(LodReduce, ToNothingKeepsEightVerticesOfAGroupInTwoParts) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        CMesh mesh;
        BuildStripAndLoneQuad(mesh, 2); // 10 vertices in the group, budget 2
        std::srand(seed);
        ASSERT_TRUE(mesh.ReduceToTriangles(0));
        EXPECT_LT(mesh.TriangleCount(), 8);
        int members = 0;
        for (int v = 0; v < mesh.VertexCount(); ++v) {
            members += mesh.IsInVertexGroup(v, 0) ? 1 : 0;
        }
        EXPECT_GE(members, 8);
        EXPECT_EQ(DegenerateTriangles(mesh), 0);
    }
}

// The centre of a 3 x 3 sheet is raised, so collapsing it along an edge has a cost above 0.
TEST(LodCompute, SeamsAndSkinBordersTripleTheCost) {
    struct Case {
        bool seamAtTarget;
        bool borderAtSource;
        double factor;
    };
    const Case cases[] = {
        {false, false, 1.0}, {true, false, 3.0}, {false, true, 3.0}, {true, true, 3.0}};
    const int centre = 4;
    const int target = 1;
    double plain = -1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        CMesh mesh;
        BuildSheet(mesh, 3, 3, [](int i, int j) { return i == 1 && j == 1 ? 1.0f : 0.0f; });
        CreateVertexGroups(mesh, 2);
        if (c.borderAtSource) {
            mesh.SetVertexGroups(centre, 0, 1, 128);
        }
        if (c.seamAtTarget) {
            // One corner at the target takes a texture vertex of its own: a texture seam.
            int t = mesh.FindTriangleUsingVertex(-1, target);
            int tex[3], corners[3];
            mesh.GetTriangle(t, corners[0], corners[1], corners[2]);
            mesh.GetTexTriangle(t, tex[0], tex[1], tex[2]);
            for (int k = 0; k < 3; ++k) {
                if (corners[k] == target) {
                    tex[k] = mesh.AddTexVertex({0.9f, 0.9f, 0});
                }
            }
            mesh.SetTexTriangle(t, tex[0], tex[1], tex[2]);
        }
        CCollapseTables tables(mesh);
        ASSERT_TRUE(tables.Build());
        int edge = tables.FindEdge(centre, target);
        ASSERT_GE(edge, 0);
        int direction = tables.Orient(edge, CCollapseTables::A_INTO_B).from == centre
                            ? CCollapseTables::A_INTO_B
                            : CCollapseTables::B_INTO_A;
        double cost = tables.CollapseCost(edge, direction);
        if (plain < 0) {
            plain = cost;
            EXPECT_GT(plain, 0.0);
        }
        EXPECT_DOUBLE_EQ(cost, plain * c.factor);
    }
}

// The cost of collapsing "from" into "to" along the edge between them.
double CostOf(const CCollapseTables& tables, int from, int to) {
    const int edge = tables.FindEdge(from, to);
    EXPECT_GE(edge, 0) << from << " into " << to;
    if (edge < 0) {
        return -1.0;
    }
    return tables.CollapseCost(edge, tables.Orient(edge, CCollapseTables::A_INTO_B).from == from
                                         ? CCollapseTables::A_INTO_B
                                         : CCollapseTables::B_INTO_A);
}

// A flat 4 x 4 sheet (vertex j * 4 + i at x = i, y = j) and a lone quad (16 .. 19): the normals
// see no curvature anywhere, so what a collapse costs comes from what it does to the outline.
TEST(LodCompute, FlatCollapsesPayForTheOutlineTheyChange) {
    CMesh mesh;
    BuildSheet(mesh, 4, 4);
    AddLoneQuad(mesh);
    CCollapseTables tables(mesh);
    ASSERT_TRUE(tables.Build());
    const double diagonal = std::sqrt(2.0);
    struct Case {
        const char* name;
        int from;
        int to;
        double cost;
    };
    const Case cases[] = {
        {"inner along a side", 5, 6, 0.0},
        {"inner along a diagonal", 5, 10, 0.0},
        {"border along its straight run", 1, 2, 0.0},
        {"border inwards", 1, 5, 1.0},
        {"border inwards along a diagonal", 1, 6, diagonal},
        {"corner along the border: a right-angled turn", 0, 1, 0.5},
        {"corner inwards", 0, 5, diagonal},
        {"corner of one triangle, deleting it", 3, 2, 1.0},
        {"lone quad along its diagonal, deleting it", 16, 18, diagonal},
        {"lone quad along a side", 16, 17, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CostOf(tables, c.from, c.to), c.cost, 1e-6) << c.name;
    }
}

// A flat 6 x 6 sheet and a lone quad (36 .. 39) reduced by a few collapses: every one of them
// can keep the outline whole, by taking an inner vertex or sliding a border vertex along a
// straight run of the border, so none may delete the quad, pull the border in or cut a corner.
TEST(LodCompute, FlatPartsKeepTheirOutlineWhileCollapsesThatKeepItRemain) {
    const auto onBorder = [](int v) {
        return v % 6 == 0 || v % 6 == 5 || v / 6 == 0 || v / 6 == 5;
    };
    struct Case {
        const char* name;
        std::function<bool(int from, int to)> wrong;
    };
    const Case cases[] = {
        {"the lone quad loses a vertex", [](int from, int) { return from >= 36; }},
        {"a border vertex moves inwards",
         [&](int from, int to) { return onBorder(from) && !onBorder(to); }},
        {"a corner is cut",
         [](int from, int) { return (from % 6 == 0 || from % 6 == 5) && from / 6 % 5 == 0; }},
    };
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        CMesh mesh;
        BuildSheet(mesh, 6, 6);
        AddLoneQuad(mesh);
        std::srand(seed);
        ASSERT_TRUE(mesh.ComputeCollapseRecords(mesh.TriangleCount() - 8));
        const CLodRecordList& records = mesh.LodRecords();
        ASSERT_GT(records.RecordCount(), 0);
        for (const Case& c : cases) {
            for (int r = records.FirstRecord(); r >= 0; r = records.NextRecord(r)) {
                EXPECT_FALSE(c.wrong(records.From(r), records.To(r)))
                    << c.name << ": " << records.From(r) << " into " << records.To(r);
            }
        }
    }
}

// Edge A-B carries two or three fin triangles whose tips may not merge with A or B; seven
// vertices of A's and B's group, each in a group of its own too, give that group the budget of
// one collapse without being able to collapse themselves. Floor triangles between the tips and B
// keep every vertex but A in a triangle, so a collapse of A into B takes out A alone.
TEST(LodCompute, AnEdgeOfThreeTrianglesIsNeverCollapsed) {
    struct Case {
        int fins;
        int records;
    };
    for (const Case& c : {Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.fins);
        CMesh mesh;
        CreateVertexGroups(mesh, 9);
        int a = mesh.AddVertex({0, 0, 0});
        int b = mesh.AddVertex({1, 0, 0});
        mesh.SetVertexGroups(a, 1, MESH_NONE, 0);
        mesh.SetVertexGroups(b, 1, MESH_NONE, 0);
        const C3dVector tips[] = {{0.5f, 1, 0}, {0.5f, -1, 0}, {0.5f, 0, 1}};
        int tip[3];
        for (int f = 0; f < c.fins; ++f) {
            tip[f] = mesh.AddVertex(tips[f]);
            mesh.SetVertexGroups(tip[f], 0, MESH_NONE, 0);
            mesh.AddTriangle(a, b, tip[f]);
        }
        for (int f = 0; f + 1 < c.fins; ++f) {
            mesh.AddTriangle(tip[f], tip[f + 1], b);
        }
        int pins[7];
        for (int i = 0; i < 7; ++i) {
            pins[i] = mesh.AddVertex({10.0f + static_cast<float>(i), static_cast<float>(i % 2), 0});
            mesh.SetVertexGroups(pins[i], 1, 2 + i, 128);
        }
        mesh.AddTriangle(pins[0], pins[1], pins[2]);
        mesh.AddTriangle(pins[3], pins[4], pins[5]);
        mesh.AddTriangle(pins[4], pins[5], pins[6]);
        mesh.AddTexVertex({0, 0, 0});
        ASSERT_TRUE(mesh.ComputeCollapseRecords(0));
        EXPECT_EQ(mesh.LodRecords().RecordCount(), c.records);
    }
}

TEST(LodCompute, EqualCostsAreChosenAtRandomAndSrandRepeatsARun) {
    auto compute = [](unsigned seed) {
        CMesh mesh;
        BuildSheet(mesh, 8, 8); // flat: every collapse costs 0
        std::srand(seed);
        EXPECT_TRUE(mesh.ComputeCollapseRecords(0));
        return Words(mesh);
    };
    const std::vector<std::int32_t> first = compute(7);
    EXPECT_EQ(compute(7), first);
    EXPECT_NE(compute(8), first);
}

TEST(LodCompute, RecordsNameTheRemovedTrianglesAndTheCornersMoved) {
    CMesh mesh;
    BuildSheet(mesh, 5, 5, Bumps);
    CMesh original;
    ASSERT_TRUE(original.CopyFrom(mesh));
    ASSERT_TRUE(mesh.ComputeCollapseRecords(original.TriangleCount() - 1));
    const CLodRecordList& records = mesh.LodRecords();
    ASSERT_EQ(records.RecordCount(), 1);
    const int r = records.FirstRecord();
    const int from = records.From(r);
    const int to = records.To(r);
    std::vector<int> around;
    original.ListTrianglesWithVertex(from, &around);
    std::vector<int> removed, changed;
    for (int t : around) {
        (original.TriangleHasVertex(to, t) ? removed : changed).push_back(t);
    }
    ASSERT_EQ(records.RemovedCount(r), static_cast<int>(removed.size()));
    for (int i = 0; i < records.RemovedCount(r); ++i) {
        EXPECT_EQ(records.RemovedTriangle(r, i), removed[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(records.TexChangeCount(r), static_cast<int>(around.size()));
    EXPECT_EQ(mesh.TriangleCount(), original.TriangleCount() - static_cast<int>(removed.size()));
    EXPECT_EQ(mesh.VertexCount(), original.VertexCount() - 1);
    EXPECT_EQ(DegenerateTriangles(mesh), 0);
}

// Each record takes one vertex away for good: no later record names it, and the reduced mesh
// keeps no triangle that still spans it.
TEST(LodCompute, ACollapsedVertexNeverComesBack) {
    CMesh mesh;
    BuildSheet(mesh, 16, 16, Bumps);
    std::srand(5);
    ASSERT_TRUE(mesh.ComputeCollapseRecords(0));
    const CLodRecordList& records = mesh.LodRecords();
    ASSERT_GT(records.RecordCount(), 100);
    std::set<int> gone;
    for (int r = records.FirstRecord(); r >= 0; r = records.NextRecord(r)) {
        EXPECT_EQ(gone.count(records.From(r)), 0u) << records.From(r);
        EXPECT_EQ(gone.count(records.To(r)), 0u) << records.To(r);
        gone.insert(records.From(r));
    }
    EXPECT_LE(mesh.VertexCount(), records.BaseVertexCount() - records.RecordCount());
    EXPECT_EQ(DegenerateTriangles(mesh), 0);
}

TEST(LodEnsure, ComputesOnACopyAndKeepsTheMesh) {
    CMesh mesh;
    BuildSheet(mesh, 6, 6, Bumps);
    const std::string before = DumpMesh(mesh);
    ASSERT_TRUE(mesh.EnsureLodRecords());
    const CLodRecordList& records = mesh.LodRecords();
    ASSERT_GT(records.RecordCount(), 0);
    EXPECT_EQ(records.BaseVertexCount(), 36);
    // Only the records differ.
    CMesh plain;
    ASSERT_TRUE(plain.CopyFrom(mesh));
    plain.LodRecords().Clear();
    EXPECT_EQ(DumpMesh(plain), before);
    const std::vector<std::int32_t> words = Words(mesh);
    ASSERT_TRUE(mesh.EnsureLodRecords());
    EXPECT_EQ(Words(mesh), words);
}

TEST(LodReduce, ToTheCountOrMoreChangesOnlyWhatCleaningChanges) {
    for (int extra : {0, 5}) {
        CMesh mesh;
        BuildSheet(mesh, 5, 4, Bumps);
        // A twin of vertex 0 used by one triangle, and a vertex used by none.
        int twin = mesh.AddVertex(mesh.Vertices()[0]);
        int t = mesh.AddTriangle(twin, 6, 5);
        mesh.SetTexTriangle(t, 0, 6, 5);
        mesh.AddVertex({9, 9, 9});
        CMesh cleaned;
        ASSERT_TRUE(cleaned.CopyFrom(mesh));
        ASSERT_TRUE(cleaned.CleanMesh());
        ASSERT_LT(cleaned.VertexCount(), mesh.VertexCount());
        ASSERT_TRUE(mesh.ReduceToTriangles(mesh.TriangleCount() + extra));
        EXPECT_EQ(DumpMesh(mesh), DumpMesh(cleaned));
    }
}

// Every target from the triangle count down to 0 is tried on copies that share one list.
TEST(LodReduce, GivesTheTargetOrTheClosestReachableCountAbove) {
    CMesh mesh;
    BuildSheet(mesh, 7, 6, Bumps);
    CreateVertexGroups(mesh, 2);
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        mesh.SetVertexGroups(v, v % 7 < 3 ? 0 : 1, v % 7 == 3 ? 0 : MESH_NONE, 128);
    }
    ASSERT_TRUE(mesh.EnsureLodRecords());
    const int count = mesh.TriangleCount();
    std::map<int, int> reached; // target -> triangles left
    for (int target = count; target >= 0; --target) {
        CMesh copy;
        ASSERT_TRUE(copy.CopyFrom(mesh));
        ASSERT_TRUE(copy.ReduceToTriangles(target));
        SCOPED_TRACE(target);
        ExpectValidIndices(copy);
        EXPECT_EQ(DegenerateTriangles(copy), 0);
        EXPECT_EQ(copy.LodRecords().RecordCount(), 0);
        reached[target] = copy.TriangleCount();
    }
    std::set<int> reachable;
    for (const auto& [target, left] : reached) {
        reachable.insert(left);
    }
    const int floor = *reachable.begin();
    EXPECT_LT(floor, count / 2);
    for (const auto& [target, left] : reached) {
        auto closest = reachable.lower_bound(target);
        EXPECT_EQ(left, closest != reachable.end() ? *closest : floor) << target;
    }
}

// The sheet's texture coordinates follow the positions, up to 1.0 on the far edges; a collapse
// takes the texture vertex of the vertex it merges into, so every corner keeps the coordinates
// of its vertex through the records and their replay.
TEST(LodReduce, CornersKeepTheTextureCoordinatesOfTheirVertex) {
    CMesh mesh;
    BuildSheet(mesh, 7, 6, Bumps);
    ASSERT_TRUE(mesh.EnsureLodRecords());
    for (int target = mesh.TriangleCount() - 1; target > mesh.TriangleCount() / 3; target -= 4) {
        SCOPED_TRACE(target);
        CMesh copy;
        ASSERT_TRUE(copy.CopyFrom(mesh));
        ASSERT_TRUE(copy.ReduceToTriangles(target));
        for (int t = 0; t < copy.TriangleCount(); ++t) {
            int c[3], tex[3];
            ASSERT_TRUE(copy.GetTriangle(t, c[0], c[1], c[2]));
            ASSERT_TRUE(copy.GetTexTriangle(t, tex[0], tex[1], tex[2]));
            for (int k = 0; k < 3; ++k) {
                const C3dVector& p = copy.Vertices()[static_cast<size_t>(c[k])];
                const MeshTexVertex& uv = copy.TexVertices()[static_cast<size_t>(tex[k])];
                ASSERT_EQ(uv.u, p.x / 6.0f) << "triangle " << t << " corner " << k;
                ASSERT_EQ(uv.v, p.y / 5.0f) << "triangle " << t << " corner " << k;
            }
        }
    }
}

// A fan of four triangles around vertex 4 collapses into corner 1, whose texture coordinates
// (1, 0) lie on the texture's right edge: the two corners that move keep them.
TEST(LodReduce, ReplayKeepsACornerOnTheTexturesEdge) {
    CMesh mesh;
    const C3dVector points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.9f, 0.5f, 0}};
    for (const C3dVector& p : points) {
        mesh.AddVertex(p);
        mesh.AddTexVertex({p.x, p.y, 0});
    }
    const int fan[4][3] = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    for (const auto& c : fan) {
        mesh.SetTexTriangle(mesh.AddTriangle(c[0], c[1], c[2]), c[0], c[1], c[2]);
    }
    CLodRecordList& records = mesh.LodRecords();
    records.SetBaseVertexCount(5);
    ASSERT_TRUE(records.AddCollapse(4, 1));
    for (int t = 0; t < 4; ++t) {
        ASSERT_TRUE(records.AddTexChange(t, 2, 1.0f, 0.0f, 1.0f, 0.0f));
    }
    ASSERT_TRUE(records.AddRemovedTriangle(0));
    ASSERT_TRUE(records.AddRemovedTriangle(1));
    ASSERT_TRUE(mesh.ReduceToTriangles(2));
    ASSERT_EQ(VertexCorners(mesh), std::vector<int>({2, 3, 1, 3, 0, 1}));
    for (int t = 0; t < 2; ++t) {
        int tex[3];
        ASSERT_TRUE(mesh.GetTexTriangle(t, tex[0], tex[1], tex[2]));
        EXPECT_EQ(mesh.TexVertices()[static_cast<size_t>(tex[2])], MeshTexVertex({1, 0, 0}));
    }
}

// Records that do not fit the mesh (read from a file, or made for another numbering) change
// nothing they cannot name: the result still names only elements that exist.
TEST(LodReduce, RecordsNamingNoElementLeaveAValidMesh) {
    CMesh mesh;
    BuildSquare(mesh);
    CLodRecordList& records = mesh.LodRecords();
    records.SetBaseVertexCount(4);
    ASSERT_TRUE(records.AddCollapse(1, 9)); // "to" is no vertex
    ASSERT_TRUE(records.AddTexChange(0, 1, 0, 0, 0.5f, 0.5f));
    ASSERT_TRUE(records.AddRemovedTriangle(0));
    ASSERT_TRUE(records.AddCollapse(7, 1)); // "from" is no vertex
    ASSERT_TRUE(records.AddRemovedTriangle(1));
    ASSERT_TRUE(records.AddCollapse(3, 2));
    ASSERT_TRUE(records.AddTexChange(1, 7, 0, 0, 0.5f, 0.5f)); // no such corner
    ASSERT_TRUE(records.AddTexChange(6, 0, 0, 0, 0.5f, 0.5f)); // no such triangle
    ASSERT_TRUE(records.AddRemovedTriangle(5));
    ASSERT_TRUE(mesh.ReduceToTriangles(0));
    ExpectValidIndices(mesh);
    EXPECT_EQ(VertexCorners(mesh), std::vector<int>({0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.LodRecords().RecordCount(), 0);
}

TEST(LodReduce, KeepsEveryVertexGroupAboveItsBudget) {
    CMesh mesh;
    BuildSheet(mesh, 9, 9, Bumps);
    CreateVertexGroups(mesh, 3);
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        // Group 0: the left three columns (27), group 1: the rest, group 2: column 4 (9) too.
        int column = v % 9;
        mesh.SetVertexGroups(v, column < 3 ? 0 : 1, column == 4 ? 2 : MESH_NONE, 128);
    }
    const int half = mesh.TriangleCount() / 2;
    ASSERT_TRUE(mesh.ReduceToTriangles(half));
    ExpectValidIndices(mesh);
    EXPECT_EQ(DegenerateTriangles(mesh), 0);
    EXPECT_GE(mesh.TriangleCount(), half);
    int members[3] = {};
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        for (int g = 0; g < 3; ++g) {
            members[g] += mesh.IsInVertexGroup(v, g) ? 1 : 0;
        }
    }
    EXPECT_GE(members[0], 8);
    EXPECT_GE(members[1], 8);
    EXPECT_GE(members[2], 8);
}

TEST(LodReduce, SectionedCopyRefuses) {
    CMesh model;
    BuildSheet(model, 4, 4, Bumps);
    CSectionedMesh sectioned;
    ASSERT_TRUE(sectioned.BuildSections(model));
    const std::string before = DumpMesh(sectioned);
    EXPECT_FALSE(sectioned.ReduceToTriangles(4));
    EXPECT_EQ(DumpMesh(sectioned), before);
    CSectionedMesh plain;
    ASSERT_TRUE(plain.CopyFromMesh(model));
    EXPECT_TRUE(plain.ReduceToTriangles(4));
    EXPECT_LT(plain.TriangleCount(), model.TriangleCount());
}

TEST(LodRecordsLifetime, EditsThatRenumberDiscardTheRecords) {
    struct Case {
        const char* name;
        std::function<void(CMesh&)> prepare; // before the records are made
        std::function<void(CMesh&)> edit;
        bool kept;
    };
    auto none = [](CMesh&) {};
    auto addUnusedVertex = [](CMesh& m) { m.AddVertex({7, 7, 7}); };
    auto addTwin = [](CMesh& m) {
        int twin = m.AddVertex(m.Vertices()[0]);
        m.SetVertexGroups(twin, m.VertexGroup1(0), MESH_NONE, 0);
        m.SetTriangle(0, twin, 1, 5); // triangle 0 was (0, 1, 5)
    };
    const Case cases[] = {
        {"isolate triangle group", none, [](CMesh& m) { m.IsolateTriGroup(1); }, false},
        {"isolate vertex group", none, [](CMesh& m) { m.IsolateVertexGroup(0); }, false},
        {"delete half", none,
         [](CMesh& m) {
             m.DeleteTrianglesNotIn(SetOf<CTriangleSet>({0, 1, 2}));
         },
         false},
        {"delete none", none,
         [](CMesh& m) {
             CTriangleSet all;
             all.SetBits(0, m.TriangleCount());
             m.DeleteTrianglesNotIn(all);
         },
         true},
        {"remove an unused vertex", addUnusedVertex, [](CMesh& m) { m.RemoveUnusedElements(); },
         false},
        {"remove nothing", none, [](CMesh& m) { m.RemoveUnusedElements(); }, true},
        {"clean a twin", addTwin, [](CMesh& m) { m.CleanMesh(); }, false},
        {"clean a clean mesh", none, [](CMesh& m) { m.CleanMesh(); }, true},
        {"reduce", none, [](CMesh& m) { m.ReduceToTriangles(m.TriangleCount()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMesh mesh;
        BuildSheet(mesh, 4, 3);
        // The right half in a second triangle group; vertex group 0 holds the left columns.
        int right = mesh.CreateTriGroup("right");
        for (int t = 6; t < mesh.TriangleCount(); ++t) {
            mesh.SetTriangleGroup(t, right);
        }
        CreateVertexGroups(mesh, 1);
        for (int v = 0; v < mesh.VertexCount(); ++v) {
            mesh.SetVertexGroups(v, v % 4 < 2 ? 0 : MESH_NONE, MESH_NONE, 0);
        }
        c.prepare(mesh);
        mesh.LodRecords().SetBaseVertexCount(mesh.VertexCount());
        ASSERT_TRUE(mesh.LodRecords().AddCollapse(1, 0));
        ASSERT_TRUE(mesh.LodRecords().AddRemovedTriangle(0));
        c.edit(mesh);
        EXPECT_EQ(mesh.LodRecords().RecordCount(), c.kept ? 1 : 0);
    }
}

TEST(LodRecordsLifetime, ReduceAfterReduceWorksOnTheNewNumbering) {
    CMesh mesh;
    BuildSheet(mesh, 8, 8, Bumps);
    ASSERT_TRUE(mesh.ReduceToTriangles(60));
    const int first = mesh.TriangleCount();
    EXPECT_GE(first, 60);
    ASSERT_TRUE(mesh.ReduceToTriangles(30));
    EXPECT_GE(mesh.TriangleCount(), 30);
    EXPECT_LT(mesh.TriangleCount(), first);
    ExpectValidIndices(mesh);
    EXPECT_EQ(DegenerateTriangles(mesh), 0);
}

} // namespace
