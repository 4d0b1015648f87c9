/*
 * Drives ImportMesh and ExportMesh from a path to a filled mesh or a written file, along with the
 * extension lookup and the filter text they go with. A test queues its prompter answers first,
 * because the call takes them in the order the questions come up, then checks the returned path,
 * the failure and the mesh. Two results are kept apart throughout: a cancelled question gives no
 * path and a failure that counts as cancelled, while a refused file gives no path and a reason.
 */
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ModelDispatch : public CTempFolderTest {
protected:
    // Lives as long as one test, so answers queued in a loop and questions asked by several calls
    // add up here. Tests that need a clean list per case make their own prompter.
    CScriptedPrompter m_prompter;
};

const char* const TRIANGLE_OBJ = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// A mesh with some content, to show what a failed import must not destroy.
void FillWithTriangle(CMesh& mesh) {
    // The third corner is (0,0,1) where TRIANGLE_OBJ has (0,1,0), but both have three vertices. A
    // vertex count of 3 therefore can't tell this mesh from an imported one; the name "previous"
    // does.
    mesh.AddVertex({0, 0, 0});
    mesh.AddVertex({1, 0, 0});
    mesh.AddVertex({0, 0, 1});
    mesh.AddTriangle(0, 1, 2);
    mesh.SetMeshName("previous");
}

} // namespace

TEST(ModelExtension, ClassifiesIgnoringCase) {
    // Expected values are rows of the format table, or -1 when no row matches. "dir.v1/model" is
    // the case for looking at the file name only: its one dot belongs to the folder. "file." has a
    // dot with nothing after it and matches no row either.
    const std::pair<const char*, int> cases[] = {
        {"MODEL.OBJ", MODEL_OBJ},
        {"model.obj", MODEL_OBJ},
        {"dir.v1/model", -1},
        {"model", -1},
        {"model.txt", -1},
        {"a/b/c.3DS", MODEL_3DS},
        {"x.u", MODEL_U},
        {"x.ums", MODEL_UMS},
        {"walk.bvh", MODEL_BVH},
        {"p.kvr", MODEL_KVR},
        {"file.", -1},
        {"ship.X", MODEL_X},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(ClassifyModelExtension(path), expected) << path;
    }
}

TEST(ModelExtension, FilterListsEveryRowInOrder) {
    std::string filter = BuildModelFilter();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // filter begins with these two rows.
    EXPECT_EQ(filter.rfind("3D Studio Files (*.3ds)|*.3ds|Biovision Files (*.bvh)|*.bvh|", 0), 0u);
    EXPECT_NE(filter.find("|DirectX Files (*.x)|*.x|All Files (*.*)|*.*||"), std::string::npos);
}

TEST_F(ModelDispatch, ImportAsksForTheNameAndFillsTheMesh) {
    std::string path = Write("tri.obj", TRIANGLE_OBJ);
    m_prompter.QueueText("hero");
    CMesh mesh;
    MeshIoFailure failure;
    std::optional<std::string> source = ImportMesh(mesh, path, m_prompter, failure);
    ASSERT_TRUE(source) << failure.reason;
    // The test may hold a path in another form, so it is made absolute before it is compared with
    // the returned source.
    EXPECT_EQ(*source, fs::absolute(path).string());
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.TriangleCount(), 1);
    EXPECT_EQ(mesh.MeshName(), "hero");
    // A path was passed in, so the name is the one thing asked for; a second question would mean
    // that the file dialog had opened as well.
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Please enter a name for this mesh:");
    EXPECT_EQ(m_prompter.Questions()[0].extra, "mesh");
}

// Whatever goes wrong before the end, the mesh the user had stays as it was.
TEST_F(ModelDispatch, FailedOrCancelledImportKeepsTheMesh) {
    // One way for an import to stop. The two flags are independent: nameAnswered scripts the
    // prompter, expectReason says whether the stop is a refusal with a reason or a plain cancel.
    struct Case {
        const char* name;
        std::string file;    // file name, empty to cancel the file dialog
        std::string content; // written when file is set
        bool nameAnswered;
        bool expectReason;
    };
    const Case cases[] = {
        {"file dialog cancelled", "", "", true, false},
        {"unknown extension", "notes.txt", "hello", true, true},
        {"no reader yet", "thing.dxf", "0\nSECTION\n", true, true},
        {"missing file", "absent.obj", "", true, true},
        {"broken file", "bad.obj", "v 0 0 0\nf 1 2 9\n", true, true},
        {"name prompt cancelled", "tri.obj", TRIANGLE_OBJ, false, false},
    };
    for (const Case& c : cases) {
        CScriptedPrompter prompter;
        std::string path;
        // An empty path makes ImportMesh ask for a file, so this cancel has to be queued ahead of
        // the name answer below.
        if (c.file.empty()) {
            prompter.QueueCancel();
        } else {
            path = (m_dir / c.file).string();
            // "absent.obj" has a name but no content, so it is not created and the import gets a
            // path to nothing.
            if (!c.content.empty()) {
                Write(c.file, c.content);
            }
        }
        if (c.nameAnswered) {
            prompter.QueueText("named");
        } else {
            prompter.QueueCancel();
        }
        CMesh mesh;
        FillWithTriangle(mesh);
        MeshIoFailure failure;
        EXPECT_FALSE(ImportMesh(mesh, path, prompter, failure)) << c.name;
        // Cancelling and giving a reason exclude each other: the two prompt cases must count as
        // cancelled, the four file cases must not.
        EXPECT_EQ(failure.Cancelled(), !c.expectReason) << c.name << ": " << failure.reason;
        EXPECT_EQ(mesh.VertexCount(), 3) << c.name;
        EXPECT_EQ(mesh.MeshName(), "previous") << c.name;
    }
}

TEST_F(ModelDispatch, ExportWritesOnlyWhatItCanAndLeavesNoPartialFile) {
    CMesh mesh;
    FillWithTriangle(mesh);
    mesh.EnsureDefaults();
    MeshIoFailure failure;
    // Some of these types have a row in the table and ".txt" has none, yet the outcome is the
    // same: no path, and a failure that is not a cancel.
    for (const char* refused :
         {"out.md2", "out.fm", "out.bvh", "out.dxf", "out.u", "out.ums", "out.x", "out.txt"}) {
        EXPECT_FALSE(ExportMesh(mesh, (m_dir / refused).string(), m_prompter, failure)) << refused;
        EXPECT_FALSE(failure.Cancelled()) << refused;
    }
    std::string target = (m_dir / "out.obj").string();
    std::optional<std::string> written = ExportMesh(mesh, target, m_prompter, failure);
    ASSERT_TRUE(written) << failure.reason;
    // A successful export also moves the mesh's own source path to the file just written.
    EXPECT_EQ(mesh.SourcePath(), *written);
    std::vector<std::string> left;
    // The whole folder is compared, so a file left by one of the refused exports, or a temporary
    // one beside the target, would show up. Nothing else may be written to m_dir before this
    // point.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"out.obj"});

    CMesh back;
    // Reading back goes through the normal import, which asks for a name, so an answer must be
    // waiting.
    m_prompter.QueueText("again");
    ASSERT_TRUE(ImportMesh(back, target, m_prompter, failure)) << failure.reason;
    EXPECT_EQ(back.VertexCount(), 3);
    EXPECT_EQ(back.TriangleCount(), 1);
}

TEST_F(ModelDispatch, ExportIntoAMissingFolderFailsWithAReason) {
    CMesh mesh;
    FillWithTriangle(mesh);
    MeshIoFailure failure;
    EXPECT_FALSE(
        ExportMesh(mesh, (m_dir / "no" / "such" / "out.obj").string(), m_prompter, failure));
    // The missing folders are neither created nor taken for a cancel by the user.
    EXPECT_FALSE(failure.Cancelled());
}

// A ".x" model comes in through the kit's loading: triangles (a quad as two), one texture
// vertex per vertex kept as 0..1, and the default group and material so that it shows.
TEST_F(ModelDispatch, DirectXImportTakesTrianglesAndQuads) {
    // The header leaves the Mesh block open after its four corners. The face list and the texture
    // coordinates are appended to it, and the "}" added in the loop closes it.
    const std::string header = "xof 0303txt 0032\nMesh {\n 4;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n"
                               " 1.0;1.0;0.0;,\n 0.0;1.0;0.0;;\n";
    const std::string texCoords = " MeshTextureCoords {\n  4;\n  0.0;0.0;,\n  1.0;0.0;,\n"
                                  "  1.0;1.0;,\n  0.0;1.0;;\n }\n";
    // Both lists cover the same square: triangles 0,1,2 and 0,2,3, or the single quad 0,1,2,3. The
    // expected counts below are therefore the same for both.
    for (const std::string& faces :
         {std::string(" 2;\n 3;0,1,2;,\n 3;0,2,3;;\n"), std::string(" 1;\n 4;0,1,2,3;;\n")}) {
        std::string path = Write("model.x", header + faces + texCoords + "}\n");
        CMesh mesh;
        MeshIoFailure failure;
        m_prompter.QueueText("crate");
        ASSERT_TRUE(ImportMesh(mesh, path, m_prompter, failure)) << faces << failure.reason;
        EXPECT_EQ(mesh.VertexCount(), 4) << faces;
        EXPECT_EQ(mesh.TriangleCount(), 2) << faces;
        EXPECT_EQ(mesh.TexVertexCount(), 4) << faces;
        EXPECT_EQ(mesh.TriGroupCount(), 1) << faces;
        EXPECT_EQ(mesh.MaterialCount(), 1) << faces;
        EXPECT_EQ(mesh.MeshName(), "crate") << faces;
        for (const MeshTexVertex& texVertex : mesh.TexVertices()) {
            EXPECT_GE(texVertex.u, 0.0f);
            EXPECT_LE(texVertex.u, 1.0f);
            EXPECT_GE(texVertex.v, 0.0f);
            EXPECT_LE(texVertex.v, 1.0f);
        }
    }
}

// The kit's reason for refusing a ".x" file is the import's, and the mesh stays as it was.
TEST_F(ModelDispatch, DirectXRefusalsKeepTheKitsReason) {
    // 2731 triangles of their own corners: 8193 vertices.
    std::string vertices, faces;
    // The count of 2731 is the smallest that passes the limit, as 2730 triangles give 8190
    // vertices. Triangles stay far below 8192, so it is the vertex limit that refuses the file.
    // The last entry of either list ends in a semicolon instead of a comma.
    for (int t = 0; t < 2731; ++t) {
        vertices += std::to_string(t) + ";0;0;," + std::to_string(t) + ";1;0;," +
                    std::to_string(t) + ";0;1;" + (t < 2730 ? ",\n" : ";\n");
        faces += "3;" + std::to_string(3 * t) + "," + std::to_string(3 * t + 1) + "," +
                 std::to_string(3 * t + 2) + (t < 2730 ? ";,\n" : ";;\n");
    }
    // Pairs of path and expected reason, where an empty reason means that the import must succeed.
    // In "outside.x" corners count from 0, so with three vertices the highest valid one is 2.
    std::vector<std::pair<std::string, std::string>> cases = {
        {Write("empty.x", ""), "XFile is too small."},
        {Write("outside.x", "xof 0303txt 0032\nMesh {\n3;\n0;0;0;,\n1;0;0;,\n0;1;0;;\n"
                            "1;\n3;0,1,3;;\n}\n"),
         "face 1 of mesh 1 names vertex 3, but the mesh has 3 vertices"},
        {Write("large.x",
               "xof 0303txt 0032\nMesh {\n8193;\n" + vertices + "2731;\n" + faces + "}\n"),
         "the file holds more than 8192 vertices"},
    };
    const std::string samples = std::string(QUORVANE_TESTDATA) + "/x/";
    // The sample files are optional: without the folder the three written cases still run.
    if (fs::is_directory(samples)) {
        cases.push_back({samples + "malformed_skinweights_oob.x", "the reader crashed"});
        cases.push_back({samples + "fromtruespace_bin32.x", ""});
    }
    for (const auto& [path, reason] : cases) {
        CMesh mesh;
        FillWithTriangle(mesh);
        MeshIoFailure failure;
        // Refused files may leave their answer in the shared prompter. That does no harm, as the
        // same text is queued for all cases.
        m_prompter.QueueText("imported");
        bool imported = bool(ImportMesh(mesh, path, m_prompter, failure));
        EXPECT_EQ(imported, reason.empty()) << path << ": " << failure.reason;
        // The reason is compared in full, which also checks that a successful import leaves it
        // empty.
        EXPECT_EQ(failure.reason, reason) << path;
        if (!imported) {
            EXPECT_EQ(mesh.MeshName(), "previous") << path;
            EXPECT_EQ(mesh.VertexCount(), 3) << path;
        }
    }
}
