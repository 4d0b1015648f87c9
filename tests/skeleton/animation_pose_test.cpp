/*
 * Builds small meshes and animations in memory, runs CAnimation::ApplyPose or EncodeVertexFrame on
 * them and compares the results with positions worked out by hand. In the joint tests a skeleton
 * is made, its columns are refreshed, frames are allocated and filled, and a model whose vertex
 * group numbers are joint numbers is posed into a separate mesh. The unposed kinds are expected to
 * give back the model itself. The vertex tests need no joints: a frame of packed bytes is decoded
 * into the posed mesh, or a mesh is packed into a frame. The posed mesh must have its vertices
 * before the call, since the pose is written over them.
 */
#include "mesh/CMesh.h"
#include "mesh/CSectionedMesh.h"
#include "skeleton/CAnimation.h"
#include "skeleton/VertexNormalTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Turns by 90 degrees go through float sines and cosines, which leave small remainders where the
// exact answer is 0, so posed positions are compared with a tolerance. Tests that expect values to
// be copied or left alone use EXPECT_EQ instead.
void ExpectNear(const C3dVector& actual, const C3dVector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

struct ModelVertex {
    C3dVector position;
    int joint; // first vertex group; MESH_NONE for none
};

// A model of loose vertices bound to joints, with as many vertex groups as the skeleton has
// slots in use.
void BuildModel(CMesh& model, const std::vector<ModelVertex>& vertices, int groups) {
    for (int g = 0; g < groups; ++g) {
        // Group g has to get index g, because a vertex is bound to joint j by being put in group
        // j. The ASSERT macros return from the function they stand in, so this helper must return
        // void.
        ASSERT_EQ(model.CreateVertexGroup("g" + std::to_string(g)), g);
    }
    for (const auto& v : vertices) {
        int index = model.AddVertex(v.position);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(model.SetVertexGroups(index, v.joint, MESH_NONE, 0));
    }
}

// Joint i of the chain hangs below joint i - 1.
void BuildChain(CAnimation& anim, int joints) {
    CSkeleton& s = anim.Skeleton();
    s.CreateRoot("j0");
    for (int j = 1; j < joints; ++j) {
        ASSERT_EQ(s.AddJoint(j - 1, "b", "j" + std::to_string(j)), j);
    }
    // Columns tell which element of a frame belongs to which joint, so they are refreshed once the
    // joints are complete and before the callers allocate frames.
    anim.RefreshJointColumns();
}

struct Element {
    C3dVector position;
    C3dVector rotation;
};

struct PoseCase {
    // Becomes the end of the test's name through the lambda at the end of the suite, so it must be
    // unique and made of letters, digits or underscores.
    const char* label;
    int kind;
    std::vector<Element> elements; // frame 0, one per joint of a chain
    C3dVector vertex;
    int joint;
    C3dVector expected;
};

class ApplyJointPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(ApplyJointPose, MovesTheVertexWithItsJoint) {
    const auto& c = GetParam();
    const int joints = static_cast<int>(c.elements.size());
    CAnimation anim;
    BuildChain(anim, joints);
    ASSERT_TRUE(anim.AllocJointFrames(1, joints));
    anim.SetKind(c.kind);
    for (int j = 0; j < joints; ++j) {
        anim.GetJointFrame(0)[j].m_position = c.elements[j].position;
        anim.GetJointFrame(0)[j].m_rotation = c.elements[j].rotation;
    }
    CMesh model;
    BuildModel(model, {{c.vertex, c.joint}}, joints);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    // The empty origin list pairs posed vertex i with model vertex i. With no rest skeleton given,
    // the model's vertices count as offsets from their joints, so an unturned joint simply adds
    // its position.
    ASSERT_TRUE(anim.ApplyPose(&posed, {}, &model, 0, false));
    ExpectNear(posed.Vertices()[0], c.expected);
}

// ZxyAllAxes traced: (1, 2, 3) turned about y is (3, 2, -1), then about x (3, 1, 2), then about z
// (-1, 3, 2). RotationsCompose works from the child upwards: the child's own turn makes (1, 0, 0)
// into (0, 1, 0), its offset gives (10, 1, 0), and the root's turn gives (-1, 10, 0). Adding the
// offset after the root's turn would give a different point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyJointPose,
    ::testing::Values(
        PoseCase{"ZxyAboutX", 3, {{{0, 0, 0}, {90, 0, 0}}}, {0, 1, 0}, 0, {0, 0, 1}},
        // x then y: channel order Z X Y multiplies Sz·Sx·Sy, so Sy acts first.
        PoseCase{"ZxyTwoAxes", 3, {{{0, 0, 0}, {90, 90, 0}}}, {1, 0, 0}, 0, {0, 1, 0}},
        PoseCase{"ZyxTwoAxes", 4, {{{0, 0, 0}, {90, 90, 0}}}, {1, 0, 0}, 0, {0, 0, -1}},
        PoseCase{"ZyxTwoAxesOtherVertex", 4, {{{0, 0, 0}, {90, 90, 0}}}, {0, 1, 0}, 0, {1, 0, 0}},
        PoseCase{"ZxyWithZ", 3, {{{0, 0, 0}, {0, 90, 90}}}, {1, 0, 0}, 0, {0, 0, -1}},
        // One turn of 90 degrees about each axis tells the five channel orders apart.
        PoseCase{"ZxyAllAxes", 3, {{{0, 0, 0}, {90, 90, 90}}}, {1, 2, 3}, 0, {-1, 3, 2}},
        PoseCase{"ZyxAllAxes", 4, {{{0, 0, 0}, {90, 90, 90}}}, {1, 2, 3}, 0, {3, 2, -1}},
        PoseCase{"XyzAllAxes", 5, {{{0, 0, 0}, {90, 90, 90}}}, {1, 2, 3}, 0, {3, -2, 1}},
        PoseCase{"XzyAllAxes", 6, {{{0, 0, 0}, {90, 90, 90}}}, {1, 2, 3}, 0, {-2, 1, 3}},
        PoseCase{"YzxAllAxes", 7, {{{0, 0, 0}, {90, 90, 90}}}, {1, 2, 3}, 0, {2, 1, -3}},
        PoseCase{"ScmLikeZyx", 0, {{{0, 0, 0}, {90, 90, 0}}}, {1, 0, 0}, 0, {0, 0, -1}},
        PoseCase{"RootPositionAdds", 3, {{{5, 6, 7}, {0, 0, 0}}}, {1, 1, 1}, 0, {6, 7, 8}},
        PoseCase{"ZeroRotationsAddTheOffsets",
                 3,
                 {{{1, 2, 3}, {}}, {{10, 0, 0}, {}}, {{0, 5, 0}, {}}},
                 {1, 1, 1},
                 2,
                 {12, 8, 4}},
        // The root's turn carries the child's offset and the child's vertices.
        PoseCase{"ParentTurnsChild",
                 3,
                 {{{0, 0, 0}, {0, 0, 90}}, {{10, 0, 0}, {}}},
                 {1, 0, 0},
                 1,
                 {0, 11, 0}},
        PoseCase{"RotationsCompose",
                 3,
                 {{{0, 0, 0}, {0, 0, 90}}, {{10, 0, 0}, {0, 0, 90}}},
                 {1, 0, 0},
                 1,
                 {-1, 10, 0}},
        PoseCase{
            "UnboundVertexStays", 3, {{{5, 5, 5}, {90, 0, 0}}}, {1, 2, 3}, MESH_NONE, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.label); });

// root at the origin, joint 1 ten along x, both with a one-frame animation.
class PoseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        BuildChain(m_anim, 2);
        // Two frames for two joints. Frame 0 has no turns and serves as the rest pose; frame 1
        // differs from it by the root's quarter turn about z, so joint 1 swings from (10, 0, 0) to
        // (0, 10, 0).
        ASSERT_TRUE(m_anim.AllocJointFrames(2, 2));
        m_anim.SetKind(ANIMATION_KIND_BVH_ZXY);
        m_anim.GetJointFrame(0)[1].m_position = {10, 0, 0};
        m_anim.GetJointFrame(1)[1].m_position = {10, 0, 0};
        m_anim.GetJointFrame(1)[0].m_rotation = {0, 0, 90};
        // The copy has to be taken before any ApplyPose, because posing writes new joint positions
        // into the animation's own skeleton. Copied later, the rest skeleton would hold a posed
        // state and absolute vertices would be measured from the wrong places.
        m_rest.CopySkeleton(m_anim.Skeleton());
    }

    CAnimation m_anim;
    CSkeleton m_rest;
};

TEST_F(PoseFixture, AnAbsoluteModelAtRestStaysWhereItIs) {
    CMesh model;
    BuildModel(model, {{{12, 1, 0}, 1}, {{1, 2, 3}, 0}}, 2);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    // The rest skeleton turns absolute positions into offsets: (12, 1, 0) less joint 1's rest
    // position (10, 0, 0) is (2, 1, 0), and frame 0 adds the same 10 again. Frame 1 then turns
    // (12, 1, 0) into (-1, 12, 0). Both calls read from model, so the second pose does not build
    // on the first.
    ASSERT_TRUE(m_anim.ApplyPose(&posed, {}, &model, 0, false, &m_rest));
    ExpectNear(posed.Vertices()[0], {12, 1, 0});
    ExpectNear(posed.Vertices()[1], {1, 2, 3});
    // Frame 1 turns the root a quarter about z: the vertex keeps its place relative to joint 1.
    ASSERT_TRUE(m_anim.ApplyPose(&posed, {}, &model, 1, false, &m_rest));
    ExpectNear(posed.Vertices()[0], {-1, 12, 0});
    ExpectNear(posed.Vertices()[1], {-2, 1, 3});
}

TEST_F(PoseFixture, AJointRelativeModelIsPlacedAtItsJoints) {
    CMesh model;
    BuildModel(model, {{{2, 1, 0}, 1}}, 2);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    // The counterpart of the absolute case: without a rest skeleton nothing is subtracted, so the
    // offset (2, 1, 0) lands at (12, 1, 0).
    ASSERT_TRUE(m_anim.ApplyPose(&posed, {}, &model, 0, false));
    ExpectNear(posed.Vertices()[0], {12, 1, 0});
}

TEST_F(PoseFixture, WithoutAMeshOnlyTheSkeletonIsPosed) {
    // Both mesh pointers may be null together; the call still succeeds and leaves the joint
    // positions of frame 1 in the skeleton.
    ASSERT_TRUE(m_anim.ApplyPose(nullptr, {}, nullptr, 1, false));
    ExpectNear(m_anim.Skeleton().Joint(0).m_position, {0, 0, 0});
    ExpectNear(m_anim.Skeleton().Joint(1).m_position, {0, 10, 0});
    EXPECT_EQ(m_anim.Skeleton().Bone(0).m_length, 10.0) << "bone lengths are not touched";
}

TEST_F(PoseFixture, AFrameOutsideTheAnimationChangesNothing) {
    CMesh model;
    BuildModel(model, {{{2, 1, 0}, 1}}, 2);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    // Marker values that no pose here would produce. They are compared exactly afterwards, so a
    // refused frame has to be detected before either the mesh or the skeleton is written. With two
    // frames, -1 and 2 are the nearest numbers outside the range.
    posed.Vertices()[0] = {9, 9, 9};
    m_anim.Skeleton().Joint(1).m_position = {3, 3, 3};
    for (int frame : {-1, 2}) {
        EXPECT_FALSE(m_anim.ApplyPose(&posed, {}, &model, frame, false));
    }
    EXPECT_EQ(posed.Vertices()[0], C3dVector(9, 9, 9));
    EXPECT_EQ(m_anim.Skeleton().Joint(1).m_position, C3dVector(3, 3, 3));
}

TEST_F(PoseFixture, ASectionedCopyTakesEachVertexFromItsOrigin) {
    CMesh model;
    BuildModel(model, {{{1, 0, 0}, 0}, {{2, 0, 0}, 1}}, 2);
    CMesh posed;
    for (int i = 0; i < 3; ++i) {
        posed.AddVertex({});
    }
    // Entry i names the model vertex that posed vertex i is made from, so the posed mesh may have
    // more vertices than the model. Posed vertices 0 and 2 both come from model vertex 1, bound to
    // joint 1: (2, 0, 0) + (10, 0, 0) = (12, 0, 0).
    const std::vector<int> origin{1, 0, 1};
    ASSERT_TRUE(m_anim.ApplyPose(&posed, origin, &model, 0, false));
    ExpectNear(posed.Vertices()[0], {12, 0, 0});
    ExpectNear(posed.Vertices()[1], {1, 0, 0});
    ExpectNear(posed.Vertices()[2], {12, 0, 0});
}

TEST_F(PoseFixture, WithNormalsThePosedNormalsAreRecomputed) {
    CMesh model;
    BuildModel(model, {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{0, 1, 0}, 0}}, 2);
    ASSERT_GE(model.AddTriangle(0, 1, 2), 0);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    // The fixture's turn about z would leave the triangle's normal at +z, and stale normals could
    // not be told from recomputed ones. A quarter turn about x moves it to (0, -1, 0).
    m_anim.GetJointFrame(1)[0].m_rotation = {90, 0, 0}; // the triangle's plane turns to x-z
    ASSERT_TRUE(m_anim.ApplyPose(&posed, {}, &model, 1, true));
    ASSERT_EQ(posed.NormalCount(), 3);
    C3dVector expected;
    ASSERT_TRUE(posed.FaceNormal(0, expected));
    ExpectNear(expected, {0, -1, 0});
    ExpectNear(posed.Normals()[2], expected);
}

// Two triangle groups share vertex 1, so the sectioned copy holds it twice.
class SectionedPose : public PoseFixture {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so it has to be called here; without it there
        // would be no skeleton, frames or rest pose to use.
        PoseFixture::SetUp();
        BuildModel(m_model, {{{0, 0, 0}, 0}, {{12, 0, 0}, 1}, {{0, 1, 0}, 0}, {{12, 1, 1}, 1}}, 2);
        int first = m_model.CreateTriGroup("first");
        int second = m_model.CreateTriGroup("second");
        m_model.SetTriangleGroup(m_model.AddTriangle(0, 1, 2), first);
        m_model.SetTriangleGroup(m_model.AddTriangle(1, 3, 2), second);
        ASSERT_TRUE(m_posed.BuildSections(m_model));
        ASSERT_TRUE(m_posed.IsSectioned());
        // The two triangles meet on vertices 1 and 2 but belong to different groups. If the
        // sectioned copy were no larger than the model's four vertices, the tests below would
        // prove nothing about mapping vertices back to their origin.
        ASSERT_GT(m_posed.VertexCount(), m_model.VertexCount());
    }

    CMesh m_model;
    CSectionedMesh m_posed;
};

TEST_F(SectionedPose, EveryVertexFollowsItsModelVertex) {
    ASSERT_TRUE(m_anim.ApplyPose(&m_posed, &m_model, 1, false, &m_rest));
    // Frame 1 turns everything a quarter about z; the model is at rest in absolute positions.
    for (int i = 0; i < m_posed.VertexCount(); ++i) {
        // The expected value is taken from the model through the mesh's own origin map, then
        // turned by (x, y, z) to (-y, x, z). Model vertex 3 at (12, 1, 1), for example, must
        // appear at (-1, 12, 1) wherever it is repeated.
        const C3dVector v = m_model.Vertices()[m_posed.OriginVertex(i)];
        ExpectNear(m_posed.Vertices()[i], {-v.y, v.x, v.z});
    }
}

TEST_F(SectionedPose, APlainCopyIsPosedVertexForVertex) {
    CSectionedMesh plain;
    ASSERT_TRUE(plain.CopyFromMesh(m_model));
    ASSERT_TRUE(m_anim.ApplyPose(&plain, &m_model, 1, false, &m_rest));
    ExpectNear(plain.Vertices()[3], {-1, 12, 1});
}

TEST_F(SectionedPose, UnposedKindsLeaveASectionedCopyAlone) {
    m_anim.SetKind(ANIMATION_KIND_POSES);
    m_posed.Vertices()[0] = {9, 9, 9};
    // The call reports success yet writes nothing, unlike the case of a plain mesh, which gets the
    // model's vertices copied back.
    ASSERT_TRUE(m_anim.ApplyPose(&m_posed, &m_model, 1, false));
    EXPECT_EQ(m_posed.Vertices()[0], C3dVector(9, 9, 9));
}

// After a joint was deleted, the root's first child slot is empty and the used joints are 0
// and 2: the element of joint 2 lies in column 1.
TEST(ApplyPoseAfterEdits, SkipsEmptyChildSlotsAndReadsElementsByColumn) {
    CAnimation anim;
    CSkeleton& s = anim.Skeleton();
    s.CreateRoot("root");
    s.AddJoint(0, "a_b", "a");
    s.AddJoint(0, "b_b", "b");
    // Collapsing the bone leaves the other joint at index 2 instead of moving it down, so joint
    // numbers and column numbers no longer agree until the columns are refreshed.
    ASSERT_EQ(s.CollapseBone(0), 0);
    ASSERT_EQ(s.Joint(0).m_childBones[0], -1);
    anim.RefreshJointColumns();
    ASSERT_TRUE(anim.AllocJointFrames(1, 2));
    anim.SetKind(ANIMATION_KIND_BVH_ZXY);
    anim.GetJointFrame(0)[0].m_position = {1, 0, 0};
    anim.GetJointFrame(0)[1].m_position = {0, 0, 7};
    CMesh model;
    // Three groups for two remaining joints, since the vertex names its joint by slot number 2.
    // Its position is the sum (0, 1, 0) + (0, 0, 7) + (1, 0, 0) = (1, 1, 7).
    BuildModel(model, {{{0, 1, 0}, 2}}, 3);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    ASSERT_TRUE(anim.ApplyPose(&posed, {}, &model, 0, false));
    ExpectNear(posed.Vertices()[0], {1, 1, 7});
    ExpectNear(anim.Skeleton().Joint(2).m_position, {1, 0, 7});
}

TEST(ApplyPoseAfterEdits, AJointWithoutAColumnTakesTheIdentityElement) {
    CAnimation anim;
    BuildChain(anim, 3);
    // The frame was made for the first two joints only.
    ASSERT_TRUE(anim.AllocJointFrames(1, 2));
    anim.SetKind(ANIMATION_KIND_BVH_ZXY);
    anim.GetJointFrame(0)[0].m_position = {1, 0, 0};
    anim.GetJointFrame(0)[1].m_position = {0, 2, 0};
    CMesh model;
    BuildModel(model, {{{0, 0, 5}, 2}}, 3);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    ASSERT_TRUE(anim.ApplyPose(&posed, {}, &model, 0, false));
    // Joint 2 adds neither offset nor turn but still follows its parents: (0, 0, 5) + (0, 2, 0) +
    // (1, 0, 0) = (1, 2, 5).
    ExpectNear(posed.Vertices()[0], {1, 2, 5});
}

class UnposedKinds : public ::testing::TestWithParam<int> {};

TEST_P(UnposedKinds, CopyTheModelIntoAPlainPosedMesh) {
    CAnimation anim;
    BuildChain(anim, 1);
    ASSERT_TRUE(anim.AllocJointFrames(1, 1));
    anim.SetKind(GetParam());
    // A position and a turn that would visibly move the vertices if these kinds were posed by
    // joints.
    anim.GetJointFrame(0)[0].m_position = {5, 5, 5};
    anim.GetJointFrame(0)[0].m_rotation = {90, 0, 0};
    CMesh model;
    BuildModel(model, {{{1, 2, 3}, 0}, {{4, 5, 6}, MESH_NONE}}, 1);
    model.AddNormal({0, 0, 1});
    model.AddNormal({0, 1, 0});
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    posed.Vertices()[0] = {9, 9, 9};
    // One vertex and one normal are spoilt on purpose, so the checks below pass only if both are
    // copied from the model again. The mesh has no triangles, so the normal cannot come from a
    // recomputation.
    posed.Normals()[1] = {1, 0, 0};
    ASSERT_TRUE(anim.ApplyPose(&posed, {}, &model, 0, true));
    EXPECT_EQ(posed.Vertices()[0], C3dVector(1, 2, 3));
    EXPECT_EQ(posed.Vertices()[1], C3dVector(4, 5, 6));
    EXPECT_EQ(posed.Normals()[1], C3dVector(0, 1, 0));
    EXPECT_EQ(anim.Skeleton().Joint(0).m_position, C3dVector(0, 0, 0)) << "not posed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnposedKinds,
                         ::testing::Values(ANIMATION_KIND_POSES, ANIMATION_KIND_NONE));

// Joints of one file may list their rotations in different orders: each column is turned by its
// own kind, and a column of the mixed kind without one of its own is not turned.
TEST(MixedKinds, EachColumnTurnsByItsOwnOrder) {
    CAnimation anim;
    BuildChain(anim, 3);
    ASSERT_TRUE(anim.AllocJointFrames(1, 3));
    anim.SetKind(ANIMATION_KIND_BVH_MIXED);
    anim.SetColumnKind(0, ANIMATION_KIND_BVH_ZYX);
    anim.SetColumnKind(1, ANIMATION_KIND_BVH_ZXY);
    const auto elements = anim.GetJointFrame(0);
    elements[0].m_rotation = {0, 0, 90};
    elements[1] = {{10, 0, 0}, {90, 90, 90}, {1, 1, 1}};
    elements[2] = {{0, 0, 1}, {90, 90, 90}, {1, 1, 1}};
    CMesh model;
    BuildModel(model, {{{1, 2, 3}, 1}, {{1, 2, 3}, 2}}, 3);
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(model));
    ASSERT_TRUE(anim.ApplyPose(&posed, {}, &model, 0, false));
    // Sz(90) · (Sz·Sx·Sy)(90, 90, 90) · (1, 2, 3) = Sz(90) · (-1, 3, 2), then joint 1 at (0, 10,
    // 0).
    ExpectNear(posed.Vertices()[0], {-3, 9, 2});
    ExpectNear(anim.Skeleton().Joint(1).m_position, {0, 10, 0});
    // Joint 2 takes joint 1's turn, none of its own.
    ExpectNear(anim.Skeleton().Joint(2).m_position, {-1, 10, 0});
    // Joint 1's turn makes the vertex (-1, 3, 2), the root's turn (-3, -1, 2), and joint 2's
    // position (-1, 10, 0) brings it to (-4, 9, 2). Had column 2 been turned by its own (90, 90,
    // 90), the result would differ.
    ExpectNear(posed.Vertices()[1], {-4, 9, 2});
}

TEST(FrameRate, OnlyAFiniteRateUpToAThousandIsKept) {
    struct Case {
        float rate;
        float kept;
    };
    // The limit itself is kept and 1000.5 is not; rates below one are fine as long as they are
    // above zero. NaN compares false with everything, so a check made only of "too low" and "too
    // high" would let it through.
    const Case cases[] = {{120.0f, 120.0f}, {1000.0f, 1000.0f}, {0.5f, 0.5f},      {0.0f, 30.0f},
                          {-15.0f, 30.0f},  {1000.5f, 30.0f},   {INFINITY, 30.0f}, {NAN, 30.0f}};
    for (const Case& c : cases) {
        // A new animation for each case, so a rate accepted earlier cannot be mistaken for the
        // fallback of 30.
        CAnimation anim;
        anim.SetFrameRate(c.rate);
        EXPECT_EQ(anim.FrameRate(), c.kept) << c.rate;
    }
}

class VertexPose : public ::testing::Test {
protected:
    void SetUp() override {
        BuildModel(m_model,
                   {{{1, 1, 1}, MESH_NONE}, {{2, 2, 2}, MESH_NONE}, {{3, 3, 3}, MESH_NONE}}, 0);
        for (int i = 0; i < 3; ++i) {
            m_model.AddNormal({0, 0, 1});
        }
        // The frame covers the first two vertices only.
        ASSERT_TRUE(m_anim.AllocVertexFrames(2, 2));
        m_anim.SetKind(ANIMATION_KIND_VERTEX);
        VertexFrame* frame = m_anim.GetVertexFrame(1);
        // A packed vertex decodes as translate + scale * byte on each axis. Bytes (10, 20, 30)
        // give (-1 + 5, 0 + 20, 1 + 60) = (4, 20, 61); the fourth number is an index into
        // VERTEX_NORMALS.
        frame->m_scale = {0.5f, 1, 2};
        frame->m_translate = {-1, 0, 1};
        frame->m_vertices[0] = {10, 20, 30, 32};
        frame->m_vertices[1] = {0, 0, 255, 52};
    }

    CAnimation m_anim;
    CMesh m_model;
};

TEST_F(VertexPose, DecodesCoveredVerticesAndKeepsTheOthers) {
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(m_model));
    // Vertex 2 lies beyond the frame's two vertices. It must be reset to the model's (3, 3, 3),
    // not left with whatever the posed mesh held before.
    posed.Vertices()[2] = {9, 9, 9};
    ASSERT_TRUE(m_anim.ApplyPose(&posed, {}, &m_model, 1, true));
    EXPECT_EQ(posed.Vertices()[0], C3dVector(4, 20, 61));
    EXPECT_EQ(posed.Vertices()[1], C3dVector(-1, 0, 511));
    EXPECT_EQ(posed.Vertices()[2], C3dVector(3, 3, 3));
    EXPECT_EQ(posed.Normals()[0], VERTEX_NORMALS[32]);
    EXPECT_EQ(posed.Normals()[1], VERTEX_NORMALS[52]);
    EXPECT_EQ(posed.Normals()[2], C3dVector(0, 0, 1));
}

TEST_F(VertexPose, NormalIndicesPastTheTableTakeEntryZero) {
    // The table has 162 entries, so these are the first index past its end and the largest a byte
    // can hold. Vertex 1 keeps index 52 to show that its neighbour's fallback does not affect it.
    for (std::uint8_t index : {std::uint8_t{162}, std::uint8_t{255}}) {
        m_anim.GetVertexFrame(1)->m_vertices[0].m_normalIndex = index;
        CMesh posed;
        ASSERT_TRUE(posed.CopyFrom(m_model));
        ASSERT_TRUE(m_anim.ApplyPose(&posed, {}, &m_model, 1, true));
        EXPECT_EQ(posed.Normals()[0], VERTEX_NORMALS[0]) << int{index};
        EXPECT_EQ(posed.Normals()[1], VERTEX_NORMALS[52]);
    }
}

TEST_F(VertexPose, FollowsTheOriginMapOfASectionedCopy) {
    CMesh posed;
    for (int i = 0; i < 4; ++i) {
        posed.AddVertex({7, 7, 7});
    }
    // Whether the frame covers a vertex depends on the model index, not the posed one. Posed
    // vertex 1 comes from model vertex 2, outside the frame, and takes the model's position; posed
    // vertices 2 and 3 are decoded although their own numbers exceed the frame's range.
    const std::vector<int> origin{1, 2, 0, 1};
    ASSERT_TRUE(m_anim.ApplyPose(&posed, origin, &m_model, 1, false));
    EXPECT_EQ(posed.Vertices()[0], C3dVector(-1, 0, 511));
    EXPECT_EQ(posed.Vertices()[1], C3dVector(3, 3, 3));
    EXPECT_EQ(posed.Vertices()[2], C3dVector(4, 20, 61));
    EXPECT_EQ(posed.Vertices()[3], C3dVector(-1, 0, 511));
}

TEST_F(VertexPose, RefusesAFrameOutsideTheAnimation) {
    CMesh posed;
    ASSERT_TRUE(posed.CopyFrom(m_model));
    EXPECT_FALSE(m_anim.ApplyPose(&posed, {}, &m_model, 2, false));
    EXPECT_EQ(posed.Vertices()[0], C3dVector(1, 1, 1));
}

TEST(EncodeVertexFrame, MapsEachAxisRangeOntoTheFullByte) {
    CMesh mesh;
    mesh.AddVertex({-2, 5, 0});
    mesh.AddVertex({8, 5, 1});
    mesh.AddVertex({3, 5, 0.75f});
    mesh.AddVertex({0.5f, 5, 0.25f}); // no triangle
    ASSERT_GE(mesh.AddTriangle(0, 2, 1), 0);
    CAnimation anim;
    ASSERT_TRUE(anim.AllocVertexFrames(1, 4));
    VertexFrame& frame = *anim.GetVertexFrame(0);
    CAnimation::EncodeVertexFrame(mesh, frame);
    EXPECT_EQ(frame.m_translate, C3dVector(-2, 5, 0));
    EXPECT_FLOAT_EQ(frame.m_scale.x, 10.0f / 255.0f);
    // With no extent the scale is 0 and the bytes are 0, so decoding returns the translate value 5
    // exactly; the encoder must not divide by this scale.
    EXPECT_EQ(frame.m_scale.y, 0.0f) << "a flat axis";
    EXPECT_FLOAT_EQ(frame.m_scale.z, 1.0f / 255.0f);
    const auto& v = frame.m_vertices;
    EXPECT_EQ(v[0].m_x, 0);
    // Fractions are cut off, so a rounding error just below 255 would pack the maximum as 254.
    EXPECT_EQ(v[1].m_x, 255) << "the top of the range";
    EXPECT_EQ(v[1].m_z, 255);
    // (3 + 2) / 10 * 255 = 127.5, cut to 127, which decodes to about 2.98. On z, 0.75 * 255 =
    // 191.25 becomes 191.
    EXPECT_EQ(v[2].m_x, 127);
    EXPECT_EQ(v[2].m_z, 191);
    for (const auto& packed : v) {
        EXPECT_EQ(packed.m_y, 0);
    }
    // Every decoded position lies within one step below the original.
    for (int i = 0; i < 4; ++i) {
        C3dVector decoded = frame.Decode(v[i]);
        C3dVector original = mesh.Vertices()[i];
        EXPECT_LE(decoded.x, original.x + 1e-4f);
        EXPECT_GT(decoded.x, original.x - frame.m_scale.x - 1e-4f);
        EXPECT_LE(decoded.z, original.z + 1e-4f);
        EXPECT_GT(decoded.z, original.z - frame.m_scale.z - 1e-4f);
    }
    // The triangle lies in the plane y = 5, so its corners get the table's +y or -y entry;
    // the loose vertex gets entry 0.
    C3dVector faceNormal;
    ASSERT_TRUE(mesh.FaceNormal(0, faceNormal));
    ASSERT_EQ(std::abs(faceNormal.y), 1.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(VERTEX_NORMALS[v[i].m_normalIndex], faceNormal);
    }
    EXPECT_EQ(v[3].m_normalIndex, 0);
}

// The packed normals must be those of the mesh's own per-vertex normal, vertex by vertex, on a
// mesh with a seam of coincident vertices, a degenerate triangle and a vertex of no triangle.
TEST(EncodeVertexFrame, PacksTheMeshsVertexNormals) {
    CMesh mesh;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Columns 2 and 3 lie on one line: the two sides of a seam.
            float x = static_cast<float>(column < 3 ? column : column - 1);
            float y = static_cast<float>(row);
            // The height depends on x and y alone, so the two seam vertices of a row coincide
            // exactly while the curved surface gives neighbouring vertices different normals.
            mesh.AddVertex({x, y, std::sin(x * 1.3f + y) * 0.8f});
        }
    }
    for (int row = 0; row + 1 < 4; ++row) {
        for (int column = 0; column + 1 < 6; ++column) {
            // The cell between columns 2 and 3 has no width. Leaving it out keeps the sides of the
            // seam joined by position but not by any triangle.
            if (column == 2) {
                continue;
            }
            // Six vertices per row, so a + 6 is the vertex one row up and a + 7 the one diagonally
            // across: cell 0 becomes triangles (0, 1, 7) and (0, 7, 6).
            int a = row * 6 + column;
            mesh.AddTriangle(a, a + 1, a + 7);
            mesh.AddTriangle(a, a + 7, a + 6);
        }
    }
    mesh.AddTriangle(0, 0, 7);
    mesh.AddVertex({50, 50, 50});
    CAnimation anim;
    ASSERT_TRUE(anim.AllocVertexFrames(1, mesh.VertexCount()));
    VertexFrame& frame = *anim.GetVertexFrame(0);
    CAnimation::EncodeVertexFrame(mesh, frame);
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        C3dVector normal;
        // VertexNormalAt averages the faces at a position, so both sides of the seam expect the
        // same entry. It returns false for the loose last vertex, for which entry 0 is expected.
        int expected = mesh.VertexNormalAt(i, normal) ? NearestVertexNormal(normal) : 0;
        EXPECT_EQ(frame.m_vertices[i].m_normalIndex, expected) << "vertex " << i;
    }
}

TEST(EncodeVertexFrame, StopsAtTheFramesVertexCount) {
    CMesh mesh;
    mesh.AddVertex({0, 0, 0});
    mesh.AddVertex({1, 1, 1});
    mesh.AddVertex({100, 100, 100});
    CAnimation anim;
    // Room for two of the three vertices. The one at 100 must not be packed, nor widen the range:
    // the scale is 1/255, where counting it would give 100/255.
    ASSERT_TRUE(anim.AllocVertexFrames(1, 2));
    VertexFrame& frame = *anim.GetVertexFrame(0);
    CAnimation::EncodeVertexFrame(mesh, frame);
    EXPECT_EQ(frame.m_vertices[1].m_x, 255);
    EXPECT_FLOAT_EQ(frame.m_scale.x, 1.0f / 255.0f);
}

TEST(VertexNormals, TheTableIsTheQuakeTwoOneAndEachEntryIsItsOwnNearest) {
    EXPECT_EQ(VERTEX_NORMALS.front(), C3dVector(-0.525731f, 0.0f, 0.850651f));
    EXPECT_EQ(VERTEX_NORMALS.back(), C3dVector(-0.688191f, -0.587785f, -0.425325f));
    for (int i = 0; i < VERTEX_NORMAL_COUNT; ++i) {
        EXPECT_NEAR(VERTEX_NORMALS[i].Length(), 1.0f, 1e-5f) << i;
        // Shortened to 0.9 because averaged vertex normals are not of unit length either; a
        // shorter vector must still find its own direction in the table.
        EXPECT_EQ(NearestVertexNormal(VERTEX_NORMALS[i] * 0.9f), i);
    }
    // Nothing is nearer than the starting distance: entry 0.
    EXPECT_EQ(NearestVertexNormal({NAN, 0, 0}), 0);
}

} // namespace
