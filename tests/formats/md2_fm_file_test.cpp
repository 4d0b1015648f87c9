/*
 * Turns model plans into file bytes, writes them to the test folder, opens them through CFmFile or
 * CMd2File, and checks the mesh, animation, name lists or error text that come back. A test
 * changes a ModelPlan, the format's builder makes the file, and the expected values are worked out
 * from the same plan. The KeyFrameFile tests run once for each row of FORMATS through the CFmFile
 * interface, and the FmFile tests cover the named sections of FM. OpenBinaryRead has to come
 * before a read. A refused read is expected to leave its target empty and a reason in Error().
 */
#include "formats/CFmFile.h"
#include "formats/CMd2File.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"
#include "skeleton/VertexNormalTable.h"

#include "KeyFrameFixtures.h"
#include "MeshChecks.h"
#include "MeshFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace keyframe_fixtures;

// The two formats hold the same records; every reading test runs over both.
struct Format {
    const char* name;
    const char* extension;
    std::string (*build)(const ModelPlan&);
    // This can't be a plain function pointer like build: the MD2 lambda returns a unique_ptr to
    // CMd2File, and std::function converts it to the base type on the call.
    std::function<std::unique_ptr<CFmFile>()> make;
};

const Format FORMATS[] = {
    {"md2", ".md2", BuildMd2, [] { return std::make_unique<CMd2File>(); }},
    {"fm", ".fm", BuildFm, [] { return std::make_unique<CFmFile>(); }},
};

// Gives the mesh its full capacity before a read. The check is an EXPECT because an ASSERT can't
// be used in a function that returns a value.
std::unique_ptr<CMesh> WorkingMesh() {
    auto mesh = std::make_unique<CMesh>();
    EXPECT_TRUE(
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS));
    return mesh;
}

// base + each number from first to last, with leading zeros to width digits.
std::vector<std::string> Names(const std::string& base, int first, int last, int width) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        // snprintf cuts a longer name to 31 characters without an error, so base has to stay
        // short. Base "stand" with width 2 gives "stand01" for 1, and base "run" with width 1
        // gives "run1".
        char name[32];
        std::snprintf(name, sizeof name, "%s%0*d", base.c_str(), width, i);
        names.push_back(name);
    }
    return names;
}

class KeyFrameFile : public testing::TestWithParam<Format> {
protected:
    // The file built from plan, opened.
    std::unique_ptr<CFmFile> Open(const ModelPlan& plan) {
        const Format& format = GetParam();
        m_path =
            WriteFile(TestFolder() / (std::string("model") + format.extension), format.build(plan));
        std::unique_ptr<CFmFile> file = format.make();
        // A failed open is reported here but does not stop the calling test, which still gets the
        // file object.
        EXPECT_TRUE(file->OpenBinaryRead(m_path));
        return file;
    }

    std::string m_path;
};

TEST_P(KeyFrameFile, ReadsTheChosenFrameAsAMesh) {
    ModelPlan plan = TwoTriangleModel({"stand1", "stand2", "stand3", "walk1"});
    // The first three numbers are vertex corners, the last three texture corners. The reader turns
    // the corner order round, so vertices 0, 1, 3 are expected as 3, 1, 0 and coordinates 1, 2, 3
    // as 3, 2, 1.
    plan.triangles[1] = {0, 1, 3, 1, 2, 3};
    // The bytes are x, y, z and the normal index. The largest byte, 255, shows that coordinates
    // are read as unsigned, and 161 is the last index taken as it stands; the next test shows 162
    // falling back to 0.
    plan.frames[3].vertices[1] = {255, 0, 3, 161};
    auto file = Open(plan);
    auto mesh = WorkingMesh();
    ASSERT_TRUE(file->ReadMesh(*mesh, 3)) << file->Error();

    EXPECT_EQ(mesh->ObjectName(), "walk1");
    ASSERT_EQ(mesh->VertexCount(), 4);
    // x = 255 * 0.5 - 10: the fourth frame's bytes, scaled and moved.
    EXPECT_EQ(mesh->Vertices()[1], C3dVector(117.5f, 0.0f, 7.0f));
    // Scale and offset differ per axis, so swapped axes would show: y = 15 * 1 + 0 = 15 and z = 15
    // * 2 + 1 = 31.
    EXPECT_EQ(mesh->Vertices()[0], C3dVector(15 * 0.5f - 10, 15.0f, 31.0f));
    ASSERT_EQ(mesh->NormalCount(), 4);
    EXPECT_EQ(mesh->Normals()[1], VERTEX_NORMALS[161]);
    EXPECT_EQ(mesh->Normals()[3], VERTEX_NORMALS[3]);

    ASSERT_EQ(mesh->TriangleCount(), 2);
    int a, b, c;
    mesh->GetTriangle(1, a, b, c);
    EXPECT_EQ(std::vector({a, b, c}), std::vector({3, 1, 0}));
    mesh->GetTexTriangle(1, a, b, c);
    EXPECT_EQ(std::vector({a, b, c}), std::vector({3, 2, 1}));
    // There is one normal per vertex, so the normal corners are the vertex corners, turned round
    // in the same way.
    mesh->GetNormalTriangle(1, a, b, c);
    EXPECT_EQ(std::vector({a, b, c}), std::vector({3, 1, 0}));

    ASSERT_EQ(mesh->TexVertexCount(), 4);
    // Texture coordinates are stored in skin pixels and divided by the skin's sides: 64 / 256 and
    // 32 / 128 both give 0.25. The vertical coordinate is not flipped, which would give 0.75.
    EXPECT_EQ(mesh->TexVertices()[1], (MeshTexVertex{0.25f, 0.25f, 0.0f}));
    EXPECT_EQ(mesh->TexVertices()[3], (MeshTexVertex{1.0f, 1.0f, 0.0f}));

    EXPECT_EQ(TriGroupNames(*mesh), std::vector<std::string>{"mesh"});
    EXPECT_EQ(TriangleGroups(*mesh), (std::vector<int>{0, 0}));
    EXPECT_EQ(mesh->TriGroupMaterial(0), 0);
    EXPECT_EQ(mesh->TriGroupDamageJoint(0), 0);
    EXPECT_EQ(MaterialNames(*mesh), std::vector<std::string>{"models/knight/skin.pcx"});
    ExpectSoundTriangles(*mesh);
}

TEST_P(KeyFrameFile, TakesTheFaultsOfHostileFieldsInItsStride) {
    ModelPlan plan = TwoTriangleModel({"0123456789abcdef", "x"});
    plan.skinWidth = 0;
    plan.skinHeight = 0;
    plan.skins = {std::string(64, 's')};
    // 162 is the first index past the normals and 255 the largest a byte can hold. Both take
    // normal 0, and the read still succeeds.
    plan.frames[0].vertices[2].m_normalIndex = 162;
    plan.frames[0].vertices[3].m_normalIndex = 255;
    auto file = Open(plan);
    auto mesh = WorkingMesh();
    ASSERT_TRUE(file->ReadMesh(*mesh, 0)) << file->Error();
    // A name that fills its field is kept whole, and so is a skin name.
    EXPECT_EQ(mesh->ObjectName(), "0123456789abcdef");
    EXPECT_EQ(MaterialNames(*mesh), std::vector<std::string>{std::string(64, 's')});
    EXPECT_EQ(mesh->Normals()[2], VERTEX_NORMALS[0]);
    EXPECT_EQ(mesh->Normals()[3], VERTEX_NORMALS[0]);
    // A skin side of 0 divides by 1.
    EXPECT_EQ(mesh->TexVertices()[1], (MeshTexVertex{64.0f, 32.0f, 0.0f}));
    int count = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(file->ListObjectNames(count, names));
    EXPECT_EQ(names, (std::vector<std::string>{"0123456789abcdef", "x"}));
}

struct Refusal {
    const char* label;
    // Changes a sound plan before the file is built, so a row differs from a readable model just
    // by this edit and the frame asked for.
    std::function<void(ModelPlan&)> spoil;
    int frame;
    const char* reason; // part of Error()
};

// The sound plan has 4 vertices, 4 texture coordinates and 2 frames, so index 4 and frame 2 are
// the first ones out of range. Elements 0 to 2 of a triangle are vertex corners and 3 to 5 texture
// corners. A frame needs 40 bytes for scale, offset and name plus 4 * 4 for the vertices, 56 in
// all, so a frame size of 50 is too small.
const Refusal REFUSALS[] = {
    {"more vertices than a mesh holds", [](ModelPlan& s) { s.vertexCount = 8193; }, 0,
     "8193 vertices"},
    {"a negative count", [](ModelPlan& s) { s.vertexCount = -4; }, 0, "negative"},
    {"a corner past the vertices", [](ModelPlan& s) { s.triangles[0][1] = 4; }, 0, "vertex 4"},
    {"a negative corner", [](ModelPlan& s) { s.triangles[1][2] = -1; }, 0, "vertex -1"},
    {"a texture corner past the coordinates", [](ModelPlan& s) { s.triangles[1][5] = 4; }, 0,
     "texture coordinate 4"},
    {"no vertices but a triangle", [](ModelPlan& s) { s.vertexCount = 0; }, 0, "no vertices"},
    {"a frame past the last", [](ModelPlan&) {}, 2, "no frame 2"},
    {"a negative frame", [](ModelPlan&) {}, -1, "no frame -1"},
    {"a frame size smaller than the vertices", [](ModelPlan& s) { s.frameSize = 50; }, 0,
     "frame size"},
    {"more frames than the file holds", [](ModelPlan& s) { s.frameSize = 4000; }, 0,
     "ends inside its frames"},
    {"33 skins", [](ModelPlan& s) { s.skins.resize(33, "skin"); }, 0, "33 skins"},
};

TEST_P(KeyFrameFile, RefusesBrokenFilesWithAReasonAndAnEmptyMesh) {
    for (const Refusal& refusal : REFUSALS) {
        SCOPED_TRACE(refusal.label);
        ModelPlan plan = TwoTriangleModel({"a1", "a2"});
        refusal.spoil(plan);
        auto file = Open(plan);
        auto mesh = WorkingMesh();
        // The mesh is filled first, so that ExpectEmpty proves the refused read cleared it. With a
        // mesh that was empty from the start the check would pass without that.
        BuildSquare(*mesh);
        EXPECT_FALSE(file->ReadMesh(*mesh, refusal.frame));
        EXPECT_NE(file->Error().find(refusal.reason), std::string::npos) << file->Error();
        ExpectEmpty(*mesh);
    }
}

TEST_P(KeyFrameFile, RefusesEveryCutOfTheFile) {
    const std::string whole = GetParam().build(TwoTriangleModel({"a1", "a2"}));
    for (std::size_t cut : TruncationCuts(whole.size(), true)) {
        SCOPED_TRACE(cut);
        const std::string path = WriteFile(
            TestFolder() / (std::string("cut") + GetParam().extension), whole.substr(0, cut));
        std::unique_ptr<CFmFile> file = GetParam().make();
        // Opening a cut file has to succeed; the refusal is expected from ReadMesh. Frame 0 is
        // asked for at each cut, so a cut that leaves this frame whole must be refused too.
        ASSERT_TRUE(file->OpenBinaryRead(path));
        auto mesh = WorkingMesh();
        EXPECT_FALSE(file->ReadMesh(*mesh, 0));
        EXPECT_FALSE(file->Error().empty());
        ExpectEmpty(*mesh);
    }
}

TEST_P(KeyFrameFile, OffersTheFramesAsSequences) {
    std::vector<std::string> frames = Names("stand", 1, 40, 2);
    const std::vector<std::string> runs = Names("run", 1, 6, 1);
    frames.insert(frames.end(), runs.begin(), runs.end());
    auto file = Open(TwoTriangleModel(frames));
    int count = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(file->ListSequenceNames(count, names, 0));
    // A sequence is a run of frames whose names match once the number at the end is dropped: 40
    // "stand" frames and 6 "run" frames give two sequences.
    EXPECT_EQ(names, (std::vector<std::string>{"stand", "run"}));
    ASSERT_TRUE(file->ListFrameNames(count, names, 0));
    EXPECT_EQ(names, frames);
    ASSERT_EQ(file->ObjectCount(), 46);

    auto animation = std::make_unique<CAnimation>();
    // The first number picks the sequence and -2 takes all of its frames, so sequence 1 gives the
    // 6 "run" frames. With -1 as the sequence, as further down, all 46 frames are read.
    ASSERT_TRUE(file->ReadFrames(*animation, 1, -2)) << file->Error();
    EXPECT_EQ(animation->Name(), "run");
    EXPECT_EQ(animation->Kind(), ANIMATION_KIND_VERTEX);
    EXPECT_EQ(animation->FrameRate(), 15.0f);
    ASSERT_EQ(animation->FrameCount(), 6);
    EXPECT_EQ(animation->VerticesPerFrame(), 4);
    // The plan is built a second time for comparison, so TwoTriangleModel has to give the same
    // frames for the same names.
    const ModelPlan plan = TwoTriangleModel(frames);
    for (int f = 0; f < 6; ++f) {
        // The animation counts from the start of its sequence, the plan from the start of the
        // file: animation frame 0 is file frame 40, after the 40 "stand" frames.
        const FramePlan& stored = plan.frames[static_cast<std::size_t>(40 + f)];
        const VertexFrame* read = animation->GetVertexFrame(f);
        ASSERT_NE(read, nullptr);
        // Frames stay packed in the animation: scale, offset and vertex bytes are compared as
        // stored, not as computed positions.
        EXPECT_EQ(read->m_scale, stored.scale);
        EXPECT_EQ(read->m_translate, stored.translate);
        for (std::size_t v = 0; v < 4; ++v) {
            const PackedVertex& p = read->m_vertices[v];
            const PackedVertex& q = stored.vertices[v];
            EXPECT_EQ(std::vector({p.m_x, p.m_y, p.m_z, p.m_normalIndex}),
                      std::vector({q.m_x, q.m_y, q.m_z, q.m_normalIndex}))
                << "frame " << f << " vertex " << v;
        }
    }
    ASSERT_TRUE(file->ReadFrames(*animation, -1, -2)) << file->Error();
    EXPECT_EQ(animation->FrameCount(), 46);
    EXPECT_EQ(animation->Name(), "stand");
    // The sequences are 0 and 1, so 2 is past the last. The animation still holds 46 frames at
    // this point, and the refused read has to drop them.
    EXPECT_FALSE(file->ReadFrames(*animation, 2, -2));
    EXPECT_EQ(animation->FrameCount(), 0);
    EXPECT_FALSE(file->Error().empty());
}

TEST_P(KeyFrameFile, RefusesFramesOfACutFile) {
    const std::string whole = GetParam().build(TwoTriangleModel({"a1", "a2", "b1"}));
    // Cut inside the last frame, after its name.
    const std::size_t cut = whole.rfind("b1") + 2;
    const std::string path =
        WriteFile(TestFolder() / (std::string("cut") + GetParam().extension), whole.substr(0, cut));
    std::unique_ptr<CFmFile> file = GetParam().make();
    ASSERT_TRUE(file->OpenBinaryRead(path));
    auto animation = std::make_unique<CAnimation>();
    EXPECT_FALSE(file->ReadFrames(*animation, -1, -2));
    // The two "a" frames are whole in the cut file, yet none may be kept: ReadFrames gives the
    // full range or nothing.
    EXPECT_EQ(animation->FrameCount(), 0);
    EXPECT_FALSE(file->Error().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, KeyFrameFile, testing::ValuesIn(FORMATS),
                         [](const testing::TestParamInfo<Format>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // among the rows and hold just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

std::unique_ptr<CFmFile> OpenFm(const ModelPlan& plan) {
    const std::string path = WriteFile(TestFolder() / "nodes.fm", BuildFm(plan));
    auto file = std::make_unique<CFmFile>();
    EXPECT_TRUE(file->OpenBinaryRead(path));
    return file;
}

TEST(FmFile, MeshNodesBecomeVertexGroups) {
    ModelPlan plan = TwoTriangleModel({"a1"});
    // The lists are vertex numbers, one list per node. The model has 4 vertices, so 200 is dropped
    // and the third group has 2 members, and vertex 1 belongs to two groups at once.
    plan.meshNodes = {{0, 1}, {2}, {1, 3, 200}};
    auto file = OpenFm(plan);
    auto mesh = WorkingMesh();
    ASSERT_TRUE(file->ReadMesh(*mesh, 0)) << file->Error();
    EXPECT_EQ(VertexGroupNames(*mesh),
              (std::vector<std::string>{"MeshNode0", "MeshNode1", "MeshNode2"}));
    EXPECT_EQ(VertexGroupSizes(*mesh), (std::vector<int>{2, 1, 2}));
    EXPECT_TRUE(mesh->IsInVertexGroup(1, 0));
    EXPECT_TRUE(mesh->IsInVertexGroup(1, 2));
    EXPECT_TRUE(mesh->IsInVertexGroup(3, 2));
    EXPECT_FALSE(mesh->IsInVertexGroup(3, 0));
}

TEST(FmFile, RefusesAFileWithoutAMeshNodeSection) {
    std::string bytes = BuildFm(TwoTriangleModel({"a1"}));
    const std::size_t at = bytes.find("mesh nodes");
    ASSERT_NE(at, std::string::npos);
    // Changing the case of one letter is enough to hide the section, so section names are matched
    // exactly.
    bytes[at] = 'M';
    const std::string path = WriteFile(TestFolder() / "nonodes.fm", bytes);
    CFmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    auto mesh = WorkingMesh();
    EXPECT_FALSE(file.ReadMesh(*mesh, 0));
    EXPECT_EQ(file.Error(), "the file has no section \"mesh nodes\"");
    ExpectEmpty(*mesh);
}

TEST(FmFile, RefusesASectionThatRunsPastTheEnd) {
    std::string bytes = BuildFm(TwoTriangleModel({"a1"}));
    const std::size_t at = bytes.find("skin");
    ASSERT_NE(at, std::string::npos);
    // The size starts 36 bytes after the start of the section's name, low byte first. With both
    // bytes set it is at least 0x7F00007F, far more than the file holds but still positive as a
    // signed 32-bit number.
    bytes[at + 36] = '\x7f'; // the size's low byte
    bytes[at + 39] = '\x7f'; // and its high byte: past the end
    const std::string path = WriteFile(TestFolder() / "long.fm", bytes);
    CFmFile file;
    ASSERT_TRUE(file.OpenBinaryRead(path));
    auto mesh = WorkingMesh();
    EXPECT_FALSE(file.ReadMesh(*mesh, 0));
    // A section that does not fit in the file is reported in the same way as one that is absent.
    EXPECT_NE(file.Error().find("no section"), std::string::npos) << file.Error();
}

} // namespace
