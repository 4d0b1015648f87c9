// The mesh model's edge cases, one row each: the situations where a slip in the storage rules,
// the renumbering or the defaults would go unnoticed by ordinary use.

#include "MeshFixtures.h"

#include <functional>

namespace {

// Runs a table of small, independent checks on CMesh: copying, vertex removal, texture vertex
// lookup, default groups and materials, triangle counts and name limits. Each row pairs a sentence
// describing the expected behaviour with a function that builds its own mesh, so rows share no
// state and their order does not matter. The single test at the end walks the table and puts the
// row's sentence in the trace. The checks return void because the ASSERT macros leave the
// enclosing function with a plain return.
struct EdgeCase {
    const char* name;
    std::function<void()> check;
};

// Runs once for a target that sizes itself and once for one allocated up front. The target is
// filled first, so anything the copy fails to clear shows up.
void CopyEmptyIntoFilled(bool fixedTarget) {
    CMesh target;
    if (fixedTarget) {
        ASSERT_TRUE(target.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS,
                                    MESH_MAX_ELEMENTS));
    }
    BuildQuadRow(target, 3);
    target.SetMeshName("old");
    CMesh empty;
    EXPECT_TRUE(target.CopyFrom(empty));
    ExpectEmpty(target);
    // With no triangles left, even index 0 names nothing and must read as MESH_NONE, not as the
    // group the old first triangle had.
    EXPECT_EQ(target.TriangleGroup(0), MESH_NONE);
    // CopyFrom replaces the content but leaves the target's own storage mode, whatever the source
    // uses.
    EXPECT_EQ(target.IsFixedCapacity(), fixedTarget);
}

// Vertex 2 is a corner of three triangles in a row of two quads, so the call must refuse.
// Comparing whole dumps also catches a refusal that comes after part of the renumbering is done.
void DeleteUsedVertexOnlyIfUnused() {
    CMesh mesh;
    BuildQuadRow(mesh, 2);
    const std::string before = DumpMesh(mesh);
    EXPECT_FALSE(mesh.DeleteVertex(2, true));
    EXPECT_EQ(DumpMesh(mesh), before);
}

void DeleteVertexRenumbersCornersAbove() {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.CreateVertexGroup("g");
    // Only vertex 2 gets a group, which makes it possible to tell below whether group data travels
    // with the vertex or stays at the old index.
    mesh.SetVertexGroups(2, 0, MESH_NONE, 0);
    ASSERT_TRUE(mesh.DeleteVertex(1, false));
    EXPECT_EQ(mesh.VertexCount(), 3);
    // Corners above 1 move down; the corner that named 1 now names the vertex moved into 1.
    EXPECT_EQ(VertexCorners(mesh), (std::vector<int>{0, 1, 1, 0, 1, 2}));
    EXPECT_EQ(mesh.Vertices()[1], C3dVector(1, 1, 0));
    EXPECT_EQ(mesh.VertexGroup1(1), 0); // the group moved with its vertex
    EXPECT_EQ(mesh.VertexGroup1(2), MESH_NONE);
}

// Fills the table completely, because the search has to come before the capacity check: a full
// table can still return an existing entry. The stored w of 7 shows that matching looks at u and v
// only.
void FindOrAddTexVertexAtCapacity() {
    CMesh mesh;
    for (int i = 0; i < MESH_MAX_ELEMENTS; ++i) {
        ASSERT_EQ(mesh.AddTexVertex({static_cast<float>(i), 0.5f, 7.0f}), i);
    }
    EXPECT_EQ(mesh.FindOrAddTexVertex(100.0, 0.5), 100);
    // No stored u is 0.25, so this would need a new entry, and the full table answers -1 without
    // growing.
    EXPECT_EQ(mesh.FindOrAddTexVertex(0.25, 0.5), -1);
    EXPECT_EQ(mesh.TexVertexCount(), MESH_MAX_ELEMENTS);
}

void FindOrAddTexVertexAddsWithZeroW() {
    CMesh mesh;
    BuildSquare(mesh);
    // The square already has a texture vertex at (1, 1), so its index 2 comes back and nothing is
    // added. The next pair is new and lands at index 4, right after the four existing ones.
    EXPECT_EQ(mesh.FindOrAddTexVertex(1.0, 1.0), 2);
    EXPECT_EQ(mesh.FindOrAddTexVertex(0.75, 0.125), 4);
    EXPECT_EQ(mesh.TexVertices()[4], (MeshTexVertex{0.75f, 0.125f, 0.0f}));
    // The match is exact on the stored float widened to double: 0.1 is stored as the float
    // nearest to it, which the double 0.1 does not equal, while that float itself matches.
    EXPECT_EQ(mesh.FindOrAddTexVertex(0.1, 0.0), 5);
    EXPECT_EQ(mesh.FindTexVertex(0.1, 0.0), -1);
    EXPECT_EQ(mesh.FindTexVertex(0.1f, 0.0), 5);
}

void DominantGroupByWeight() {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.CreateVertexGroup("first");
    mesh.CreateVertexGroup("second");
    // Covers the whole weight range to pin the switch-over: 128 still gives the first group, 129
    // gives the second.
    for (int weight = 0; weight <= 255; ++weight) {
        ASSERT_TRUE(mesh.SetVertexGroups(0, 0, 1, weight));
        EXPECT_EQ(mesh.DominantVertexGroup(0), weight <= 128 ? 0 : 1) << "weight " << weight;
    }
    EXPECT_EQ(mesh.DominantVertexGroup(-1), MESH_NONE);
    EXPECT_EQ(mesh.DominantVertexGroup(4), MESH_NONE);
}

// The mesh has vertices and triangles but no groups, materials or texture vertices, so each
// default has to be created and linked to the others.
void EnsureDefaultsOnBareMesh() {
    CMesh mesh;
    mesh.AddVertex({0, 0, 0});
    mesh.AddVertex({1, 0, 0});
    mesh.AddVertex({0, 1, 0});
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 1, 0);
    mesh.EnsureDefaults();
    ASSERT_EQ(mesh.TriGroupCount(), 1);
    EXPECT_EQ(mesh.TriGroupName(0), "default");
    EXPECT_EQ(mesh.TriangleGroup(0), 0);
    EXPECT_EQ(mesh.TriangleGroup(1), 0);
    ASSERT_EQ(mesh.MaterialCount(), 1);
    EXPECT_EQ(mesh.MaterialName(0), "skin");
    EXPECT_EQ(mesh.TriGroupMaterial(0), 0);
    ASSERT_EQ(mesh.TexVertexCount(), 3);
    EXPECT_EQ(mesh.TexVertices()[1], (MeshTexVertex{0.0f, 0.999f, 0.0f}));
    EXPECT_EQ(mesh.TexVertices()[2], (MeshTexVertex{0.999f, 0.0f, 0.0f}));
    // Both triangles share the same three texture vertices in the order 0, 1, 2, although the
    // second one lists its vertices as 2, 1, 0.
    for (int t = 0; t < 2; ++t) {
        int a, b, c;
        ASSERT_TRUE(mesh.GetTexTriangle(t, a, b, c));
        EXPECT_EQ(std::vector<int>({a, b, c}), (std::vector<int>{0, 1, 2}));
    }
    EXPECT_EQ(mesh.TexTriangleRecords()[2].cornerCount, 0);
}

void EnsureDefaultsGivesUngroupedMaterialsTheirOwn() {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    // Group 1 loses its material while the three existing materials stay, so the new one is
    // appended at index 3 and only this group is linked to it.
    mesh.SetTriGroupMaterial(1, MESH_NONE);
    mesh.EnsureDefaults();
    EXPECT_EQ(mesh.MaterialCount(), 4);
    EXPECT_EQ(mesh.MaterialName(3), "skinTG1");
    EXPECT_EQ(mesh.TriGroupMaterial(1), 3);
}

void EnsureDefaultsLeavesCompleteMesh() {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    const std::string before = DumpMesh(mesh);
    mesh.EnsureDefaults();
    EXPECT_EQ(DumpMesh(mesh), before);
}

void SetTriangleCountWritesMarkers() {
    CMesh mesh;
    ASSERT_TRUE(mesh.Allocate(8, 8, 8, 8));
    BuildQuadRow(mesh, 2);
    // Starting from four triangles, the counts shrink, empty, refill and shrink again, so the
    // marker has to be written anew each time and not just once.
    for (int n : {3, 0, 4, 2}) {
        ASSERT_TRUE(mesh.SetTriangleCount(n));
        for (auto records :
             {mesh.TriangleRecords(), mesh.TexTriangleRecords(), mesh.NormalTriangleRecords()}) {
            ASSERT_EQ(records.size(), static_cast<size_t>(n) + 1);
            EXPECT_EQ(records[static_cast<size_t>(n)].cornerCount, 0) << "n " << n;
        }
    }
    // Nine exceeds the eight allocated, and a negative count is refused too; both leave the count
    // at the last accepted value, 2.
    EXPECT_FALSE(mesh.SetTriangleCount(9));
    EXPECT_FALSE(mesh.SetTriangleCount(-1));
    EXPECT_EQ(mesh.TriangleCount(), 2);
}

void LongGroupNamesAreCut() {
    CMesh mesh;
    const std::string wanted(40, 'g');
    int first = mesh.CreateTriGroup(wanted);
    EXPECT_EQ(mesh.TriGroupName(first), wanted.substr(0, 31));
    // The search cuts the wanted name in the same way, so a caller can look up a group by the long
    // name it was created with.
    EXPECT_EQ(mesh.FindTriGroup(wanted), first);
    // The cut name is already taken, so the second group needs a different one that still fits in
    // 31 characters.
    int second = mesh.CreateTriGroup(wanted);
    ASSERT_NE(second, MESH_NONE);
    EXPECT_NE(mesh.TriGroupName(second), mesh.TriGroupName(first));
    EXPECT_LE(mesh.TriGroupName(second).size(), 31u);
}

void LongMaterialNamesAreCut() {
    CMesh mesh;
    const std::string wanted(300, 'm');
    int material = mesh.AddMaterial(wanted, -1, -1);
    EXPECT_EQ(mesh.MaterialName(material), wanted.substr(0, 255));
    EXPECT_EQ(mesh.FindMaterial(wanted), material);
    // A prefix one character shorter than the stored name must not match, so the comparison covers
    // the full stored length.
    EXPECT_EQ(mesh.FindMaterial(wanted.substr(0, 254)), -1);
}

TEST(MeshEdgeCases, Table) {
    const EdgeCase cases[] = {
        {"copying an empty mesh into an exact mesh with content empties it",
         [] { CopyEmptyIntoFilled(false); }},
        {"copying an empty mesh into a fixed mesh with content empties it",
         [] { CopyEmptyIntoFilled(true); }},
        {"DeleteVertex only-if-unused on a used vertex changes nothing",
         DeleteUsedVertexOnlyIfUnused},
        {"DeleteVertex renumbers every corner above the removed index",
         DeleteVertexRenumbersCornersAbove},
        {"FindOrAddTexVertex at capacity finds a match and refuses a new one",
         FindOrAddTexVertexAtCapacity},
        {"FindOrAddTexVertex finds exact matches and adds with w = 0",
         FindOrAddTexVertexAddsWithZeroW},
        {"DominantVertexGroup: first group up to weight 128, second above", DominantGroupByWeight},
        {"EnsureDefaults on a bare mesh makes 'default', 'skin' and three texture vertices",
         EnsureDefaultsOnBareMesh},
        {"EnsureDefaults gives a group without material a 'skinTG' one",
         EnsureDefaultsGivesUngroupedMaterialsTheirOwn},
        {"EnsureDefaults changes nothing on a complete mesh", EnsureDefaultsLeavesCompleteMesh},
        {"SetTriangleCount puts the end marker at record n of every array",
         SetTriangleCountWritesMarkers},
        {"group names are cut to 31 characters before storing, finding and making unique",
         LongGroupNamesAreCut},
        {"material names are cut to 255 characters", LongMaterialNamesAreCut},
    };
    for (const EdgeCase& edgeCase : cases) {
        // An ASSERT that fails inside a check ends that check only; the loop goes on, and this
        // trace tells which row failed.
        SCOPED_TRACE(edgeCase.name);
        edgeCase.check();
    }
}

} // namespace
