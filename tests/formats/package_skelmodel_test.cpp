// SkelModels of packages: the choice of model, the sections, the frames as the object table, and
// the mesh, skeleton and frames read back as written; what does not fit is refused with a reason.
#include "formats/CPackageFile.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "PackageFixtures.h"

#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace package_fixtures;
using Names = std::vector<std::string>;

// Builds a package from model plans and opens it. The tests then call the readers of CPackageFile
// directly with export numbers, without the import dispatch and its questions unless they set a
// prompter.
class PackageSkelModelTest : public CTempFolderTest {
protected:
    // Opens a package of the given models; hero is export 1, a second model export 2.
    void Open(CPackageFile& file,
              const std::vector<std::pair<std::string, SkelModelPlan>>& models) {
        // A fatal assertion can only stand in a function that returns void, so the file is an out
        // parameter.
        ASSERT_TRUE(file.OpenBinaryRead(Write("p.ums", Text(BuildSkelPackage(models)))));
    }
};

// GetDefaultObject gives the export number of the model to read. A single model is taken without a
// question, several are put to the prompter, the first is taken if no prompter is set, and a
// package with none is a failure.
TEST_F(PackageSkelModelTest, TheModelListIsAskedOnlyWhenThereAreSeveral) {
    CPackageFile one;
    Open(one, {{"hero", Hero()}});
    CScriptedPrompter quiet;
    one.SetPrompter(&quiet);
    int object = 0;
    ASSERT_TRUE(one.GetDefaultObject(object));
    EXPECT_EQ(object, 1);
    EXPECT_TRUE(quiet.Questions().empty());

    // An answer by index counts from 0 while exports count from 1, so index 1 gives object 2. A
    // typed name is looked up among the models. An unknown name is refused just as a cancel is.
    const struct {
        std::function<void(CScriptedPrompter&)> answer;
        bool chosen;
        int object;
    } cases[] = {
        {[](CScriptedPrompter& p) { p.QueueIndex(1); }, true, 2},
        {[](CScriptedPrompter& p) { p.QueueText("hero"); }, true, 1},
        {[](CScriptedPrompter& p) { p.QueueText("nobody"); }, false, 0},
        {[](CScriptedPrompter& p) { p.QueueCancel(); }, false, 0},
    };
    for (const auto& c : cases) {
        CPackageFile two;
        Open(two, {{"hero", Hero()}, {"villain", Villain()}});
        CScriptedPrompter prompter;
        c.answer(prompter);
        two.SetPrompter(&prompter);
        // The variable still holds a number from the call before. It is reset so that a refused
        // choice can be seen to end at 0.
        object = 0;
        EXPECT_EQ(two.GetDefaultObject(object), c.chosen);
        EXPECT_EQ(object, c.object);
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].caption, "Type or select name of model to load");
        EXPECT_EQ(prompter.Questions()[0].list, (Names{"hero", "villain"}));
    }
    CPackageFile unasked;
    Open(unasked, {{"hero", Hero()}, {"villain", Villain()}});
    ASSERT_TRUE(unasked.GetDefaultObject(object));
    EXPECT_EQ(object, 1);

    CPackageFile none;
    // An empty plan still builds a readable package, so the failure comes from the missing model
    // and not from the tables.
    ASSERT_TRUE(none.OpenBinaryRead(Write("none.u", Text(BuildPackage({})))));
    EXPECT_FALSE(none.GetDefaultObject(object));
    EXPECT_NE(none.Error().find("no SkelModel"), std::string::npos);
}

// ChooseImportOption asks for the model and then for a sequence or frame of it. It returns the
// model as an export number from 1, but the sequence counted from 0.
TEST_F(PackageSkelModelTest, TheChosenModelsFramesAreOffered) {
    CPackageFile file;
    Open(file, {{"hero", Hero()}, {"villain", Villain()}});
    CScriptedPrompter prompter;
    prompter.QueueIndex(0); // the model: hero
    ScriptedAnswer run;
    // The tree item of sequence s is -2 - s, so -3 means sequence 1, run.
    run.data = -3; // its second sequence
    prompter.Queue(run);
    // The start values differ from the expected results, so each check shows that the call wrote
    // its output.
    int model = -1, sequence = 0, object = 0;
    bool loadAll = true;
    ASSERT_TRUE(file.ChooseImportOption(prompter, "", model, sequence, object, loadAll, false));
    EXPECT_EQ(model, 1);
    EXPECT_EQ(sequence, 1);
    EXPECT_EQ(object, 1); // its place among the names offered
    EXPECT_FALSE(loadAll);
    ASSERT_EQ(prompter.Questions().size(), 2u);
    EXPECT_EQ(prompter.Questions()[1].kind, "ChooseFrame");
    EXPECT_EQ(prompter.Questions()[1].list, (Names{"walk_", "run_"}));
    int count = 0;
    Names names;
    // The table holds the frames of all sequences one after another, numbered from 1 within each
    // sequence. Places 0 to 2 are walk and 3 and 4 are run, so run_001 is frame 3 of the model.
    file.ListFrameNames(count, names, 0);
    EXPECT_EQ(names, (Names{"walk_001", "walk_002", "walk_003", "run_001", "run_002"}));

    // The villain's single frame needs no choice; its table replaces the hero's.
    CScriptedPrompter villain;
    villain.QueueIndex(1);
    // The variable still holds hero's export number, so it goes back to -1, the state of no model
    // chosen.
    model = -1;
    ASSERT_TRUE(file.ChooseImportOption(villain, "", model, sequence, object, loadAll, true));
    EXPECT_EQ(model, 2);
    EXPECT_EQ(villain.Questions().size(), 1u);
    file.ListFrameNames(count, names, 0);
    EXPECT_EQ(names, (Names{"idle_001"}));
}

TEST_F(PackageSkelModelTest, SectionsListsAndLongSequenceNames) {
    SkelModelPlan hero = Hero();
    const std::string longName(40, 'x');
    hero.sequences[0].name = longName;
    CPackageFile file;
    Open(file, {{"hero", hero}, {"villain", Villain()}});
    ASSERT_TRUE(file.LoadPackageTables());
    const PackageExport& data = file.Exports()[0];
    EXPECT_EQ(file.SeekModelSection(MODEL_FILE_START, 1), 0);
    // Section positions count from the start of the file, not of the object, so they can be
    // compared with the offset in the export table.
    EXPECT_EQ(file.SeekModelSection(MODEL_DATA, 1), data.offset);
    EXPECT_EQ(file.SeekModelSection(MODEL_MESHES, 1), data.offset + 1 + 41 + 24);
    // The joints lie behind the meshes, so the way to them leads over every mesh, whose length
    // varies.
    EXPECT_LT(file.SeekModelSection(MODEL_MESHES, 1), file.SeekModelSection(MODEL_JOINTS, 1));
    // Hero has three joints of 137 bytes each, and with the one byte besides the section is 1 +
    // 411 = 412 bytes long.
    EXPECT_EQ(file.SeekModelSection(MODEL_SEQUENCES, 1) - file.SeekModelSection(MODEL_JOINTS, 1),
              1 + 3 * (136 + 1));
    // The end is the position just past the object's last byte.
    EXPECT_EQ(file.SeekModelSection(MODEL_END, 1), data.offset + data.size);
    // These kinds lie just outside the valid ones. The answer is -1 because 0 is a real position,
    // the start of the file.
    for (int k : {-1, 6}) {
        EXPECT_EQ(file.SeekModelSection(k, 1), -1);
    }
    EXPECT_EQ(file.SeekModelSection(MODEL_MESHES, 3), -1); // no such export

    // The cut name keeps 31 characters; the sequence after it is read whole.
    ASSERT_TRUE(file.ScanSkelModel(1));
    int count = 0;
    Names names;
    file.ListFrameNames(count, names, 0);
    const std::string cut = longName.substr(0, 31);
    EXPECT_EQ(names, (Names{cut + "_001", cut + "_002", cut + "_003", "run_001", "run_002"}));

    // Each listing replaces what names held, so the same vector serves meshes, events and
    // materials.
    ASSERT_TRUE(file.ListPackageMeshes(count, names, 1));
    EXPECT_EQ(names, (Names{"hero_mesh001", "hero_mesh002"}));
    ASSERT_TRUE(file.ListPackageEvents(names, 1));
    EXPECT_EQ(names, (Names{"step", "stomp", "jump"}));
    ASSERT_TRUE(file.ListPackageMaterials(count, names, 1, 0));
    EXPECT_EQ(names, (Names{"skinA", "skinB"}));
}

// Reads mesh 0 of export 1 without a frame, which leaves the vertices relative to their joints,
// and checks each part against the hero plan. The same mesh object is then used for the second
// mesh and for one that does not exist.
TEST_F(PackageSkelModelTest, AMeshReadsBackAsWritten) {
    CPackageFile file;
    Open(file, {{"hero", Hero()}});
    CMesh mesh;
    ASSERT_TRUE(file.ReadPackageMesh(mesh, 1, 0)) << file.Error();
    EXPECT_EQ(mesh.MeshName(), "hero_mesh001");
    EXPECT_TRUE(mesh.IsJointRelative());
    ASSERT_EQ(mesh.TriangleCount(), 2);
    int a = 0, b = 0, c = 0;
    ASSERT_TRUE(mesh.GetTriangle(0, a, b, c));
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{2, 1, 0}));
    ASSERT_TRUE(mesh.GetTexTriangle(0, a, b, c));
    // Texture coordinates are whole numbers divided by 256. A float holds such fractions exactly,
    // so they can be compared without a tolerance.
    EXPECT_EQ(mesh.TexVertices()[a], (MeshTexVertex{50 / 256.0f, 60 / 256.0f, 0}));
    EXPECT_EQ(mesh.TexVertices()[c], (MeshTexVertex{10 / 256.0f, 20 / 256.0f, 0}));
    EXPECT_EQ(mesh.TriangleGroup(0), 3);
    EXPECT_EQ(mesh.TriangleGroup(1), MESH_NONE); // a group byte above 15

    // There are 16 groups whether triangles use them or not, named with one hexadecimal digit from
    // 0 to F. A triangle's group byte is the index into them.
    ASSERT_EQ(mesh.TriGroupCount(), 16);
    EXPECT_EQ(mesh.TriGroupName(0), "TriGroup0");
    EXPECT_EQ(mesh.TriGroupName(15), "TriGroupF");
    EXPECT_EQ(mesh.MaterialName(mesh.TriGroupMaterial(3)), "skinA");
    EXPECT_EQ(mesh.MaterialName(mesh.TriGroupMaterial(5)), "skinB");
    // A group that no material names keeps MESH_NONE as its material.
    EXPECT_EQ(mesh.TriGroupMaterial(4), MESH_NONE);
    EXPECT_EQ(mesh.TriGroupAttributes(3), 7);
    EXPECT_EQ(mesh.TriGroupDamageJoint(3), MESH_NONE);

    // There is one vertex group for each joint, in joint order and with the joint's name, so group
    // 2 is head.
    ASSERT_EQ(mesh.VertexGroupCount(), 3);
    EXPECT_EQ(mesh.VertexGroupName(2), "head");
    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.Vertices()[0], (C3dVector{1, 2, -3}));
    // The first weight is held between 0 and 1 and turned into a byte, and the second group gets
    // what is left of 255. For 0.25 that is 63.75, rounded to 64, which leaves 191. A first weight
    // of 1.0 leaves 0, and the second group is then MESH_NONE.
    const struct {
        int group1, group2, weight2;
    } weights[] = {
        {1, MESH_NONE, 0},   // 1.0: byte 255
        {1, 2, 191},         // 0.25: byte 64
        {2, MESH_NONE, 0},   // 1.5 is held at 1.0
        {MESH_NONE, 2, 255}, // -0.5 is held at 0.0
    };
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(mesh.VertexGroup1(v), weights[v].group1) << v;
        EXPECT_EQ(mesh.VertexGroup2(v), weights[v].group2) << v;
        EXPECT_EQ(mesh.VertexWeight2(v), weights[v].weight2) << v;
    }
    // The one collapse folds vertex 3 into vertex 2 and takes away triangle 1, which leaves three
    // vertices and one triangle.
    ASSERT_EQ(mesh.LodRecords().RecordCount(), 1);
    EXPECT_EQ(mesh.LodRecords().From(0), 3);
    EXPECT_EQ(mesh.LodRecords().To(0), 2);
    EXPECT_EQ(mesh.LodRecords().RemovedTriangle(0, 0), 1);

    // The second mesh lies after the first one's collapse block and group records.
    ASSERT_TRUE(file.ReadPackageMesh(mesh, 1, 1)) << file.Error();
    EXPECT_EQ(mesh.MeshName(), "hero_mesh002");
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.TriangleCount(), 1);
    // Hero has two meshes, so index 2 is refused. The reader empties the mesh it was given, where
    // ImportMesh leaves the user's mesh as it was.
    EXPECT_FALSE(file.ReadPackageMesh(mesh, 1, 2));
    EXPECT_EQ(mesh.VertexCount(), 0);
}

// The last argument is a frame of the whole model, counted over all sequences. With it, each
// vertex is moved from its joint's space into the model's by the joints of that frame.
TEST_F(PackageSkelModelTest, APosedMeshFollowsTheFramesJoints) {
    CPackageFile file;
    Open(file, {{"hero", Hero()}});
    CMesh mesh;
    // Frame 1 (walk_002): pelvis at (0, 0, -2) as read, spine 1 along x and turned 90 degrees
    // about z, head 1 along y of the spine.
    ASSERT_TRUE(file.ReadPackageMesh(mesh, 1, 0, 1)) << file.Error();
    EXPECT_FALSE(mesh.IsJointRelative());
    // A turn of 90 degrees about z takes (x, y) to (-y, x). Vertex 0 goes from (1, 2, -3) to (-2,
    // 1, -3), and adding the spine's place (1, 0, -2) gives (-1, 1, -5). Vertex 1 also has a
    // weight on the head, but it follows its first joint alone, with no blending.
    const C3dVector expected[] = {
        {-1, 1, -5}, // spine: Sz(90) (1, 2, -3) + (1, 0, -2)
        {-4, 4, -8}, // spine: Sz(90) (4, 5, -6) + (1, 0, -2)
        {0, 1, -2},  // head: Sz(90) (1, 0, 0) + (1, 0, -2) + Sz(90) (0, 1, 0)
        {7, 8, -9},  // of no joint: as stored
    };
    for (int v = 0; v < 4; ++v) {
        // The turn goes through sines and cosines, which are not exact for 90 degrees, so a small
        // tolerance is needed.
        EXPECT_NEAR(mesh.Vertices()[v].x, expected[v].x, 1e-5) << v;
        EXPECT_NEAR(mesh.Vertices()[v].y, expected[v].y, 1e-5) << v;
        EXPECT_NEAR(mesh.Vertices()[v].z, expected[v].z, 1e-5) << v;
    }
    // Frame 3 is the first of the second sequence: the pelvis moved to (2, 0, -4).
    ASSERT_TRUE(file.ReadPackageMesh(mesh, 1, 0, 3)) << file.Error();
    // The spine lies 1 along x from the pelvis and is not turned in this frame, so its place is
    // (3, 0, -4). The stored vertex (1, 2, -3) therefore moves to x = 4 and z = -7.
    EXPECT_NEAR(mesh.Vertices()[0].x, 1 + 3, 1e-5);
    EXPECT_NEAR(mesh.Vertices()[0].z, -3 - 4, 1e-5);
}

// Checks the skeleton alone, then the frames with the three ways of choosing them: the whole
// model, one sequence, or a single frame.
TEST_F(PackageSkelModelTest, SkeletonAndFramesReadBackAsWritten) {
    CPackageFile file;
    Open(file, {{"hero", Hero()}});
    CSkeleton skeleton;
    ASSERT_TRUE(file.ReadPackageSkeleton(skeleton, 1)) << file.Error();
    EXPECT_EQ(skeleton.UsedJoints(), 3);
    EXPECT_EQ(skeleton.Joint(2).m_name, "head");
    EXPECT_EQ(skeleton.ParentOf(2), 1);
    // A joint holds only the index of its incoming bone, so the bone's name is reached through the
    // skeleton.
    EXPECT_EQ(skeleton.Bone(skeleton.Joint(1).m_incomingBone).m_name, "spine_b");
    EXPECT_EQ(skeleton.Joint(1).m_group, 5);
    EXPECT_EQ(skeleton.Joint(1).m_attributes, 0x22u);

    // Sequence -1 means all sequences and frame -2 all frames. Hero has three walk and two run
    // frames, which makes five for the whole model. A single frame is counted over the whole
    // model: frame 3 is run_001, as its root z of -4 shows, yet with no sequence given the name
    // and rate are those of walk.
    const struct {
        int sequence, frame, frames;
        const char* name;
        float rate, firstRootZ;
    } cases[] = {
        {-1, -2, 5, "walk", 15.0f, -2.0f}, // the whole model: the first sequence names it
        {1, -2, 2, "run", 24.0f, -4.0f},
        {-1, 3, 1, "walk", 15.0f, -4.0f}, // the skeleton import's single frame
    };
    for (const auto& c : cases) {
        CAnimation animation;
        ASSERT_TRUE(file.ReadPackageFrames(animation, false, 1, c.sequence, c.frame))
            << file.Error();
        EXPECT_EQ(animation.FrameCount(), c.frames);
        EXPECT_EQ(animation.JointsPerFrame(), 3);
        EXPECT_EQ(animation.Name(), c.name);
        EXPECT_EQ(animation.FrameRate(), c.rate);
        EXPECT_EQ(animation.Kind(), ANIMATION_KIND_SCM);
        // The frames read are numbered again from 0, so frame 3 of the model is frame 0 of the
        // animation.
        EXPECT_EQ(animation.GetJointFrame(0)[0].m_position.z, c.firstRootZ);
        EXPECT_EQ(animation.Skeleton().UsedJoints(), 3);
    }
    CAnimation turned;
    ASSERT_TRUE(file.ReadPackageFrames(turned, false, 1, 0, 1));
    // Rotations are kept in degrees. Frame 1 of walk is the one that turns the spine.
    EXPECT_EQ(turned.GetJointFrame(0)[1].m_rotation.z, 90.0f);
    // Hero has sequences 0 and 1 only. The refused read also drops the frame that the animation
    // held from the call before.
    EXPECT_FALSE(file.ReadPackageFrames(turned, false, 1, 2, -2));
    EXPECT_EQ(turned.FrameCount(), 0);
}

// Each case spoils one thing in a good hero and must be refused with its own reason. Raised counts
// do not add data, so the file claims more than it holds. Some counts stay under the fixed limits
// on purpose: 40 joints and 5000 vertices pass those and must be caught by the end of the file
// instead.
TEST_F(PackageSkelModelTest, CyclesAndBadCountsAreRefusedWithReasons) {
    // Names the reader that must notice the fault, as not every reader looks at every part. The
    // loop in the child links, for one, is met when a mesh is posed. POSED_BEYOND asks for frame
    // 5, the first after hero's frames 0 to 4.
    enum Read { MESH, POSED, POSED_BEYOND, SKELETON, FRAMES };
    const struct {
        const char* what;
        std::function<void(SkelModelPlan&)> spoil;
        Read read;
        const char* reason;
    } cases[] = {
        {"parents in a cycle", [](SkelModelPlan& m) { m.joints[0].parent = 2; }, SKELETON,
         "no parent before it"},
        {"a parent after its child", [](SkelModelPlan& m) { m.joints[1].parent = 2; }, FRAMES,
         "no parent before it"},
        {"child links in a cycle", [](SkelModelPlan& m) { m.joints[2].children[0] = 1; }, POSED,
         "twice"},
        {"no such frame", [](SkelModelPlan&) {}, POSED_BEYOND, "no frame 5"},
        {"64 joints", [](SkelModelPlan& m) { m.jointCount = 64; }, SKELETON, "64 joints or more"},
        {"joints beyond the file", [](SkelModelPlan& m) { m.jointCount = 40; }, MESH,
         "ends inside its joints"},
        {"8192 triangles", [](SkelModelPlan& m) { m.meshes[0].triangleCount = 8192; }, MESH,
         "8192 triangles"},
        {"8192 vertices", [](SkelModelPlan& m) { m.meshes[0].vertexCount = 9000; }, MESH,
         "8192 vertices"},
        {"vertices beyond the file", [](SkelModelPlan& m) { m.meshes[0].vertexCount = 5000; }, MESH,
         "ends inside its vertices"},
        {"a collapse block beyond the file",
         [](SkelModelPlan& m) { m.meshes[0].lodBytes = 1 << 20; }, MESH, "collapse records"},
        {"meshes beyond the file", [](SkelModelPlan& m) { m.meshCount = 100000; }, MESH,
         "ends inside its meshes"},
        {"a name outside the name table", [](SkelModelPlan& m) { m.joints[1].nameIndex = 999; },
         MESH, "outside the name table"},
        {"more frames than data", [](SkelModelPlan& m) { m.sequences[1].frameCount = 1000; },
         FRAMES, "more frames than its data"},
        {"events beyond the file", [](SkelModelPlan& m) { m.sequences[0].eventCount = 1 << 24; },
         FRAMES, "events"},
        {"sequences beyond the file", [](SkelModelPlan& m) { m.sequenceCount = 1 << 24; }, FRAMES,
         "ends inside its sequences"},
    };
    for (const auto& c : cases) {
        // A new plan for each case keeps the faults from adding up.
        SkelModelPlan hero = Hero();
        c.spoil(hero);
        CPackageFile file;
        Open(file, {{"hero", hero}});
        CMesh mesh;
        CSkeleton skeleton;
        CAnimation animation;
        // Starts as true so that a case whose reader is not in the switch would fail the check
        // below.
        bool read = true;
        switch (c.read) {
        case MESH:
            read = file.ReadPackageMesh(mesh, 1, 0);
            break;
        case POSED:
            read = file.ReadPackageMesh(mesh, 1, 0, 1);
            break;
        case POSED_BEYOND:
            read = file.ReadPackageMesh(mesh, 1, 0, 5);
            break;
        case SKELETON:
            read = file.ReadPackageSkeleton(skeleton, 1);
            break;
        case FRAMES:
            // Reads all frames of all sequences, so that a fault in the second sequence is reached
            // too.
            read = file.ReadPackageFrames(animation, false, 1, -1, -2);
            break;
        }
        EXPECT_FALSE(read) << c.what;
        EXPECT_NE(file.Error().find(c.reason), std::string::npos) << c.what << ": " << file.Error();
        // All three targets are checked in every case. The one that was read must not keep a
        // half-filled result, and the others were never touched.
        EXPECT_EQ(mesh.VertexCount(), 0) << c.what;
        EXPECT_TRUE(skeleton.IsEmpty()) << c.what;
        EXPECT_EQ(animation.FrameCount(), 0) << c.what;
        EXPECT_TRUE(animation.Skeleton().IsEmpty()) << c.what;
    }
}

} // namespace
