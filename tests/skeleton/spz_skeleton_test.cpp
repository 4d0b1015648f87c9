/*
 * Builds the fixed SPZ skeleton into a CSkeleton and compares it with numbers written out by hand.
 * The first test checks the overall shape: joint and bone counts, the root, and which bone slot
 * leads into each joint. The second looks up five joints by name and follows each to its parent
 * and its incoming bone, so one row checks both the links and the geometry.
 */
#include "skeleton/CSkeleton.h"
#include "skeleton/SpzSkeleton.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void ExpectNear(const C3dVector& a, const C3dVector& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SpzSkeleton, ThirtyEightJointsEachEnteringTheBoneSlotBeforeIt) {
    auto skeleton = std::make_unique<CSkeleton>();
    // This joint must be gone afterwards, which shows that the build replaces earlier contents
    // instead of adding to them.
    skeleton->CreateRoot("left over");
    ASSERT_TRUE(BuildSpzSkeleton(*skeleton));
    EXPECT_EQ(skeleton->UsedJoints(), 38);
    EXPECT_EQ(skeleton->Root(), 0);
    EXPECT_EQ(skeleton->Joint(0).m_name, "hip anchor");
    EXPECT_EQ(skeleton->FindJoint("left over"), -1);
    int bones = 0;
    // Walks all the slots, not just the expected 37, so a stray bone further up would also change
    // the count.
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        bones += skeleton->IsBone(b) ? 1 : 0;
    }
    EXPECT_EQ(bones, 37);
    // Starts at 1 because joint 0 is the root and no bone enters it; joint 1 takes slot 0.
    for (int j = 1; j < SPZ_JOINT_COUNT; ++j) {
        EXPECT_EQ(skeleton->Joint(j).m_incomingBone, j - 1) << "joint " << j;
    }
}

TEST(SpzSkeleton, BonesAndAbsolutePositionsFollowTheTable) {
    struct Case {
        const char* joint;
        const char* parent;
        const char* bone;
        double length;
        C3dVector up;
        // For the bottom of the stored staff, y is -8.0: its 8.0 bone hangs straight down from a
        // joint at height 0.
        C3dVector position; // absolute: the offsets added from the root
        int depth;
    };
    const Case cases[] = {
        {"left knee", "left hip", "left thigh", 14.62, {1, 0, 0}, {1.9314f, -18.616f, 0}, 2},
        {"right hip",
         "hip anchor",
         "right pelvis",
         4.05,
         {0.707f, -0.707f, 0},
         {-1.7617f, -3.645f, 0},
         1},
        {"top of head", "base of skull", "head", 5.08, {-1, 0, 0}, {0, 23.69f, 0}, 5},
        {"bottom of bow",
         "left grip",
         "bow in use",
         8.37,
         {1, 0, 0},
         {6.1564f + 9.64f + 9.97f + 3.1f, 4.57f + 8.3865f - 8.37f, 0},
         7},
        {"bottom of stored staff",
         "top of stored staff",
         "stored staff",
         8.0,
         {1, 0, 0},
         {-4.63f, -8.0f, 0},
         2},
    };
    auto skeleton = std::make_unique<CSkeleton>();
    ASSERT_TRUE(BuildSpzSkeleton(*skeleton));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joint);
        const int joint = skeleton->FindJoint(c.joint);
        ASSERT_NE(joint, -1);
        const int parent = skeleton->ParentOf(joint);
        ASSERT_NE(parent, -1);
        EXPECT_EQ(skeleton->Joint(parent).m_name, c.parent);
        const CBone& bone = skeleton->Bone(skeleton->Joint(joint).m_incomingBone);
        EXPECT_EQ(bone.m_name, c.bone);
        EXPECT_DOUBLE_EQ(bone.m_length, c.length);
        EXPECT_EQ(bone.m_up, c.up);
        ExpectNear(skeleton->Joint(joint).m_position, c.position);
        EXPECT_EQ(skeleton->Joint(joint).m_depth, c.depth);
    }
}

} // namespace
