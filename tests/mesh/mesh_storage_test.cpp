// Storage modes and copying: fixed capacity keeps its arrays through clearing and copying,
// exact mode sizes them to the content, and a copy shows everything its source shows.

#include "MeshFixtures.h"

#include <functional>

namespace {

// The members stand in the order of the arguments of Allocate, so a braced list such as {100, 200,
// 100, 100} reads the same in both places.
struct Capacities {
    int vertices, triangles, texVertices, normals;
    bool operator==(const Capacities&) const = default;
};

Capacities CapacitiesOf(const CMesh& mesh) {
    return {mesh.VertexCapacity(), mesh.TriangleCapacity(), mesh.TexVertexCapacity(),
            mesh.NormalCapacity()};
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so a
// mismatch reads like 8/6/1/1 instead of raw bytes.
void PrintTo(const Capacities& c, std::ostream* os) {
    *os << c.vertices << "/" << c.triangles << "/" << c.texVertices << "/" << c.normals;
}

// The mesh every copy test copies: groups of both kinds, materials, names and records.
void BuildSource(CMesh& mesh) {
    BuildQuadRow(mesh, 3);
    mesh.SetTriGroupDamageJoint(1, 7);
    mesh.SetTriGroupAttributes(2, -5);
    mesh.SetSourcePath("/models/row.obj");
    mesh.SetObjectName("row");
    mesh.SetMeshName("Row of quads");
    mesh.SetJointRelative(true);
    mesh.LodRecords().SetBaseVertexCount(mesh.VertexCount());
    // Only the collapse counts as a record: after these three calls RecordCount() is 1, which the
    // last test of the file relies on.
    mesh.LodRecords().AddCollapse(3, 2);
    mesh.LodRecords().AddRemovedTriangle(1);
    mesh.LodRecords().AddTexChange(0, 2, 0.5f, 0.25f, 0.5f, 0.25f);
}

TEST(MeshStorage, AllocateGivesFixedCapacityAndRefusesBadCounts) {
    struct Case {
        Capacities request;
        bool ok;
    };
    // Both ends of the range are valid requests, 0 and MESH_MAX_ELEMENTS. One bad count, just
    // below or just above it, refuses the whole request even when the other three are fine.
    const Case cases[] = {
        {{10, 20, 5, 0}, true},
        {{MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS}, true},
        {{0, 0, 0, 0}, true},
        {{-1, 4, 4, 4}, false},
        {{4, 4, 4, MESH_MAX_ELEMENTS + 1}, false},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        // The mesh is filled first to show that Allocate discards the old content in either case.
        // After a refusal the mesh is empty, in exact mode and with all capacities at 0, not in
        // its former state.
        BuildQuadRow(mesh, 2);
        const Capacities& r = c.request;
        EXPECT_EQ(mesh.Allocate(r.vertices, r.triangles, r.texVertices, r.normals), c.ok);
        EXPECT_EQ(mesh.IsFixedCapacity(), c.ok);
        EXPECT_EQ(CapacitiesOf(mesh), (c.ok ? r : Capacities{0, 0, 0, 0}));
        ExpectEmpty(mesh);
    }
}

TEST(MeshStorage, ClearKeepsFixedStorageAndFreesExactStorage) {
    CMesh fixed;
    ASSERT_TRUE(fixed.Allocate(100, 200, 100, 100));
    CMesh exact;
    for (CMesh* mesh : {&fixed, &exact}) {
        BuildSource(*mesh);
        mesh->Clear();
        ExpectEmpty(*mesh);
    }
    EXPECT_TRUE(fixed.IsFixedCapacity());
    EXPECT_EQ(CapacitiesOf(fixed), (Capacities{100, 200, 100, 100}));
    EXPECT_FALSE(exact.IsFixedCapacity());
    EXPECT_EQ(CapacitiesOf(exact), (Capacities{0, 0, 0, 0}));
    // A cleared fixed mesh is filled again in place.
    BuildSource(fixed);
    EXPECT_EQ(fixed.VertexCapacity(), 100);

    // Unlike Clear, Release also ends the fixed mode, so the mesh is back to exact storage with no
    // capacity.
    fixed.Release();
    EXPECT_FALSE(fixed.IsFixedCapacity());
    EXPECT_EQ(CapacitiesOf(fixed), (Capacities{0, 0, 0, 0}));
}

// The target's mode decides the capacities, whatever the source uses. An exact target ends at the
// source's counts, 8/6/1/1, even if it held a larger model before. A fixed target keeps its arrays
// when they are large enough. One allocated as 2/2/0/0 grows to 8/6/1/1 and still counts as fixed.
TEST(MeshStorage, CopyIsExactAndKeepsTheTargetsMode) {
    struct Case {
        const char* name;
        std::function<void(CMesh&)> prepare;
        bool fixed;
        Capacities expected; // capacities after the copy
    };
    const Case cases[] = {
        {"new exact mesh", [](CMesh&) {}, false, {8, 6, 1, 1}},
        {"exact mesh holding a larger model",
         [](CMesh& m) { BuildQuadRow(m, 20); },
         false,
         {8, 6, 1, 1}},
        {"full-capacity mesh",
         [](CMesh& m) {
             m.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
         },
         true,
         {MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS}},
        {"fixed mesh holding a larger model",
         [](CMesh& m) {
             m.Allocate(100, 100, 100, 100);
             BuildQuadRow(m, 20);
         },
         true,
         {100, 100, 100, 100}},
        {"fixed mesh too small for the source grows",
         [](CMesh& m) { m.Allocate(2, 2, 0, 0); },
         true,
         {8, 6, 1, 1}},
    };
    for (bool fixedSource : {false, true}) {
        // A reader's temporary is a full-capacity source; an exact copy still fits the counts.
        CMesh source;
        if (fixedSource) {
            source.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS,
                            MESH_MAX_ELEMENTS);
        }
        BuildSource(source);
        // Taken once before any copy, this dump is compared with each target and again with the
        // source, so a copy that alters its source fails here too.
        const std::string expected = DumpMesh(source);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fixedSource ? ", fixed source" : ""));
            CMesh target;
            c.prepare(target);
            ASSERT_TRUE(target.CopyFrom(source));
            EXPECT_EQ(DumpMesh(target), expected);
            EXPECT_EQ(target.IsFixedCapacity(), c.fixed);
            EXPECT_EQ(CapacitiesOf(target), c.expected);
            EXPECT_EQ(DumpMesh(source), expected);
        }
    }
}

// Copying into itself must not empty the target first, since that would destroy the source before
// it is read. Both modes are tried because they handle their arrays differently.
TEST(MeshStorage, CopyOfItselfChangesNothing) {
    for (bool fixed : {false, true}) {
        CMesh mesh;
        if (fixed) {
            mesh.Allocate(50, 50, 50, 50);
        }
        BuildSource(mesh);
        const std::string before = DumpMesh(mesh);
        EXPECT_TRUE(mesh.CopyFrom(mesh));
        EXPECT_EQ(DumpMesh(mesh), before);
    }
}

TEST(MeshStorage, CopiedNamesUseTheTargetsStorage) {
    // Fixed-capacity slots receive the text in place; the copy is independent of the source.
    CMesh fixed;
    fixed.Allocate(10, 10, 10, 10);
    CMesh source;
    BuildSource(source);
    ASSERT_TRUE(fixed.CopyFrom(source));
    // Clearing the source before the checks proves that the names and records belong to the copy.
    // A copy that merely pointed at the source's text would fail below.
    source.Clear();
    EXPECT_EQ(fixed.TriGroupName(2), "quad2");
    EXPECT_EQ(fixed.VertexGroupName(2), "all");
    EXPECT_EQ(fixed.MaterialName(1), "mat1");
    EXPECT_EQ(fixed.LodRecords().RecordCount(), 1);
}

} // namespace
