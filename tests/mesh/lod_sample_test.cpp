// Reducing real models made by other people to half their triangles and as far as the records go
// (the OBJ reader only loads them).

#include "MeshFixtures.h"
#include "TestFiles.h"
#include "formats/CObjFile.h"

#include <memory>

namespace {

std::vector<int> GroupMembers(const CMesh& mesh) {
    std::vector<int> members(static_cast<size_t>(mesh.VertexGroupCount()), 0);
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        for (int g = 0; g < mesh.VertexGroupCount(); ++g) {
            members[static_cast<size_t>(g)] += mesh.IsInVertexGroup(v, g) ? 1 : 0;
        }
    }
    return members;
}

// regr01.obj holds vertex groups made of separate parts, some a lone quad, whose collapses can
// leave corners without a triangle.
TEST(LodSamples, ReducingKeepsEveryGroupAndNoDegenerateTriangle) {
    std::optional<std::filesystem::path> folder = SampleFolder("obj");
    if (!folder) {
        GTEST_SKIP() << "no sample files";
    }
    for (const char* name : {"spider.obj", "plane.obj", "map-bump.obj", "regr01.obj"}) {
        SCOPED_TRACE(name);
        auto model = std::make_unique<CMesh>();
        ASSERT_TRUE(model->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS,
                                    MESH_MAX_ELEMENTS));
        CObjFile file;
        ASSERT_TRUE(file.OpenTextRead((*folder / name).string()));
        ASSERT_TRUE(file.ReadMesh(*model, 0, false)) << file.Error();
        ASSERT_TRUE(model->CleanMesh());
        const std::vector<int> before = GroupMembers(*model);
        ASSERT_TRUE(model->EnsureLodRecords());
        const int half = model->TriangleCount() / 2;
        for (int target : {half, 0}) {
            SCOPED_TRACE(target);
            auto mesh = std::make_unique<CMesh>();
            ASSERT_TRUE(mesh->CopyFrom(*model));
            ASSERT_TRUE(mesh->ReduceToTriangles(target));
            if (target == half) {
                EXPECT_GE(mesh->TriangleCount(), half);
            }
            ExpectValidIndices(*mesh);
            EXPECT_EQ(DegenerateTriangles(*mesh), 0);
            const std::vector<int> after = GroupMembers(*mesh);
            for (size_t g = 0; g < before.size(); ++g) {
                EXPECT_GE(after[g], std::min(before[g], 8))
                    << mesh->VertexGroupName(static_cast<int>(g));
            }
        }
    }
}

} // namespace
