/*
 * Checks reading and writing of OBJ text by CObjFile, mostly by writing a small file, reading it
 * into an empty mesh and comparing indices, names and error text. The reader tests pass through
 * ReadText and ReadPath, which open the file, call ReadMesh for one object or for the whole file,
 * and hand back the outcome with its reason. The writer tests compare exact text, then read the
 * result back with CObjFile and with assimp. A rule runs through the reader tests: a read either
 * gives a mesh with valid indices and no error, or an error and an empty mesh.
 */
#include "formats/CObjFile.h"

#include "formats/CObjWriter.h"
#include "mesh/CMesh.h"

#include "CScriptedPrompter.h"
#include "MeshFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <memory>

namespace {

// Makes the empty target for a read, with room for the full number of elements of all four kinds.
// The capacity tests depend on this: a refusal at element 8193 then comes from the limit, not from
// a smaller allocation.
std::unique_ptr<CMesh> WorkingMesh() {
    auto mesh = std::make_unique<CMesh>();
    EXPECT_TRUE(
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS));
    return mesh;
}

// Keeps the outcome of a read after the CObjFile that produced it is gone.
struct ReadResult {
    bool ok = false;
    std::string error;
};

// Opens the file anew for one read and copies the error while the file object still exists. The
// check on opening is an EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value.
ReadResult ReadPath(const std::string& path, CMesh& mesh, int object, bool loadAll) {
    CObjFile file;
    EXPECT_TRUE(file.OpenTextRead(path));
    ReadResult result;
    result.ok = file.ReadMesh(mesh, object, loadAll);
    result.error = file.Error();
    return result;
}

// Writes the text to the test folder and reads it from there. The name matters to tests of default
// names, since a file without a chosen object gives its mesh a name made from the file name.
ReadResult ReadText(const std::string& text, CMesh& mesh, int object = 0, bool loadAll = false,
                    const std::string& name = "model.obj") {
    return ReadPath(WriteFile(TestFolder() / name, text), mesh, object, loadAll);
}

// The material name of each triangle, "" for none.
std::vector<std::string> TriangleMaterials(const CMesh& mesh) {
    std::vector<std::string> names;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        // MESH_NONE is not an index, so it is turned into "" before the material table is asked
        // for a name.
        int material = mesh.TriangleMaterial(t);
        names.push_back(material == MESH_NONE ? "" : mesh.MaterialName(material));
    }
    return names;
}

// Corners come back as mesh indices, which start at 0, while the statements in the test texts
// count from 1: "f 1 2 3" shows up here as {0, 1, 2}.
std::vector<std::array<int, 3>> Triangles(const CMesh& mesh) {
    std::vector<std::array<int, 3>> triangles;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        std::array<int, 3> corners{};
        mesh.GetTriangle(t, corners[0], corners[1], corners[2]);
        triangles.push_back(corners);
    }
    return triangles;
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Ends the last line with a newline too, so that texts can be joined and line N of the file is
// entry N of the list.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\n";
    }
    return text;
}

// Seven vertices, of which the first stands before both objects. Counted from the file's start,
// "first" owns 2 to 4 and "second" owns 5 to 7. In the last face -1 is vertex 7, -2 is vertex 6
// and 1 is the vertex outside both objects, so reading "second" alone must reach back past its own
// start.
const std::string TWO_OBJECTS = Lines({
    "# two boxes",
    "v 0 0 0",
    "o first",
    "v 1 0 0",
    "v 0 1 0",
    "v 0 0 1",
    "f 2 3 4",
    "",
    "# the second one",
    "o second",
    "v 2 0 0",
    "v 0 2 0",
    "v 0 0 2",
    "f 5 6 7",
    "f -1 -2 1",
});

TEST(ObjScan, ObjectsStartAtTheirLineOrTheCommentsBeforeIt) {
    CObjFile file;
    std::string path = WriteFile(TestFolder() / "boxes.obj", TWO_OBJECTS);
    ASSERT_TRUE(file.OpenTextRead(path));
    std::vector<std::string> names;
    int count = 0;
    ASSERT_TRUE(file.ListObjectNames(count, names));
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(file.ObjectCount(), 2);
    // A vertex line stands right before "o first", so nothing is added to the front of this
    // object.
    EXPECT_EQ(file.Object(0).offset, static_cast<int>(TWO_OBJECTS.find("o first")));
    // The match begins at the newline that ends "f 2 3 4". One further is the blank line, so the
    // second object starts at that blank line, ahead of its comment.
    EXPECT_EQ(file.Object(1).offset, static_cast<int>(TWO_OBJECTS.find("\n\n# the") + 1));
}

TEST(ObjScan, AFileWithoutObjectsIsOneNamedAfterTheFile) {
    CObjFile file;
    ASSERT_TRUE(file.OpenTextRead(WriteFile(TestFolder() / "cube.obj", "v 0 0 0\n")));
    std::vector<std::string> names;
    int count = 0;
    file.ListObjectNames(count, names);
    // The name is the file name without its extension, followed by the number 1.
    EXPECT_EQ(names, std::vector<std::string>{"cube1"});
    EXPECT_EQ(file.Object(0).offset, 0);
}

TEST(ObjScan, LongObjectNamesAreCut) {
    CObjFile file;
    // A name of 45 characters keeps its first 39.
    std::string name(45, 'k');
    ASSERT_TRUE(file.OpenTextRead(WriteFile(TestFolder() / "long.obj", "o " + name + "\n")));
    std::vector<std::string> names;
    int count = 0;
    file.ListObjectNames(count, names);
    EXPECT_EQ(names, std::vector<std::string>{name.substr(0, 39)});
}

TEST(ObjChoice, SeveralObjectsOfferLoadAllThenTheFrames) {
    CObjFile file;
    ASSERT_TRUE(file.OpenTextRead(WriteFile(TestFolder() / "boxes.obj", TWO_OBJECTS)));
    CScriptedPrompter prompter;
    // Two questions follow each other, and the answers are queued in that order. Cancelling the
    // first one, the offer to load everything, does not end the import: it leads on to the list of
    // objects.
    prompter.QueueCancel();
    ScriptedAnswer second;
    // The answer's data is the index of the chosen entry, here 1 for "second".
    second.data = 1;
    prompter.Queue(second);
    // The outputs start at values that differ from the expected ones, so object 1 and loadAll
    // false must have been set by the call.
    int defaultObject = -1, sequence = 0, object = 0;
    bool loadAll = true;
    ASSERT_TRUE(
        file.ChooseImportOption(prompter, "", defaultObject, sequence, object, loadAll, true));
    EXPECT_FALSE(loadAll);
    EXPECT_EQ(object, 1);
    ASSERT_EQ(prompter.Questions().size(), 2u);
    EXPECT_EQ(prompter.Questions()[0].kind, "AskImportOption");
    EXPECT_EQ(prompter.Questions()[1].list, (std::vector<std::string>{"first_001", "second_001"}));
}

TEST(ObjRead, OneObjectCountsCornersFromTheFileStart) {
    // What one object must look like when read alone: its vertices renumbered from 0 and its faces
    // in those new numbers. For object 0 the file's vertices 2, 3 and 4 become 0, 1 and 2. For
    // object 1 the vertices 5, 6 and 7 become 0, 1 and 2, and the file's vertex 1 is added behind
    // them as 3.
    struct Case {
        int object;
        std::vector<C3dVector> vertices;
        std::vector<std::array<int, 3>> triangles;
    };
    const Case cases[] = {
        {0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}}},
        // "f -1 -2 1" names the object's last two vertices and the file's first one, which
        // lies before both objects and is taken into this one.
        {1, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 0}}, {{0, 1, 2}, {2, 1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        auto mesh = WorkingMesh();
        ReadResult read = ReadText(TWO_OBJECTS, *mesh, c.object);
        ASSERT_TRUE(read.ok) << read.error;
        std::vector<C3dVector> vertices(mesh->Vertices().begin(), mesh->Vertices().end());
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_EQ(Triangles(*mesh), c.triangles);
        EXPECT_EQ(mesh->ObjectName(), c.object == 0 ? "first" : "second");
        // The object's name is also used as the mesh name.
        EXPECT_EQ(mesh->MeshName(), mesh->ObjectName());
        ExpectValidIndices(*mesh);
    }
}

TEST(ObjRead, CornersOfAnEarlierObjectAreCopiedIn) {
    auto mesh = WorkingMesh();
    // Object "b" owns one vertex, the file's third. Its faces also use vertices 1 and 2, the
    // texture vertex and the normal of object "a", and these must come along even though "a"
    // itself is not read.
    std::string text = Lines({"o a", "v 1 2 3", "vt 0.5 0.25", "vn 0 2 0", "v 4 5 6", "o b",
                              "v 7 8 9", "f 1/1/1 2/1/1 3/1/1", "f 3 1 2"});
    ReadResult read = ReadText(text, *mesh, 1);
    ASSERT_TRUE(read.ok) << read.error;
    // Both faces name the borrowed vertices, yet the mesh ends with three, so a vertex taken over
    // once is used again by later faces.
    ASSERT_EQ(mesh->VertexCount(), 3);
    C3dVector a, b, c;
    // Corners are compared by position and not by index, which leaves the order in which borrowed
    // vertices are added open.
    ASSERT_TRUE(mesh->GetTriangleCorners(0, a, b, c));
    EXPECT_EQ(a, C3dVector(1, 2, 3));
    EXPECT_EQ(b, C3dVector(4, 5, 6));
    EXPECT_EQ(c, C3dVector(7, 8, 9));
    ASSERT_TRUE(mesh->GetTriangleCorners(1, a, b, c));
    EXPECT_EQ(a, C3dVector(7, 8, 9));
    EXPECT_EQ(b, C3dVector(1, 2, 3));
    ASSERT_EQ(mesh->TexVertexCount(), 1);
    // Borrowed elements are converted like the object's own: the second texture coordinate 0.25
    // becomes 1 - 0.25 = 0.75, and the normal (0,2,0) below is brought to length 1.
    EXPECT_EQ(mesh->TexVertices()[0], (MeshTexVertex{0.5f, 0.75f, 0.0f}));
    ASSERT_EQ(mesh->NormalCount(), 1);
    EXPECT_EQ(mesh->Normals()[0], C3dVector(0, 1, 0));
}

TEST(ObjRead, SecondObjectLineNumbersAreTheFilesOwn) {
    auto mesh = WorkingMesh();
    ReadResult read = ReadText(Lines({"o a", "v 0 0 0", "o b", "v 1 1 1", "f 1 2 3"}), *mesh, 1);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error.rfind("line 5: ", 0), 0u) << read.error;
}

TEST(ObjRead, PolygonsBecomeFansOfTheirCurrentGroup) {
    // A polygon of n corners gives n - 2 triangles that share its first corner. For "f 5 4 3 2 1"
    // that corner is index 4, followed by the pairs 3,2 then 2,1 then 1,0, so the winding of the
    // face is kept.
    struct Case {
        const char* face;
        std::vector<std::array<int, 3>> triangles;
    };
    const Case cases[] = {
        {"f 1 2 3", {{0, 1, 2}}},
        {"f 1 2 3 4", {{0, 1, 2}, {0, 2, 3}}},
        {"f 5 4 3 2 1", {{4, 3, 2}, {4, 2, 1}, {4, 1, 0}}},
        {"f -1 -2 -3", {{4, 3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        auto mesh = WorkingMesh();
        std::string text =
            Lines({"v 0 0 0", "v 1 0 0", "v 1 1 0", "v 0 1 0", "v 0 0 1", "g part", c.face});
        ReadResult read = ReadText(text, *mesh);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(Triangles(*mesh), c.triangles);
        // The triangles made from one polygon all belong to the group that was current at its face
        // line.
        for (int t = 0; t < mesh->TriangleCount(); ++t) {
            EXPECT_EQ(mesh->TriGroupName(mesh->TriangleGroup(t)), "part");
        }
    }
}

TEST(ObjRead, NegativeCornersCountBackFromTheLastRead) {
    auto mesh = WorkingMesh();
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "v " + std::to_string(i) + " 0 0\n";
    }
    // With ten vertices read, -1 is the tenth and so index 9, -2 is index 8 and -3 is index 7.
    text += "f -1 -2 -3\n";
    ASSERT_TRUE(ReadText(text, *mesh).ok);
    EXPECT_EQ(Triangles(*mesh), (std::vector<std::array<int, 3>>{{9, 8, 7}}));
}

TEST(ObjRead, TextureVerticesFlipAndClampAndNormalsAreUnit) {
    auto mesh = WorkingMesh();
    // The second texture vertex leaves the range on both axes: 1.5 is clamped to 1, and -0.5 ends
    // as 1 once flipped and clamped. The second normal has no length, so it can't be scaled to 1
    // and must come out as zero, not as a division by zero.
    std::string text = Lines({"v 0 0 0", "v 1 0 0", "v 0 1 0", "vt 0.25 0.25", "vt 1.5 -0.5",
                              "vt 0 1", "vn 0 0 2", "vn 0 0 0", "f 1/1/1 2/2/2 3/3/1"});
    ReadResult read = ReadText(text, *mesh);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(mesh->TexVertexCount(), 3);
    EXPECT_EQ(mesh->TexVertices()[0], (MeshTexVertex{0.25f, 0.75f, 0.0f}));
    EXPECT_EQ(mesh->TexVertices()[1], (MeshTexVertex{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(mesh->TexVertices()[2], (MeshTexVertex{0.0f, 0.0f, 0.0f}));
    ASSERT_EQ(mesh->NormalCount(), 2);
    EXPECT_EQ(mesh->Normals()[0], C3dVector(0, 0, 1));
    EXPECT_EQ(mesh->Normals()[1], C3dVector(0, 0, 0));
    int a, b, c;
    ASSERT_TRUE(mesh->GetNormalTriangle(0, a, b, c));
    // The normal fields of the face are 1, 2 and 1, hence 0, 1 and 0.
    EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{0, 1, 0}));
}

TEST(ObjRead, EmptyFieldsKeepIndexZero) {
    auto mesh = WorkingMesh();
    // The three corners leave out different fields. Texture fields are empty, 2, empty and give 0,
    // 1, 0; normal fields are 2, empty, 1 and give 1, 0, 0. An empty field thus ends up at the
    // same index as an explicit 1.
    std::string text = Lines({"v 0 0 0", "v 1 0 0", "v 0 1 0", "vt 0 0", "vt 1 1", "vn 0 0 1",
                              "vn 0 1 0", "f 1//2 2/2/ 3//1"});
    ReadResult read = ReadText(text, *mesh);
    ASSERT_TRUE(read.ok) << read.error;
    int a, b, c;
    ASSERT_TRUE(mesh->GetTexTriangle(0, a, b, c));
    EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{0, 1, 0}));
    ASSERT_TRUE(mesh->GetNormalTriangle(0, a, b, c));
    EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{1, 0, 0}));
}

TEST(ObjRead, FaultsFailWithTheirLineAndLeaveTheMeshEmpty) {
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case {
        const char* label;
        std::string text;
        std::string reason; // the start of Error()
    };
    // Corners are checked against what has been read up to their line, so in "forward reference"
    // vertex 2 is refused although it follows on the next line. The oversized face has 8195
    // corners, all on vertex 1, which would make 8193 triangles, one above the limit. Texts
    // without any statement have no line to blame, so their reason has no line number.
    const Case cases[] = {
        {"vertex beyond the count", triangle + "f 1 2 9\n",
         "line 4: corner 3 names vertex 9, but 3 vertices"},
        {"vertex zero", triangle + "f 0 1 2\n", "line 4: corner 1 names vertex 0"},
        {"relative before any vertex", "f -4 -3 -2\n", "line 1: corner 1 names vertex -4"},
        {"texture vertex never read", triangle + "f 1/1 2/1 3/1\n",
         "line 4: corner 1 names texture vertex 1, but 0"},
        {"normal never read", triangle + "f 1//1 2//1 3//1\n",
         "line 4: corner 1 names normal 1, but 0"},
        {"forward reference", "v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\n",
         "line 2: corner 2 names vertex 2"},
        {"corner without vertex", triangle + "f 1 /2 3\n", "line 4: corner 2 (\"/2\")"},
        {"two corners", triangle + "f 1 2\n", "line 4: a face needs at least three corners"},
        {"short vertex", "v 1 2\n", "line 1: a \"v\" statement needs 3 numbers"},
        {"vertex with text", "v 1 x 2\n", "line 1: a \"v\" statement needs 3 numbers"},
        {"short texture vertex", "vt 1\n", "line 1: a \"vt\" statement needs 2 numbers"},
        {"short normal", "vn 1 0\n", "line 1: a \"vn\" statement needs 3 numbers"},
        {"nameless material", triangle + "usemtl\n", "line 4: a \"usemtl\" statement without"},
        {"nameless object", "o\n" + triangle, "line 1: an \"o\" statement without a name"},
        {"comment in a corner's place", triangle + "f 1 2 #3\n",
         "line 4: a face needs at least three corners"},
        {"face of more triangles than a mesh holds", triangle + "f" + Repeated(" 1", 8195) + "\n",
         "line 4: more than 8192 triangles"},
        {"empty file", "", "the object holds no vertices"},
        {"only comments", "# nothing\n\n", "the object holds no vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto mesh = WorkingMesh();
        ReadResult read = ReadText(c.text, *mesh);
        EXPECT_FALSE(read.ok);
        // Only the start is compared, as the reasons go on with details the table leaves out.
        EXPECT_EQ(read.error.substr(0, c.reason.size()), c.reason) << read.error;
        // Several of these texts fail after three good vertices were read, so zero here shows that
        // a failed read clears what it had already stored, groups and materials included.
        EXPECT_EQ(mesh->VertexCount(), 0);
        EXPECT_EQ(mesh->TriangleCount(), 0);
        EXPECT_EQ(mesh->TriGroupCount(), 0);
        EXPECT_EQ(mesh->MaterialCount(), 0);
    }
}

TEST(ObjRead, LongCommentsAreSkipped) {
    auto mesh = WorkingMesh();
    // The comment fills one long line, and the four statements after it must still give their
    // single triangle.
    std::string text = "# " + std::string(5000, 'c') + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    ReadResult read = ReadText(text, *mesh);
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(mesh->TriangleCount(), 1);
}

// Lines are read whole whatever their length, and a "#" ends the statement wherever it stands.
TEST(ObjRead, LinesOfAnyLengthAndCommentsAfterStatementsRead) {
    std::string manyVertices;
    // The face takes 936 corners on a single line and becomes 936 - 2 = 934 triangles, the last
    // one from corner 1 with corners 935 and 936, so {0, 934, 935}. The second coordinate repeats
    // in steps of seven, which keeps the points off one straight line.
    std::string bigFace = "f";
    for (int i = 1; i <= 936; ++i) {
        manyVertices += "v " + std::to_string(i) + " " + std::to_string(i % 7) + " 0\n";
        bigFace += " " + std::to_string(i);
    }
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const std::string longName(300, 'n');
    struct Case {
        const char* label;
        std::string text;
        int triangles;
        std::array<int, 3> lastTriangle;
        std::string firstGroup;
    };
    // The limit on names still holds while lines may be long: a group name of 300 characters is
    // read whole and stored as its first 31. In "f 3 2 1# tri" the last corner must be read as 1
    // although no blank parts it from the comment. The ignored "l" statement must not disturb the
    // face behind it.
    const Case cases[] = {
        {"face of 936 corners",
         manyVertices + "g ring\n" + bigFace + "\n",
         934,
         {0, 934, 935},
         "ring"},
        {"comment after the corners", triangle + "f 1 2 3 # tri\n", 1, {0, 1, 2}, "default"},
        {"comment against the last corner", triangle + "f 3 2 1# tri\n", 1, {2, 1, 0}, "default"},
        {"comments after elements and group",
         "v 0 0 0 # origin\nv 1 0 0#x\nv 0 1 0\t# y\ng top # the top\nf 1 2 3\n",
         1,
         {0, 1, 2},
         "top"},
        {"group name of 300 characters",
         triangle + "g " + longName + "\nf 1 2 3\n",
         1,
         {0, 1, 2},
         longName.substr(0, 31)},
        {"ignored statement of 5000 characters",
         triangle + "l" + Repeated(" 1 2", 1250) + "\nf 1 2 3\n",
         1,
         {0, 1, 2},
         "default"},
        {"vertex line padded to 1000 characters",
         "v 0 0 0" + std::string(993, ' ') + "\n" + "v 1 0 0\nv 0 1 0\nf 1 2 3\n",
         1,
         {0, 1, 2},
         "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto mesh = WorkingMesh();
        ReadResult read = ReadText(c.text, *mesh);
        ASSERT_TRUE(read.ok) << read.error;
        std::vector<std::array<int, 3>> triangles = Triangles(*mesh);
        // An ASSERT, since back() on an empty list is undefined.
        ASSERT_EQ(static_cast<int>(triangles.size()), c.triangles);
        EXPECT_EQ(triangles.back(), c.lastTriangle);
        EXPECT_EQ(mesh->TriGroupName(mesh->TriangleGroup(0)), c.firstGroup);
        ExpectValidIndices(*mesh);
    }
}

TEST(ObjRead, CommentsEndObjectAndMaterialNames) {
    auto mesh = WorkingMesh();
    ReadResult read = ReadText(
        Lines({"o crate # the box", "v 0 0 0", "v 1 0 0", "v 0 1 0", "usemtl wood#2", "f 1 2 3"}),
        *mesh);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(mesh->ObjectName(), "crate");
    EXPECT_EQ(TriangleMaterials(*mesh), std::vector<std::string>{"wood"});
}

// Names beyond a full group table add no group; the last name still decides the current group,
// and a last name the table has no room for refuses the file rather than leave its faces in no
// group.
TEST(ObjRead, AGroupLineBeyondTheTableKeepsItsLastName) {
    std::string names;
    // Seventy names, "0" to "69", for a table of 64. The first 64 fill it in order, so a group's
    // index equals the number in its name, and "64" to "69" find no room.
    for (int i = 0; i < MESH_MAX_GROUPS + 6; ++i) {
        names += " " + std::to_string(i);
    }
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case {
        std::string last; // after the 70 names
        int group;        // of the triangle
    };
    // With nothing added, the last name is "69", which is not in the table, so the file is
    // refused; " 64" is refused for the same reason. Names 5 and 63 are already there and become
    // the current group again. MESH_NONE marks the cases that must be refused.
    const Case cases[] = {{"", MESH_NONE}, {" 5", 5}, {" 63", 63}, {" 64", MESH_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        auto mesh = WorkingMesh();
        ReadResult read = ReadText(triangle + "g" + names + c.last + "\nf 1 2 3\n", *mesh);
        if (c.group == MESH_NONE) {
            EXPECT_FALSE(read.ok);
            EXPECT_EQ(read.error, "line 4: more than 64 triangle groups");
            continue;
        }
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(mesh->TriGroupCount(), MESH_MAX_GROUPS);
        EXPECT_EQ(mesh->TriangleGroup(0), c.group);
    }
}

// A file larger than any model can need is refused before a byte of it is read.
TEST(ObjRead, AnAbsurdlyLargeFileIsRefusedWithItsReason) {
    std::string path = WriteFile(TestFolder() / "huge.obj", TWO_OBJECTS);
    // Grows a valid file to one byte above the limit, so that its size is the sole reason to
    // refuse it.
    std::filesystem::resize_file(path, OBJ_MAX_FILE_BYTES + 1);
    const std::string reason = "the file is larger than 256 MB";
    CObjFile file;
    CScriptedPrompter prompter;
    ObjImportChoice choice;
    std::string why;
    EXPECT_FALSE(file.OpenForImport(path, prompter, true, choice, why));
    EXPECT_EQ(why, reason);
    // The refusal comes before the user is asked which object to load.
    EXPECT_TRUE(prompter.Questions().empty());
    auto mesh = WorkingMesh();
    // Calling ReadMesh on the same file after the refused opening must not get around the limit:
    // it fails with the same reason and leaves the mesh empty.
    EXPECT_FALSE(file.ReadMesh(*mesh, 0, true));
    EXPECT_EQ(file.Error(), reason);
    EXPECT_EQ(mesh->VertexCount(), 0);
}

TEST(ObjRead, ObjectChoicesOutsideTheTableAreRefused) {
    struct Case {
        int object;
        bool loadAll;
        bool ok;
    };
    // The file has objects 0 and 1. A single read takes just those two numbers. Loading everything
    // takes -1 or 0 and refuses 1, although object 1 exists.
    const Case cases[] = {{2, false, false}, {-1, false, false}, {1, true, false},
                          {-1, true, true},  {0, true, true},    {1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + (c.loadAll ? " all" : " one"));
        auto mesh = WorkingMesh();
        ReadResult read = ReadText(TWO_OBJECTS, *mesh, c.object, c.loadAll);
        EXPECT_EQ(read.ok, c.ok) << read.error;
        // An error text is present exactly when the read failed.
        EXPECT_EQ(read.error.empty(), c.ok);
        EXPECT_EQ(mesh->VertexCount() > 0, c.ok);
    }
}

TEST(ObjRead, TheElementAfterTheCapacityFailsTheRead) {
    const char* statements[] = {"v 0 0 0", "vt 0 0", "vn 0 0 1"};
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        std::string text;
        for (int i = 0; i <= MESH_MAX_ELEMENTS; ++i) {
            text += statement;
            text += "\n";
        }
        auto mesh = WorkingMesh();
        ReadResult read = ReadText(text, *mesh);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find("line 8193: more than 8192"), std::string::npos) << read.error;
        // The vertex run shows that the 8192 vertices stored before the fault are dropped too.
        EXPECT_EQ(mesh->VertexCount(), 0);
    }
}

TEST(ObjRead, TheTriangleAfterTheCapacityFailsTheRead) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n";
    // Each quad becomes two triangles, so 4096 of them fill the table to exactly 8192. That read
    // must succeed, and the one triangle added afterwards must fail.
    for (int i = 0; i < MESH_MAX_ELEMENTS / 2; ++i) {
        text += "f 1 2 3 4\n";
    }
    auto mesh = WorkingMesh();
    ASSERT_TRUE(ReadText(text, *mesh).ok);
    EXPECT_EQ(mesh->TriangleCount(), MESH_MAX_ELEMENTS);
    // Reads into the mesh that the first read has just filled, so a read must also cope with a
    // target that is not empty.
    ReadResult read = ReadText(text + "f 1 2 3\n", *mesh);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("more than 8192 triangles"), std::string::npos) << read.error;
}

TEST(ObjMaterials, EachRunOfFacesKeepsTheMaterialItWasGiven) {
    // The triangle groups and materials that a run of statements must give; the three vertices are
    // put in front by the loop below.
    struct Case {
        const char* label;
        std::vector<const char*> statements;
        std::vector<std::string> groups;
        std::vector<std::string> materials; // of each triangle
    };
    // A triangle finds its material through its group, so a new material after faces needs a new
    // group, which takes the material's name. Repeating the current material opens none, and while
    // the group has no faces yet "usemtl" sets its material in place. Faces read before any
    // "usemtl" get a default material: "skin" when the file names none, but "skinTG0" in the last
    // case, where the file brings a "skin" of its own.
    const Case cases[] = {
        {"usemtl before any group", {"usemtl skin", "f 1 2 3"}, {"default"}, {"skin"}},
        {"usemtl switches without g",
         {"usemtl skin", "f 1 2 3", "usemtl cloth", "f 1 2 3"},
         {"default", "cloth"},
         {"skin", "cloth"}},
        {"usemtl returns to an earlier material",
         {"usemtl a", "f 1 2 3", "usemtl b", "f 1 2 3", "usemtl b", "f 1 2 3", "usemtl a",
          "f 1 2 3"},
         {"default", "b", "a"},
         {"a", "b", "b", "a"}},
        {"usemtl right after g names the group's material",
         {"g body", "usemtl skin", "f 1 2 3", "g head", "usemtl cloth", "f 1 2 3"},
         {"body", "head"},
         {"skin", "cloth"}},
        {"every group of one g line takes the material",
         {"g left right", "usemtl skin", "f 1 2 3"},
         {"left", "right"},
         {"skin"}},
        {"g alone is the default group", {"g", "f 1 2 3"}, {"default"}, {"skin"}},
        {"usemtl before faces of a new material",
         {"g body", "f 1 2 3", "usemtl skin", "f 1 2 3"},
         {"body", "skin"},
         {"skinTG0", "skin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
        for (const char* statement : c.statements) {
            text += statement;
            text += "\n";
        }
        auto mesh = WorkingMesh();
        ReadResult read = ReadText(text, *mesh);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(TriGroupNames(*mesh), c.groups);
        EXPECT_EQ(TriangleMaterials(*mesh), c.materials);
        ExpectValidIndices(*mesh);
    }
}

TEST(ObjRead, OneObjectGetsVertexGroupsFromItsTriangleGroups) {
    auto mesh = WorkingMesh();
    // Vertices 2 and 3 are used by the faces of both groups, vertex 1 by "left" alone and vertex 4
    // by "right" alone. The groups of the vertices are derived from that use.
    std::string text = Lines(
        {"v 0 0 0", "v 1 0 0", "v 0 1 0", "v 1 1 0", "g left", "f 1 2 3", "g right", "f 2 4 3"});
    ASSERT_TRUE(ReadText(text, *mesh).ok);
    EXPECT_EQ(VertexGroupNames(*mesh), (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(mesh->VertexGroup1(0), 0);
    EXPECT_EQ(mesh->VertexGroup2(0), MESH_NONE);
    EXPECT_EQ(mesh->VertexGroup1(1), 0);
    EXPECT_EQ(mesh->VertexGroup2(1), 1);
    // A vertex shared by two groups keeps both, the first in group 1 and the other in group 2 with
    // a weight of 128.
    EXPECT_EQ(mesh->VertexWeight2(1), 128);
    EXPECT_EQ(mesh->VertexGroup1(3), 1);
}

TEST(ObjRead, LoadAllMakesVertexGroupsFromObjectsAndIgnoresG) {
    auto mesh = WorkingMesh();
    // The first vertex stands before any object and goes to a group called "mesh"; the next two
    // belong to "a" and the last to "b". That gives the first groups 0, 1, 1, 2.
    std::string text = Lines({"v 9 9 9", "o a", "g ignored", "v 0 0 0", "v 1 0 0", "o b", "v 0 1 0",
                              "f 2 3 4", "f 1 2 4"});
    ReadResult read = ReadText(text, *mesh, -1, true, "pair.obj");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(VertexGroupNames(*mesh), (std::vector<std::string>{"mesh", "a", "b"}));
    std::vector<int> firstGroups;
    for (int v = 0; v < mesh->VertexCount(); ++v) {
        firstGroups.push_back(mesh->VertexGroup1(v));
    }
    EXPECT_EQ(firstGroups, (std::vector<int>{0, 1, 1, 2}));
    // The "g ignored" line creates no triangle group when everything is loaded.
    EXPECT_EQ(TriGroupNames(*mesh), std::vector<std::string>{"default"});
    EXPECT_EQ(mesh->TriangleCount(), 2);
    // No single object was chosen, so both names come from the file name "pair" and the number 1.
    EXPECT_EQ(mesh->ObjectName(), "pair1");
    EXPECT_EQ(mesh->MeshName(), "pair1");
}

TEST(ObjRead, MissingPartsAreCompletedWithDefaults) {
    auto mesh = WorkingMesh();
    ASSERT_TRUE(ReadText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", *mesh).ok);
    EXPECT_EQ(TriGroupNames(*mesh), std::vector<std::string>{"default"});
    EXPECT_EQ(MaterialNames(*mesh), std::vector<std::string>{"skin"});
    // The file has no "vt" line, so the texture vertices are made up by the reader. They are
    // needed for the triangles' texture indices to point at something.
    EXPECT_EQ(mesh->TexVertexCount(), 3);
    ExpectValidIndices(*mesh);
}

// A mesh with two vertex groups, a named group with a material whose name is a path with a
// blank, a group without material, one ungrouped triangle and names with control characters.
std::unique_ptr<CMesh> SampleMesh() {
    auto mesh = std::make_unique<CMesh>();
    mesh->SetSourcePath("/models/line\nbreak.obj");
    mesh->SetMeshName("hero\tone");
    mesh->CreateVertexGroup("hip");
    mesh->CreateVertexGroup("leg");
    mesh->AddVertex({0, 0, 0});
    mesh->AddVertex({1, 0, 0});
    mesh->AddVertex({0, 1, 0});
    // This vertex is given no vertex groups and must be written under the heading for group 255
    // (None).
    mesh->AddVertex({1.5f, -2.25f, 3});
    // Vertices 0 and 1 have the same pair of groups, so the writer puts both under one heading;
    // vertex 2 has another pair and starts a new one.
    mesh->SetVertexGroups(0, 0, MESH_NONE, 0);
    mesh->SetVertexGroups(1, 0, MESH_NONE, 0);
    mesh->SetVertexGroups(2, 0, 1, 128);
    mesh->AddTexVertex({0.25f, 0.75f, 0});
    mesh->AddTexVertex({1, 0, 0});
    mesh->AddTexVertex({0.5f, 0.5f, 0});
    // The writer keeps only the part after the last backslash and replaces the blank, so this
    // becomes "skin_tone.bmp".
    int skin = mesh->AddMaterial("C:\\tex\\skin tone.bmp", -1, -1);
    int arm = mesh->CreateTriGroup("left arm");
    int bare = mesh->CreateTriGroup("bare\x01");
    mesh->SetTriGroupMaterial(arm, skin);
    mesh->SetTriGroupAttributes(arm, 0x12ab);
    mesh->SetTriGroupDamageJoint(arm, 3);
    int t0 = mesh->AddTriangle(0, 1, 2);
    mesh->SetTexTriangle(t0, 0, 1, 2);
    mesh->SetTriangleGroup(t0, arm);
    int t1 = mesh->AddTriangle(1, 2, 3);
    mesh->SetTexTriangle(t1, 2, 1, 0);
    mesh->SetTriangleGroup(t1, bare);
    // This triangle stays without a group and must come out in the last block, after the named
    // groups.
    int t2 = mesh->AddTriangle(0, 2, 3);
    mesh->SetTexTriangle(t2, 1, 1, 2);
    return mesh;
}

// Writes the mesh and returns the file's full text. The path that WriteMesh reports is passed on
// through the pointer when a caller wants it. The inner block destroys the CObjFile before the
// file is read, so the text is looked at after the writer is done with it.
std::string WriteToText(const CMesh& mesh, std::optional<std::string>* written = nullptr) {
    std::filesystem::path path = TestFolder() / "written.obj";
    {
        CObjFile file;
        EXPECT_TRUE(file.OpenTextWrite(path.string()));
        std::optional<std::string> result = file.WriteMesh(mesh);
        EXPECT_TRUE(result.has_value());
        if (written != nullptr) {
            *written = result;
        }
    }
    return ReadWholeFile(path);
}

TEST(ObjWrite, WritesTheExactLineFormats) {
    auto mesh = SampleMesh();
    std::optional<std::string> written;
    std::string text = WriteToText(*mesh, &written);
    // Indices are written from 1, and the second texture coordinate is flipped back, so 0.75
    // appears as 0.2500. Corners are padded to 16 characters except the last on the line. A "g"
    // line names "default" first and the group's own name last; the reader takes the last name as
    // the current group, so faces return to their own group. A group without material has no
    // "usemtl" line.
    const std::string expected =
        "# Generated by Quorvane Animator (https://quorvane.example.org)\n"
        "# Source: /models/line_break.obj\n"
        "# Mesh Name: hero_one\n"
        "\n"
        "# Verteces (index starts at 1)\n"
        "# Members of Vertex Group 0 (hip) and Vertex Group 255 (None)\n"
        "v\t  0.0000\t  0.0000\t  0.0000\n"
        "v\t  1.0000\t  0.0000\t  0.0000\n"
        "# Members of Vertex Group 0 (hip) and Vertex Group 1 (leg)\n"
        "v\t  0.0000\t  1.0000\t  0.0000\n"
        "# Members of Vertex Group 255 (None) and Vertex Group 255 (None)\n"
        "v\t  1.5000\t -2.2500\t  3.0000\n"
        "\n"
        "# Texture Verteces (index starts at 1)\n"
        "vt\t  0.2500\t  0.2500\n"
        "vt\t  1.0000\t  1.0000\n"
        "vt\t  0.5000\t  0.5000\n"
        "\n"
        "# Vertex normals (index starts at 1)\n"
        "\n"
        "# Triangle Group 'left arm' (attrs=0x000012ab, dmgJoint=3)\n"
        "g\t\tdefault\tleft_arm\n"
        "usemtl\tskin_tone.bmp\n"
        "f\t1/1             2/2             3/3\n"
        "\n"
        "# Triangle Group 'bare_' (attrs=0x00000000, dmgJoint=255)\n"
        "g\t\tdefault\tbare_\n"
        "f\t2/3             3/2             4/1\n"
        "\n"
        "# Triangles of no named group\n"
        "g\t\tdefault\n"
        "f\t1/2             3/2             4/3\n"
        "\n"
        "# 4 verteces written\n"
        "# 3 texture verteces written\n"
        "# 0 vertex normals written\n";
    EXPECT_EQ(text, expected);
    ASSERT_TRUE(written.has_value());
    // The reported path must be absolute, whatever form was used to open the file.
    EXPECT_TRUE(std::filesystem::path(*written).is_absolute());
    EXPECT_EQ(std::filesystem::path(*written).filename(), "written.obj");
}

TEST(ObjWrite, CornerFormFollowsWhatTheMeshHas) {
    // Whether the mesh holds texture vertices and normals, and the face line that must follow from
    // it.
    struct Case {
        bool textured;
        bool withNormals;
        const char* face;
    };
    const Case cases[] = {
        {false, false, "f\t1               2               3\n"},
        {false, true, "f\t1//3            2//2            3//1\n"},
        {true, false, "f\t1/2             2/2             3/1\n"},
        {true, true, "f\t1/2/3           2/2/2           3/1/1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        CMesh mesh;
        for (int i = 0; i < 3; ++i) {
            mesh.AddVertex({static_cast<float>(i), 0, 0});
            if (c.textured) {
                mesh.AddTexVertex({0, 0, 0});
            }
            if (c.withNormals) {
                mesh.AddNormal({0, 0, 1});
            }
        }
        int t = mesh.AddTriangle(0, 1, 2);
        // These indices are set even when the mesh has no texture vertices or normals. The form of
        // a corner depends on what the mesh holds: without texture vertices the line must read
        // "1//3", not a texture index that points nowhere.
        mesh.SetTexTriangle(t, 1, 1, 0);
        mesh.SetNormalTriangle(t, 2, 1, 0);
        mesh.SetTriangleGroup(t, mesh.CreateTriGroup("g"));
        std::string text = WriteToText(mesh);
        EXPECT_NE(text.find(std::string("g\t\tdefault\tg\n") + c.face), std::string::npos) << text;
    }
}

TEST(ObjWrite, NumbersKeepADecimalPointInEveryLocale) {
    // Numbers are right-aligned in eight characters with four decimals. A small negative value
    // rounds to zero but keeps its sign, and a value too long for the width is written in full,
    // not cut.
    EXPECT_EQ(CObjWriter::Fixed(1.5f), "  1.5000");
    EXPECT_EQ(CObjWriter::Fixed(-0.00004f), " -0.0000");
    EXPECT_EQ(CObjWriter::Fixed(-1234.56789f), "-1234.5679");
    EXPECT_EQ(CObjWriter::SafeText("a\nb\rc\x7f"), "a_b_c_");
}

// The mesh of the round trip: every value exact in four decimals.
std::unique_ptr<CMesh> RoundTripMesh() {
    auto mesh = std::make_unique<CMesh>();
    const C3dVector positions[] = {
        {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, -2.25f}};
    for (const C3dVector& p : positions) {
        mesh->AddVertex(p);
        // The second coordinate is stored as 1 - y, so the file holds y itself and the reader's
        // flip gives back the stored value exactly.
        mesh->AddTexVertex({p.x, 1.0f - p.y, 0});
    }
    mesh->AddNormal({0, 0, 1});
    mesh->AddNormal({0, 1, 0});
    int skin = mesh->AddMaterial("skin", -1, -1);
    int cloth = mesh->AddMaterial("cloth", -1, -1);
    int body = mesh->CreateTriGroup("upper body");
    int head = mesh->CreateTriGroup("head");
    mesh->SetTriGroupMaterial(body, skin);
    mesh->SetTriGroupMaterial(head, cloth);
    // Three vertex indices, then a number that is used twice: it selects the group, 0 for the body
    // and 1 for the head, and the normals. With 0 the corners get normals 0, 0, 1, with 1 they get
    // 1, 1, 0, so swapped normal indices would be noticed.
    const std::array<int, 4> triangles[] = {{0, 1, 2, 0}, {0, 2, 3, 0}, {3, 2, 4, 1}, {4, 1, 0, 1}};
    for (const auto& t : triangles) {
        int index = mesh->AddTriangle(t[0], t[1], t[2]);
        mesh->SetTexTriangle(index, t[0], t[1], t[2]);
        mesh->SetNormalTriangle(index, t[3], t[3], 1 - t[3]);
        mesh->SetTriangleGroup(index, t[3] == 0 ? body : head);
    }
    return mesh;
}

TEST(ObjRoundTrip, WrittenMeshReadsBackWithOneMoreEmptyDefaultGroup) {
    auto original = RoundTripMesh();
    std::filesystem::path path = TestFolder() / "round.obj";
    {
        CObjFile file;
        ASSERT_TRUE(file.OpenTextWrite(path.string()));
        ASSERT_TRUE(file.WriteMesh(*original).has_value());
    }
    auto copy = WorkingMesh();
    ReadResult read = ReadPath(path.string(), *copy, 0, false);
    ASSERT_TRUE(read.ok) << read.error;
    // Copies a range into a vector, which can be compared as a whole with ==.
    auto span = [](auto s) { return std::vector(s.begin(), s.end()); };
    EXPECT_EQ(span(copy->Vertices()), span(original->Vertices()));
    EXPECT_EQ(span(copy->TexVertices()), span(original->TexVertices()));
    EXPECT_EQ(span(copy->Normals()), span(original->Normals()));
    ASSERT_EQ(copy->TriangleCount(), original->TriangleCount());
    for (int t = 0; t < original->TriangleCount(); ++t) {
        SCOPED_TRACE(t);
        int a[3], b[3];
        original->GetTriangle(t, a[0], a[1], a[2]);
        copy->GetTriangle(t, b[0], b[1], b[2]);
        // Indices are compared and not just positions, so the order of vertices must survive the
        // trip as well.
        EXPECT_EQ(std::vector(a, a + 3), std::vector(b, b + 3));
        original->GetTexTriangle(t, a[0], a[1], a[2]);
        copy->GetTexTriangle(t, b[0], b[1], b[2]);
        EXPECT_EQ(std::vector(a, a + 3), std::vector(b, b + 3));
        original->GetNormalTriangle(t, a[0], a[1], a[2]);
        copy->GetNormalTriangle(t, b[0], b[1], b[2]);
        EXPECT_EQ(std::vector(a, a + 3), std::vector(b, b + 3));
        // Groups are compared by name because their numbers move up by one: the written "g default
        // upper_body" line makes the reader create "default" first. The blank in "upper body"
        // became an underscore on writing.
        EXPECT_EQ(copy->TriGroupName(copy->TriangleGroup(t)), t < 2 ? "upper_body" : "head");
    }
    EXPECT_EQ(TriGroupNames(*copy), (std::vector<std::string>{"default", "upper_body", "head"}));
    EXPECT_EQ(TriangleMaterials(*copy), TriangleMaterials(*original));
    EXPECT_EQ(MaterialNames(*copy), MaterialNames(*original));
}

TEST(ObjRoundTrip, AssimpReadsTheSameVerticesAndFaces) {
    // One group, and each vertex with its own texture vertex and normal, so that assimp's
    // joining of identical vertices gives back exactly the mesh's vertices.
    CMesh mesh;
    const int side = 6;
    for (int y = 0; y < side; ++y) {
        // Six by six points give 36 vertices. Dividing by 8 keeps the texture coordinates exact in
        // four decimals, so rounding in the file can't make two of them equal.
        for (int x = 0; x < side; ++x) {
            mesh.AddVertex({static_cast<float>(x), static_cast<float>(y), 0.25f * x});
            mesh.AddTexVertex({x / 8.0f, y / 8.0f, 0});
            mesh.AddNormal(C3dVector(-0.25f * x, 0, 1).Normalized());
        }
    }
    int group = mesh.CreateTriGroup("grid");
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            // Points are numbered row by row. The first cell has v = 0 and splits into 0, 1, 7 and
            // 0, 7, 6; the 25 cells make 50 triangles.
            int v = y * side + x;
            for (const std::array<int, 3>& t :
                 {std::array<int, 3>{v, v + 1, v + side + 1}, {v, v + side + 1, v + side}}) {
                int index = mesh.AddTriangle(t[0], t[1], t[2]);
                mesh.SetTexTriangle(index, t[0], t[1], t[2]);
                mesh.SetNormalTriangle(index, t[0], t[1], t[2]);
                mesh.SetTriangleGroup(index, group);
            }
        }
    }
    std::filesystem::path path = TestFolder() / "grid.obj";
    {
        CObjFile file;
        ASSERT_TRUE(file.OpenTextWrite(path.string()));
        ASSERT_TRUE(file.WriteMesh(mesh).has_value());
    }
    Assimp::Importer importer;
    // Without joining, assimp gives each face its own copies of its corners, 150 vertices for this
    // grid. The scene belongs to the importer, which must outlive its use below.
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_JoinIdenticalVertices);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    unsigned vertices = 0;
    unsigned faces = 0;
    // Summed over all meshes, so the test does not depend on how many assimp makes of the file.
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        vertices += scene->mMeshes[m]->mNumVertices;
        faces += scene->mMeshes[m]->mNumFaces;
    }
    EXPECT_EQ(vertices, static_cast<unsigned>(mesh.VertexCount()));
    EXPECT_EQ(faces, static_cast<unsigned>(mesh.TriangleCount()));
}

// States the contract for input whose outcome is not known beforehand: success means no error, at
// least one vertex and valid indices; failure means a reason and an empty mesh. Anything in
// between fails the test.
void ExpectReadOrRefused(const std::string& path, int object, bool loadAll) {
    auto mesh = WorkingMesh();
    ReadResult read = ReadPath(path, *mesh, object, loadAll);
    if (read.ok) {
        EXPECT_TRUE(read.error.empty());
        EXPECT_GT(mesh->VertexCount(), 0);
        ExpectValidIndices(*mesh);
    } else {
        EXPECT_FALSE(read.error.empty());
        EXPECT_EQ(mesh->VertexCount(), 0);
    }
}

TEST(ObjTestdata, EveryFileReadsOrIsRefusedWithAReason) {
    std::filesystem::path folder = std::filesystem::path(QUORVANE_TESTDATA) / "obj";
    if (!SampleFolder("obj")) {
        GTEST_SKIP() << "no test data at " << folder;
    }
    int files = 0;
    // Reads each ".obj" file once as a whole, then once per object, as the two ways differ in how
    // vertices from elsewhere in the file are handled.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".obj") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        ExpectReadOrRefused(entry.path().string(), -1, true);
        CObjFile file;
        ASSERT_TRUE(file.OpenTextRead(entry.path().string()));
        // The object table has to be filled by a scan before its size can be used as the loop's
        // limit.
        file.EnsureScanned();
        for (int object = 0; object < file.ObjectCount(); ++object) {
            ExpectReadOrRefused(entry.path().string(), object, false);
        }
    }
    // Without this check a folder that holds no ".obj" file would pass without testing anything.
    EXPECT_GT(files, 0);
}

TEST(ObjTestdata, KnownFilesGiveKnownResults) {
    std::filesystem::path folder = std::filesystem::path(QUORVANE_TESTDATA) / "obj";
    if (!SampleFolder("obj")) {
        GTEST_SKIP() << "no test data at " << folder;
    }
    struct Case {
        const char* file;
        bool ok;
        int triangles;      // when read
        std::string reason; // the start of the reason when refused
    };
    // Triangle counts are written as sums of n - 2 over the polygons: "arbitrary-faces.obj" gives
    // 1 + 6 + 2 + 3 + 4 + 1 = 17. These files are loaded whole, so the reason for one without
    // vertices speaks of the file, where a single read speaks of the object.
    const Case cases[] = {
        {"arbitrary-faces.obj", true, 1 + 3 * 2 + 2 + 3 + 4 + 1, ""},
        {"box.obj", true, 12, ""},
        {"issue-319-002.obj", true, 3 + 5 + 6, ""},
        // One face of 66 corners on a line of 388 characters.
        {"concave_polygon.obj", true, 66 - 2, ""},
        {"empty.obj", false, 0, "the file holds no vertices"},
        {"box_UTF16BE.obj", false, 0, "the file holds no vertices"},
        {"invalid-relative-vertex-index.obj", false, 0, "line 1: corner 1 names vertex -4"},
        {"malformed.obj", false, 0, "line 23: corner 2 names vertex 12"},
        {"catmark_torus_creases0.obj", false, 0, "line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto mesh = WorkingMesh();
        ReadResult read = ReadPath((folder / c.file).string(), *mesh, -1, true);
        EXPECT_EQ(read.ok, c.ok) << read.error;
        if (c.ok) {
            EXPECT_EQ(mesh->TriangleCount(), c.triangles);
        } else {
            EXPECT_EQ(read.error.substr(0, c.reason.size()), c.reason) << read.error;
        }
    }
}

TEST(ObjTruncation, EveryPrefixOfAGoodFileReadsOrIsRefused) {
    // Holds all the statement kinds the reader acts on, a second object that borrows vertices from
    // the first, and relative corners. A cut can thus fall inside a number, a corner, a name or a
    // keyword.
    std::string text = Lines({"# sweep", "o first", "v 0 0 0", "v 1 0 0", "v 0 1 0", "vt 0 0",
                              "vt 1 0", "vn 0 0 1", "usemtl skin", "f 1/1/1 2/2/1 3/1/1",
                              "o second", "v 1 1 0", "g top", "usemtl cloth", "f -1 -2 -3 1"});
    std::filesystem::path folder = TestFolder();
    // Runs from the empty file to the complete text, both included. Either outcome is accepted for
    // a prefix, as some cuts leave a shorter but valid file.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        std::string path = WriteFile(folder / "prefix.obj", text.substr(0, length));
        ExpectReadOrRefused(path, -1, true);
        ExpectReadOrRefused(path, 0, false);
        // The second object does not exist until its "o" line has been reached, so shorter
        // prefixes also test a choice outside the table.
        ExpectReadOrRefused(path, 1, false);
    }
}

} // namespace
