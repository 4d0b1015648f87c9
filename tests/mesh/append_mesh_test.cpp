// Joining the meshes of one file into the working mesh.

#include "MeshFixtures.h"

#include "mesh/AppendMesh.h"

namespace {

// Both tests build small quad rows and hand them to AppendMesh, which adds the source's elements
// after the target's and so shifts source indices by the target's old counts. Groups and materials
// go by name instead: a name the target has is reused, a new one is added. A join that would pass
// the element limit returns false and leaves the target's counts as they were.
TEST(AppendMesh, RenumbersCornersAndMatchesGroupsAndMaterialsByName) {
    CMesh target;
    BuildQuadRow(target, 1); // quad0 / mat0, vertex groups v0 v1 all
    target.LodRecords().SetBaseVertexCount(4);
    ASSERT_TRUE(target.LodRecords().AddCollapse(1, 0));
    CMesh source;
    BuildQuadRow(source, 2); // quad0 quad1 / mat0 mat1, the same vertex groups
    source.CreateVertexGroup("extra");
    source.SetVertexGroups(5, 3, MESH_NONE, 0);

    ASSERT_TRUE(AppendMesh(target, source));

    EXPECT_EQ(target.VertexCount(), 4 + 6);
    EXPECT_EQ(target.TriangleCount(), 2 + 4);
    EXPECT_EQ(target.TexVertexCount(), 2);
    EXPECT_EQ(target.NormalCount(), 2);
    int a = 0, b = 0, c = 0;
    // Triangle 2 is the source's first, (0, 2, 3), moved up by the target's 4 vertices.
    ASSERT_TRUE(target.GetTriangle(2, a, b, c));
    EXPECT_EQ((std::vector{a, b, c}), (std::vector{4 + 0, 4 + 2, 4 + 3}));
    ASSERT_TRUE(target.GetTexTriangle(5, a, b, c));
    EXPECT_EQ((std::vector{a, b, c}), (std::vector{1, 1, 1}));
    EXPECT_EQ(target.TriGroupCount(), 2);
    EXPECT_EQ(TriangleGroups(target), (std::vector{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(target.MaterialCount(), 2);
    EXPECT_EQ(target.MaterialName(target.TriGroupMaterial(1)), "mat1");
    EXPECT_EQ(target.VertexGroupCount(), 4);
    EXPECT_EQ(target.VertexGroup1(4 + 5), 3);
    EXPECT_EQ(target.VertexGroup1(4 + 1), 1);
    EXPECT_EQ(target.VertexGroup2(4 + 1), 2);
    EXPECT_EQ(target.VertexWeight2(4 + 3), 3);
    // The old records name the old numbering.
    EXPECT_EQ(target.LodRecords().RecordCount(), 0);
}

TEST(AppendMesh, RefusesWhatWouldPassTheLimitsAndKeepsTheTarget) {
    CMesh target;
    BuildQuadRow(target, 1);
    CMesh source;
    // One vertex too many: 4 + (MESH_MAX_ELEMENTS - 3) is MESH_MAX_ELEMENTS + 1.
    for (int v = 0; v < MESH_MAX_ELEMENTS - 3; ++v) {
        source.AddVertex({static_cast<float>(v), 0, 0});
    }
    EXPECT_FALSE(AppendMesh(target, source));
    EXPECT_EQ(target.VertexCount(), 4);
    EXPECT_EQ(target.TriangleCount(), 2);
}

} // namespace
