/*
 * Checks how a skeleton builds, places, reads back and destroys the marker shapes that stand for
 * its joints and bones under a scene frame. The fixture prepares a three-joint chain with its
 * scene already set, and the tests compare marker positions in that scene's coordinates with the
 * positions stored in the joints. BuildMarkers has to succeed before PlaceMarkers or
 * ReadBackMarkers has anything to work on, while adding a joint or reordering the joints discards
 * the markers. The last test does without the fixture because it needs a skeleton that was given
 * no scene frame.
 */
#include "kit/C3dShape.h"
#include "skeleton/CSkeleton.h"

#include <gtest/gtest.h>

namespace {

// Compares component by component with an absolute tolerance, because positions that pass through
// the turned scene frame pick up float rounding. EXPECT rather than ASSERT lets one failure report
// all three components.
void ExpectNear(const C3dVector& actual, const C3dVector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A scene frame that is itself moved and turned, so that "measured in the scene frame" differs
// from world coordinates.
class SkeletonMarkers : public ::testing::Test {
protected:
    void SetUp() override {
        m_world.AddChild(&m_scene);
        m_scene.SetPosition({100, -50, 20});
        m_scene.AddRotation({0, 1, 0}, 30);
        m_skeleton.CreateRoot("root");
        // Set before the joints are added, since AddJoint places a new joint ten along x from its
        // parent. That puts a at (11, 2, 3) and b at (21, 2, 3), and the move below brings b to
        // (11, 12, 3).
        m_skeleton.Joint(0).m_position = {1, 2, 3};
        m_a = m_skeleton.AddJoint(0, "a_b", "a");
        m_b = m_skeleton.AddJoint(m_a, "b_b", "b");
        m_skeleton.MoveJoint(m_b, {-10, 10, 0}); // b straight above a
        m_skeleton.SetSceneFrame(&m_scene);
    }

    // Members are destroyed in reverse order, so the skeleton goes before the scene frame whose
    // address it was given, and the scene goes before its parent frame.
    C3dFrame m_world;
    C3dFrame m_scene;
    CSkeleton m_skeleton;
    int m_a = -1;
    int m_b = -1;
};

TEST_F(SkeletonMarkers, BuildsAMarkerPerJointAndBoneAtItsPlace) {
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    ASSERT_NE(m_skeleton.MarkerRoot(), nullptr);
    EXPECT_EQ(m_skeleton.MarkerRoot()->GetParent(), &m_scene);
    for (int j : {0, m_a, m_b}) {
        const CJoint& joint = m_skeleton.Joint(j);
        ASSERT_NE(joint.m_pMarker, nullptr);
        EXPECT_EQ(joint.m_pMarker->GetName(), joint.m_name);
        EXPECT_EQ(joint.m_pMarker->Kind(), BodyShapeKind::JointMarker);
        EXPECT_EQ(joint.m_pMarker->ReferenceFrame(), &m_scene);
        EXPECT_GT(joint.m_pMarker->GetFaceCount(), 0);
        ExpectNear(joint.m_pMarker->GetPosition(&m_scene), joint.m_position);
        // The lookup has to be the inverse of m_pMarker: from a shape back to the index of its
        // joint.
        EXPECT_EQ(m_skeleton.FindJointByShape(joint.m_pMarker), j);
    }
    // Joint markers hang below their parent's marker, the root's below the marker root.
    EXPECT_EQ(m_skeleton.Joint(0).m_pMarker->GetParent(), m_skeleton.MarkerRoot());
    EXPECT_EQ(m_skeleton.Joint(m_b).m_pMarker->GetParent(), m_skeleton.Joint(m_a).m_pMarker);
    for (int b : {0, 1}) {
        const CBone& bone = m_skeleton.Bone(b);
        ASSERT_NE(bone.m_pMarker, nullptr);
        EXPECT_EQ(bone.m_pMarker->GetName(), bone.m_name);
        EXPECT_EQ(bone.m_pMarker->Kind(), BodyShapeKind::BoneMarker);
        EXPECT_EQ(bone.m_pMarker->GetParent(), m_skeleton.Joint(bone.m_parentJoint).m_pMarker);
        EXPECT_EQ(m_skeleton.FindBoneByShape(bone.m_pMarker), b);
        // The tube starts at the parent joint and its far end lies on the child joint.
        const C3dVector from = m_skeleton.Joint(bone.m_parentJoint).m_position;
        const C3dVector to = m_skeleton.Joint(bone.m_childJoint).m_position;
        ExpectNear(bone.m_pMarker->GetPosition(&m_scene), from);
        C3dVector min;
        C3dVector max;
        ASSERT_TRUE(bone.m_pMarker->GetBox(min, max));
        // The tube runs along its own z axis, so the z extent of its box is the bone's length,
        // whichever way the bone points in the scene.
        EXPECT_NEAR(max.z - min.z, bone.m_length, 1e-4);
        // Length and start alone would also pass for a tube that points the wrong way. Carrying
        // its local end point out to the world and back into the scene tests the rotation too.
        C3dVector tip = m_scene.WorldToLocal(
            bone.m_pMarker->LocalToWorld({0, 0, static_cast<float>(bone.m_length)}));
        ExpectNear(tip, to);
    }
    // The marker root is only a holder for the others and stands for no joint.
    EXPECT_EQ(m_skeleton.FindJointByShape(m_skeleton.MarkerRoot()), -1);
}

TEST_F(SkeletonMarkers, ABoneAlongItsUpVectorIsStillOrientedTowardsItsChild) {
    // Bone 1 points along +y, its up vector too.
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    C3dVector direction;
    C3dVector up;
    // With direction and up parallel, the two vectors do not settle the roll about the bone. Just
    // the direction is compared, therefore, and the returned up vector is left open.
    m_skeleton.Bone(1).m_pMarker->GetOrientation(direction, up, &m_scene);
    ExpectNear(direction, {0, 1, 0});
}

TEST_F(SkeletonMarkers, AZeroLengthBoneIsNudgedSoItHasADirection) {
    m_skeleton.Joint(m_b).m_position = m_skeleton.Joint(m_a).m_position;
    // Writing m_position directly does not update the stored length, so it is set to match by
    // hand.
    m_skeleton.Bone(1).m_length = 0.0;
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    // The child joint itself is shifted by 0.0001 along z. The default tolerance of 1e-4 is as
    // large as that shift and could accept a joint that never moved, hence the tighter one.
    ExpectNear(m_skeleton.Joint(m_b).m_position - m_skeleton.Joint(m_a).m_position, {0, 0, 0.0001f},
               1e-6f);
    EXPECT_NEAR(m_skeleton.Bone(1).m_length, 0.0001, 1e-6);
    ASSERT_NE(m_skeleton.Bone(1).m_pMarker, nullptr);
}

TEST_F(SkeletonMarkers, ReadBackTakesMovedMarkersIntoTheSkeleton) {
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    // Dragging a's marker carries b's marker along, as MoveJoint carries the subtree.
    m_skeleton.Joint(m_a).m_pMarker->SetPosition({0, 0, 40}, &m_scene);
    // The direction stays +y as before; the up vector turns from +y to +x, which gives the read
    // back a change to pick up.
    m_skeleton.Bone(1).m_pMarker->SetOrientation({0, 1, 0}, {1, 0, 0}, &m_scene);
    // Taken before the read back, while the joints still hold their old places: (0, 10, 0), so b
    // is expected at (0, 10, 40).
    const C3dVector offset = m_skeleton.Joint(m_b).m_position - m_skeleton.Joint(m_a).m_position;
    const C3dVector rootBefore = m_skeleton.Joint(0).m_position;
    m_skeleton.ReadBackMarkers(m_a);
    ExpectNear(m_skeleton.Joint(m_a).m_position, {0, 0, 40});
    ExpectNear(m_skeleton.Joint(m_b).m_position, C3dVector(0, 0, 40) + offset);
    ExpectNear(m_skeleton.Bone(1).m_up, {1, 0, 0});
    // Reading back from a must not touch the joints above it, so exact equality is right here.
    EXPECT_EQ(m_skeleton.Joint(0).m_position, rootBefore);
}

TEST_F(SkeletonMarkers, ReadBackWithoutMarkersChangesNothing) {
    const C3dVector before = m_skeleton.Joint(m_a).m_position;
    m_skeleton.ReadBackMarkers(m_a);
    // Index 40 lies within the joint range but names a free slot, which has to be tolerated as
    // well.
    m_skeleton.ReadBackMarkers(40);
    EXPECT_EQ(m_skeleton.Joint(m_a).m_position, before);
}

TEST_F(SkeletonMarkers, DestroyRemovesEveryMarkerFromTheScene) {
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    // Belongs to the first build. After the rebuild and DestroyMarkers no joint holds it, so
    // looking it up at the end must give -1.
    const C3dShape* joint = m_skeleton.Joint(m_a).m_pMarker;
    ASSERT_TRUE(m_skeleton.BuildMarkers()) << "building again replaces the old markers";
    // The marker root is the scene's one direct child, with the other markers below it. A size of
    // 2 would mean the first build was left behind.
    EXPECT_EQ(m_scene.GetChildren().size(), 1u);
    m_skeleton.DestroyMarkers();
    EXPECT_EQ(m_skeleton.MarkerRoot(), nullptr);
    EXPECT_TRUE(m_scene.GetChildren().empty());
    EXPECT_EQ(m_skeleton.Joint(m_a).m_pMarker, nullptr);
    EXPECT_EQ(m_skeleton.Bone(0).m_pMarker, nullptr);
    EXPECT_EQ(m_skeleton.FindJointByShape(joint), -1);
}

TEST_F(SkeletonMarkers, EditsOfTheTreeDeleteTheMarkers) {
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    ASSERT_NE(m_skeleton.AddJoint(0, "c_b", "c"), -1);
    EXPECT_EQ(m_skeleton.MarkerRoot(), nullptr);
    EXPECT_TRUE(m_scene.GetChildren().empty());
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    // The root is already in slot 0 here, yet the markers still go.
    ASSERT_TRUE(m_skeleton.RootFirst());
    EXPECT_EQ(m_skeleton.MarkerRoot(), nullptr);
    EXPECT_EQ(m_skeleton.Joint(m_b).m_pMarker, nullptr);
    // Moving joints keeps them: dragging moves the markers themselves.
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    m_skeleton.MoveJoint(m_a, {1, 0, 0});
    EXPECT_NE(m_skeleton.MarkerRoot(), nullptr);
}

// A pose moves the joints; the markers built for them follow without being made again, and a
// tube is made again only for a bone whose length changed.
TEST_F(SkeletonMarkers, PlacingMovesTheBuiltMarkersOntoMovedJoints) {
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    CBodyShape* joint = m_skeleton.Joint(m_b).m_pMarker;
    CBodyShape* keptTube = m_skeleton.Bone(0).m_pMarker;
    m_skeleton.Joint(0).m_position = {0, 0, 0};
    m_skeleton.Joint(m_a).m_position = {0, 10, 0};
    m_skeleton.Joint(m_b).m_position = {0, 10, 25};
    // The positions above were written directly, which leaves the bone lengths stale. A zero move
    // of the root recomputes them: bone 0 stays at 10 although it now points along y, and bone 1
    // grows from 10 to 25.
    m_skeleton.MoveJoint(0, {0, 0, 0});
    ASSERT_TRUE(m_skeleton.PlaceMarkers());
    EXPECT_EQ(m_skeleton.Joint(m_b).m_pMarker, joint);
    EXPECT_EQ(m_skeleton.Bone(0).m_pMarker, keptTube);
    for (int j : {0, m_a, m_b}) {
        ExpectNear(m_skeleton.Joint(j).m_pMarker->GetPosition(&m_scene),
                   m_skeleton.Joint(j).m_position);
    }
    for (int b : {0, 1}) {
        const CBone& bone = m_skeleton.Bone(b);
        C3dVector min;
        C3dVector max;
        ASSERT_TRUE(bone.m_pMarker->GetBox(min, max));
        EXPECT_NEAR(max.z - min.z, bone.m_length, 1e-4);
        C3dVector tip = m_scene.WorldToLocal(
            bone.m_pMarker->LocalToWorld({0, 0, static_cast<float>(bone.m_length)}));
        ExpectNear(tip, m_skeleton.Joint(bone.m_childJoint).m_position);
    }
    // Bone 1 changed length, so its tube may be a new shape, and the lookup has to know the
    // current one.
    EXPECT_EQ(m_skeleton.FindBoneByShape(m_skeleton.Bone(1).m_pMarker), 1);
}

TEST_F(SkeletonMarkers, PlacingNeedsBuiltMarkers) {
    EXPECT_FALSE(m_skeleton.PlaceMarkers());
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    // Destroying must bring back the refusal seen before the first build.
    m_skeleton.DestroyMarkers();
    EXPECT_FALSE(m_skeleton.PlaceMarkers());
}

TEST(SkeletonMarkersWithoutScene, RefuseToBuild) {
    CSkeleton s;
    s.CreateRoot("root");
    EXPECT_FALSE(s.BuildMarkers());
    EXPECT_EQ(s.MarkerRoot(), nullptr);
    EXPECT_EQ(s.Joint(0).m_pMarker, nullptr);
}

} // namespace
