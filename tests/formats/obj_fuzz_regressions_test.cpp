#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <string>

// Faults the OBJ fuzz target found, each read again through the program's import.

namespace {

class ObjFuzzRegressions : public CTempFolderTest {
protected:
    // Imports text as the user would (the mesh name answered) into a mesh that already holds
    // the user's square.
    bool Import(const std::string& text, CMesh& mesh, std::string& reason) {
        BuildSquare(mesh);
        mesh.SetMeshName("previous");
        CScriptedPrompter prompter;
        prompter.QueueText("imported");
        MeshIoFailure failure;
        bool read = ImportMesh(mesh, Write("groups.obj", text), prompter, failure).has_value();
        reason = failure.reason;
        return read;
    }
};

// One triangle in each of `groups` groups, each made by `statement` ("g" or "usemtl") and a
// name of its own.
std::string OneTrianglePerGroup(const std::string& statement, int groups) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int g = 0; g < groups; ++g) {
        text += statement + " part" + std::to_string(g) + "\nf 1 2 3\n";
    }
    return text;
}

// A group past the table's 64 left its triangles in no group, which the import reported as
// read and every later save then dropped.
TEST_F(ObjFuzzRegressions, AGroupPastTheTableIsRefusedNotLeftEmpty) {
    for (const char* statement : {"g", "usemtl"}) {
        SCOPED_TRACE(statement);
        CMesh full;
        std::string reason;
        ASSERT_TRUE(Import(OneTrianglePerGroup(statement, MESH_MAX_GROUPS), full, reason))
            << reason;
        EXPECT_EQ(full.TriGroupCount(), MESH_MAX_GROUPS);
        for (int t = 0; t < full.TriangleCount(); ++t) {
            EXPECT_EQ(full.TriangleGroup(t), t) << "triangle " << t;
        }

        CMesh mesh;
        EXPECT_FALSE(Import(OneTrianglePerGroup(statement, MESH_MAX_GROUPS + 1), mesh, reason));
        // Three vertex lines, then two lines per group: the 65th group's line is line 132.
        EXPECT_EQ(reason, "line 132: more than 64 triangle groups");
        EXPECT_EQ(mesh.MeshName(), "previous");
        EXPECT_EQ(mesh.VertexCount(), 4);
    }
}

} // namespace
