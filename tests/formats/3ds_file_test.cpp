/*
 * Turns object plans into 3DS bytes, writes them to the test folder and checks what C3dsFile makes
 * of them as an object list, as a mesh and as vertex frames. ReadBytes and ReadPath carry a mesh
 * read from bytes to a ReadResult, and ReadFrames does the same for animations. A target mesh
 * comes from WorkingMesh, which allocates it to the element limit before the read. Broken input
 * must give a reason and leave the mesh or animation empty.
 */
#include "formats/C3dsFile.h"

#include "formats/C3dsWriter.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include "C3dsFixtures.h"
#include "MeshFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <memory>

namespace {

using namespace c3ds_fixtures;

std::unique_ptr<CMesh> WorkingMesh() {
    auto mesh = std::make_unique<CMesh>();
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns one. The other helpers here that return a value do the same.
    EXPECT_TRUE(
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS));
    return mesh;
}

// Holds its own copy of the error text, because the C3dsFile that produced it is gone once
// ReadPath returns.
struct ReadResult {
    bool ok = false;
    std::string error;
};

ReadResult ReadPath(const std::string& path, CMesh& mesh, int object, bool loadAll) {
    C3dsFile file;
    EXPECT_TRUE(file.OpenBinaryRead(path));
    ReadResult result;
    // No explicit EnsureScanned is needed before this call, unlike the direct use of ObjectCount
    // and Object in the scan test.
    result.ok = file.ReadMesh(mesh, object, loadAll);
    result.error = file.Error();
    return result;
}

// With the defaults only object 0 is read. The file name matters to the load-all test, which
// expects a mesh name that starts with "model".
ReadResult ReadBytes(const Bytes& bytes, CMesh& mesh, int object = 0, bool loadAll = false) {
    return ReadPath(WriteFile(TestFolder() / "model.3ds", bytes), mesh, object, loadAll);
}

// Gives the texture corners or the position corners in triangle order. Comparing the two lists
// shows whether each corner uses the same index for its texture vertex as for its position.
std::vector<std::array<int, 3>> Corners(const CMesh& mesh, bool texture) {
    std::vector<std::array<int, 3>> corners;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        std::array<int, 3> c{};
        texture ? mesh.GetTexTriangle(t, c[0], c[1], c[2]) : mesh.GetTriangle(t, c[0], c[1], c[2]);
        corners.push_back(c);
    }
    return corners;
}

// One entry per triangle, repeats included, whereas TriGroupNames gives one entry per group.
std::vector<std::string> TriangleGroupNames(const CMesh& mesh) {
    std::vector<std::string> names;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        names.push_back(mesh.TriGroupName(mesh.TriangleGroup(t)));
    }
    return names;
}

TEST(C3dsScan, ListsEveryTriangleMeshAndOffersFrameNames) {
    const std::string path =
        WriteFile(TestFolder() / "pair.3ds", File({Quad("box", 0, true), Tetrahedron("ball")}));
    C3dsFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    // The object list is filled by the scan, so this comes before the count and the names are
    // asked for.
    file.EnsureScanned();
    ASSERT_EQ(file.ObjectCount(), 2);
    EXPECT_STREQ(file.Object(0).name, "box");
    EXPECT_STREQ(file.Object(1).name, "ball");
    int count = 0;
    std::vector<std::string> names;
    file.ListFrameNames(count, names, 0);
    // A name without a trailing number is offered as the first frame of its own sequence, so "box"
    // becomes "box_001".
    EXPECT_EQ(names, (std::vector<std::string>{"box_001", "ball_001"}));
}

TEST(C3dsRead, LoadAllGivesOneMeshWithAVertexGroupPerObject) {
    auto mesh = WorkingMesh();
    ReadResult read = ReadBytes(File({Quad("box", 0, false), Tetrahedron("ball")}), *mesh, 0, true);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(mesh->ObjectName(), "model1");
    EXPECT_EQ(mesh->VertexCount(), 8);
    EXPECT_EQ(VertexGroupNames(*mesh), (std::vector<std::string>{"box", "ball"}));
    // Vertices 3 and 4 sit on either side of the border between the objects: the box owns 0 to 3,
    // the ball 4 to 7.
    EXPECT_EQ(mesh->VertexGroup1(3), 0);
    EXPECT_EQ(mesh->VertexGroup1(4), 1);
    // The ball's face indices are moved up by the box's 4 vertices, so its first face {0, 2, 1}
    // comes out as {4, 6, 5}.
    EXPECT_EQ(Corners(*mesh, false),
              (std::vector<std::array<int, 3>>{
                  {0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 5, 7}, {4, 7, 6}, {5, 6, 7}}));
    // No material group: the defaults of every import.
    EXPECT_EQ(TriGroupNames(*mesh), (std::vector<std::string>{"default"}));
    EXPECT_EQ(MaterialNames(*mesh), (std::vector<std::string>{"skin"}));
    ExpectValidIndices(*mesh);
}

TEST(C3dsRead, OneObjectIsReadAloneAndNamesTheMesh) {
    auto mesh = WorkingMesh();
    ReadResult read = ReadBytes(File({Quad("box", 0, false), Tetrahedron("ball")}), *mesh, 1);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(mesh->MeshName(), "ball");
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->Vertices()[1], C3dVector(2, 0, 0));
    // Read alone, the ball keeps its own numbering from 0, with no offset for the box that stands
    // before it in the file.
    EXPECT_EQ(Corners(*mesh, false),
              (std::vector<std::array<int, 3>>{{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}));
    EXPECT_EQ(VertexGroupNames(*mesh), (std::vector<std::string>{"ball"}));
    // The file has object 0 only, so index 1 is refused. Asking for every object does not excuse a
    // bad index either, as the next line shows with 2.
    EXPECT_FALSE(ReadBytes(File({Quad("box", 0, false)}), *mesh, 1).ok);
    EXPECT_FALSE(ReadBytes(File({Quad("box", 0, false)}), *mesh, 2, true).ok);
}

TEST(C3dsRead, EachVertexKeepsItsOwnMappingCoordinate) {
    ObjectPlan strip;
    strip.name = "strip";
    for (int i = 0; i < 100; ++i) {
        strip.vertices.push_back({static_cast<float>(i), static_cast<float>(i % 2), 0});
        strip.mapping.push_back({i / 100.0f, i % 2 == 0 ? 0.25f : 1.5f});
    }
    // The 98 faces share their vertices and have 294 corners in all. Expecting 100 texture
    // vertices below shows that coordinates follow vertices, not corners.
    for (int i = 0; i + 2 < 100; ++i) {
        strip.faces.push_back({i, i + 1, i + 2});
    }
    auto mesh = WorkingMesh();
    ReadResult read = ReadBytes(File({strip}), *mesh);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(mesh->TexVertexCount(), 100);
    EXPECT_EQ(Corners(*mesh, true), Corners(*mesh, false));
    // v is stored as 1 - v and kept within [0, 1].
    EXPECT_EQ(mesh->TexVertices()[2], (MeshTexVertex{0.02f, 0.75f, 0.0f}));
    // Vertex 3 is odd and has v = 1.5; 1 - 1.5 = -0.5 is raised to 0. Vertex 2 has v = 0.25 and
    // gives 0.75.
    EXPECT_EQ(mesh->TexVertices()[3], (MeshTexVertex{0.03f, 0.0f, 0.0f}));
}

TEST(C3dsRead, LoadAllKeepsTextureVerticesAlignedAcrossObjectsWithoutMapping) {
    auto mesh = WorkingMesh();
    ReadResult read =
        ReadBytes(File({Quad("plain", 0, false), Quad("mapped", 1, true), Quad("last", 2, false)}),
                  *mesh, 0, true);
    ASSERT_TRUE(read.ok) << read.error;
    // The unmapped quads must add texture vertices too. If "plain" added none, the coordinates of
    // "mapped" would start at 0 while its vertices start at 4, and its corners would pick the
    // wrong ones.
    ASSERT_EQ(mesh->TexVertexCount(), mesh->VertexCount());
    EXPECT_EQ(Corners(*mesh, true), Corners(*mesh, false));
    EXPECT_EQ(mesh->TexVertices()[0], MeshTexVertex{});
    // The mapped quad's second vertex has (1, 0), stored as (1, 1).
    EXPECT_EQ(mesh->TexVertices()[5], (MeshTexVertex{1.0f, 1.0f, 0.0f}));
    // Vertex 9 is the second of "last", which has no mapping and so gets a zeroed entry.
    EXPECT_EQ(mesh->TexVertices()[9], MeshTexVertex{});
    ExpectValidIndices(*mesh);
}

TEST(C3dsRead, MaterialGroupsBecomeTriangleGroupsWithTheirMaterial) {
    ObjectPlan crate = Tetrahedron("crate");
    // Of the tetrahedron's four faces, 0 and 2 go to one group and 1 to another, while 3 is left
    // out of both. The expected names follow that order, one per triangle.
    crate.groups = {{"Wood", {0, 2}}, {"", {1}}};
    auto mesh = WorkingMesh();
    ReadResult read = ReadBytes(File({crate}), *mesh);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(TriangleGroupNames(*mesh),
              (std::vector<std::string>{"Wood", "Default name", "Wood", "default"}));
    EXPECT_EQ(mesh->MaterialName(mesh->TriangleMaterial(0)), "Wood");
    EXPECT_EQ(mesh->MaterialName(mesh->TriangleMaterial(1)), "Default name");
    // A face of no material group joins "default", which gets a material of its own.
    EXPECT_NE(mesh->TriangleMaterial(3), MESH_NONE);
}

TEST(C3dsRead, LongNamesAreCutAndTheRestOfTheChunkStillReads) {
    ObjectPlan object = Tetrahedron("averyverylongobjectname");
    object.groups = {{"a_material_name_of_30_letters_", {0, 1, 2, 3}}};
    const std::string path = WriteFile(TestFolder() / "long.3ds", File({object}));
    C3dsFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    auto mesh = WorkingMesh();
    ASSERT_TRUE(file.ReadMesh(*mesh, 0, false)) << file.Error();
    // The object name keeps its first 10 characters and the material name its first 15. The reader
    // still has to step over the full stored name, or the vertices and faces behind it would be
    // read from the wrong offset; the vertex checks below would show that.
    EXPECT_EQ(mesh->MeshName(), "averyveryl");
    EXPECT_EQ(MaterialNames(*mesh), (std::vector<std::string>{"a_material_name"}));
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->Vertices()[3], C3dVector(0, 0, 2));
}

TEST(C3dsRead, BytesTooFewForAChunkAfterTheLastOneArePassedOver) {
    auto mesh = WorkingMesh();
    // A chunk header takes six bytes, two for the id and four for the length. Neither the three
    // extra bytes nor the single one can hold a header, so they end the walk without an error.
    ReadResult read = ReadBytes(File({Quad("box", 0, false)}, "\x01\x02\x03", "\x05"), *mesh);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(mesh->TriangleCount(), 2);
}

// A broken file is refused in both read modes, with a reason that names what is wrong.
struct Broken {
    // Shown by SCOPED_TRACE, so a failure tells which case it came from.
    const char* what;
    Bytes bytes;
    // Only a part of the message; the test searches for it in the error text.
    const char* reason;
};

// Each plan starts as a sound quad and has one thing spoiled, so that the reason reported can only
// be about that. Indices and counts are set just past the limit where possible.
std::vector<Broken> BrokenFiles() {
    ObjectPlan outside = Quad("box", 0, false);
    // Vertex 4 is the first one outside a quad of 4 vertices, which catches a check that is off by
    // one.
    outside.faces.push_back({0, 3, 4});
    ObjectPlan badGroup = Quad("box", 0, false);
    // The quad has faces 0 and 1, so 2 is the first outside the list.
    badGroup.groups = {{"Wood", {0, 2}}};
    ObjectPlan tooManyCoords = Quad("box", 0, false);
    tooManyCoords.mapping = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    ObjectPlan shortChunk = Quad("box", 0, false);
    // The third argument sets the length written in the header: 3 here, less than the header's own
    // six bytes, and 400 further down for a chunk that holds four.
    shortChunk.extraMesh = Chunk(0x4160, "", 3);
    ObjectPlan longChunk = Quad("box", 0, false);
    longChunk.extraMesh = Chunk(0x4160, "abcd", 400);
    // A count of 3 followed by a single float. Three positions would need 36 bytes, but only 4 are
    // left after the count.
    Bytes bigCount;
    Put16(bigCount, 3);
    PutFloat(bigCount, 1.0f);
    ObjectPlan overCount = Quad("box", 0, false);
    overCount.extraMesh = Chunk(0x4110, bigCount);
    const Bytes good = File({Quad("box", 0, false)});
    // The cut file loses its last 10 bytes while its outer chunk still gives the full length. In
    // the last row the object chunk ends right after "box", with no zero byte to close the name.
    return {
        {"a face outside its object", File({outside}), "names vertex 4 of 4"},
        {"a material group face outside the face list", File({badGroup}), "names face 2 of 2"},
        {"more mapping coordinates than vertices", File({tooManyCoords}), "mapping coordinates"},
        {"a chunk shorter than its header", File({shortChunk}), "shorter than its header"},
        {"a chunk past its parent", File({longChunk}), "runs past"},
        {"a count beyond its chunk", File({overCount}), "holds 3 items in 4 bytes"},
        {"a cut file", good.substr(0, good.size() - 10), "runs past"},
        {"another chunk first", Chunk(0x3D3D, ""), "does not begin"},
        {"an empty file", "", "does not begin"},
        {"a name without its end", Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x4000, "box"))), "no end"},
    };
}

TEST(C3dsRead, BrokenFilesAreRefusedWithAReason) {
    for (const Broken& broken : BrokenFiles()) {
        SCOPED_TRACE(broken.what);
        for (bool loadAll : {false, true}) {
            // A new mesh for each pass, so that ExpectEmpty judges this read alone.
            auto mesh = WorkingMesh();
            ReadResult read = ReadBytes(broken.bytes, *mesh, 0, loadAll);
            EXPECT_FALSE(read.ok);
            EXPECT_NE(read.error.find(broken.reason), std::string::npos) << read.error;
            ExpectEmpty(*mesh);
        }
    }
}

// The animation exists before the read and stays in the result after a refusal, so a test can
// check that no frame was left in it.
struct FramesRead {
    bool ok = false;
    std::string error;
    std::unique_ptr<CAnimation> animation = std::make_unique<CAnimation>();
};

FramesRead ReadFrames(const Bytes& bytes, int sequence) {
    const std::string path = WriteFile(TestFolder() / "frames.3ds", bytes);
    C3dsFile file;
    EXPECT_TRUE(file.OpenBinaryRead(path));
    FramesRead read;
    read.ok = file.ReadFrames(*read.animation, sequence, -2, false);
    read.error = file.Error();
    return read;
}

TEST(C3dsFrames, ASequenceOfObjectsGivesOneVertexFramePerObject) {
    ObjectPlan other = Tetrahedron("jump1");
    // "jump1" comes first in the file and forms sequence 0, so sequence 1 selects the three walk
    // objects.
    FramesRead read = ReadFrames(
        File({other, Quad("walk1", 0, true), Quad("walk2", 1, false), Quad("walk3", 2, false)}), 1);
    ASSERT_TRUE(read.ok) << read.error;
    const CAnimation& animation = *read.animation;
    EXPECT_EQ(animation.Name(), "walk");
    EXPECT_EQ(animation.FrameCount(), 3);
    EXPECT_EQ(animation.Kind(), ANIMATION_KIND_VERTEX);
    EXPECT_FLOAT_EQ(animation.FrameRate(), 15.0f);
    EXPECT_EQ(animation.VerticesPerFrame(), 4);
    // Each frame holds its own object's positions.
    for (int f = 0; f < 3; ++f) {
        const VertexFrame& frame = *animation.GetVertexFrame(f);
        // Frame vertices are stored encoded and have to be decoded by their own frame, hence the
        // tolerance in the comparisons. Each quad was built at a different height, 0, 1 or 2, so z
        // tells which object the frame came from.
        const C3dVector corner = frame.Decode(frame.m_vertices[2]);
        EXPECT_NEAR(corner.x, 1.0f, 1e-3f) << "frame " << f;
        EXPECT_NEAR(corner.z, static_cast<float>(f), 1e-3f) << "frame " << f;
    }
}

TEST(C3dsFrames, AFrameOfAnotherVertexCountIsRefused) {
    // Another shape of as many vertices is a frame like any other.
    FramesRead read = ReadFrames(File({Quad("walk1", 0, false), Tetrahedron("walk2")}), 0);
    ASSERT_TRUE(read.ok) << read.error;
    ObjectPlan bigger = Quad("walk2", 1, false);
    // A fifth vertex against the 4 of walk1. The face list is unchanged, so the vertex count alone
    // causes the refusal.
    bigger.vertices.push_back({5, 5, 5});
    read = ReadFrames(File({Quad("walk1", 0, false), bigger}), 0);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("walk2"), std::string::npos) << read.error;
    // The first object was a good frame, yet it is not kept when the second one fails.
    EXPECT_EQ(read.animation->FrameCount(), 0);
}

} // namespace
