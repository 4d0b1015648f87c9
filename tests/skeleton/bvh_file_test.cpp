/*
 * Checks how CBvhFile reads BVH motion text into a CAnimation and its skeleton, and how it builds
 * solid bone meshes. Most tests write a text to a temporary file through Open and then run one
 * reader on it: the hierarchy, the name lists, the frames, the channel order or the bone meshes.
 * The frame tests go on to pose the skeleton, so that rotation order shows up in joint positions.
 * Refused texts are edited copies of WALK, and the expected messages quote its line numbers. The
 * static geometry helpers are tested without a file.
 */
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"
#include "skeleton/CBvhFile.h"

#include "CTempFolderTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each axis is checked by itself with an absolute tolerance, so a failure names the axis. The
// default suits coordinates of the size used here, where float rounding stays well below 1e-4.
void ExpectNear(const C3dVector& actual, const C3dVector& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A root with position channels, a spine with its own six channels (as some exporters write),
// and a hand with an End Site; three motion lines.
const char* const WALK =
    "HIERARCHY\n"
    "ROOT Hips\n"
    "{\n"
    "\tOFFSET 1 2 3\n"
    "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
    "\tJOINT Lower Spine\n"
    "\t{\n"
    "\t\tOFFSET 0 10 0\n"
    "\t\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation "
    "Yrotation\n"
    "\t\tJOINT LeftHand\n"
    "\t\t{\n"
    "\t\t\tOFFSET 5 0 0\n"
    "\t\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n"
    "\t\t\tEnd Site\n"
    "\t\t\t{\n"
    "\t\t\t\tOFFSET 0 0 2\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t}\n"
    "}\n"
    "MOTION\n"
    "Frames: 3\n"
    "Frame Time: .0083333\n"
    "10 20 30 1 2 3 0 11 0 4 5 6 7 8 9\n"
    "\n"
    "11 21 31 0 0 0 0 12 0 0 0 0 0 0 0\n"
    "12 22 32 0 0 90 0 13 0 0 0 0 0 0 0 \r\n";

// The fixture owns both the open file and the animation it fills. Because m_file outlives the call
// to Open, a test can read Error() afterwards or run a second reader on the same file.
class BvhFile : public CTempFolderTest {
protected:
    // Opens a file of that text; the file stays open for the test.
    CBvhFile& Open(const std::string& text) {
        // A second Open in one test destroys the previous CBvhFile, so a reference returned
        // earlier must not be used after it.
        m_file = std::make_unique<CBvhFile>();
        // EXPECT is needed here because the ASSERT macros return without a value and so only
        // compile in functions returning void. A failed open is recorded and the test runs on.
        EXPECT_TRUE(m_file->OpenTextRead(Write("walk.bvh", text)));
        return *m_file;
    }

    std::unique_ptr<CBvhFile> m_file;
    std::unique_ptr<CAnimation> m_anim = std::make_unique<CAnimation>();
};

// The End Site has no name in the file, so its joint is called after its parent with "_tip" added,
// and each bone after the joint at its lower end with "_b". Positions add up down the chain:
// (1,2,3) + (0,10,0) = (1,12,3) for the spine, then + (5,0,0) + (0,0,2) = (6,12,5) for the tip.
TEST_F(BvhFile, TheHierarchyGivesAbsoluteJointsAndBonesAsLongAsTheirOffsets) {
    CSkeleton& skeleton = m_anim->Skeleton();
    ASSERT_TRUE(Open(WALK).ReadHierarchy(skeleton));
    ASSERT_EQ(skeleton.UsedJoints(), 4);
    EXPECT_EQ(skeleton.Joint(0).m_name, "Hips");
    // The root hangs from no bone, which is stored as -1. The joints below it reach their bone
    // through this same index.
    EXPECT_EQ(skeleton.Joint(0).m_incomingBone, -1);
    EXPECT_EQ(skeleton.Joint(1).m_name, "Lower Spine");
    EXPECT_EQ(skeleton.Joint(2).m_name, "LeftHand");
    EXPECT_EQ(skeleton.Joint(3).m_name, "LeftHand_tip");
    EXPECT_EQ(skeleton.Bone(skeleton.Joint(3).m_incomingBone).m_name, "LeftHand_tip_b");
    EXPECT_EQ(skeleton.Bone(skeleton.Joint(2).m_incomingBone).m_name, "LeftHand_b");
    EXPECT_EQ(skeleton.ParentOf(3), 2);
    ExpectNear(skeleton.Joint(1).m_position, {1, 12, 3});
    ExpectNear(skeleton.Joint(3).m_position, {6, 12, 5});
    // A bone's length is that of its child's OFFSET: 10 for (0,10,0) and 2 for (0,0,2).
    EXPECT_DOUBLE_EQ(skeleton.Bone(skeleton.Joint(1).m_incomingBone).m_length, 10.0);
    EXPECT_DOUBLE_EQ(skeleton.Bone(skeleton.Joint(3).m_incomingBone).m_length, 2.0);
}

// The rest frame comes first in both lists, so motion line n is frame n and the motion as a whole
// is sequence 1. The selections passed to ReadFrames elsewhere in these tests rely on that
// numbering.
TEST_F(BvhFile, TheFrameTableListsTheRestFrameThenEveryMotionLine) {
    CBvhFile& file = Open(WALK);
    int count = 0;
    std::vector<std::string> names;
    file.ListFrameNames(count, names, 0);
    EXPECT_EQ(names,
              (std::vector<std::string>{"baseframe001", "motion001", "motion002", "motion003"}));
    file.ListSequenceNames(count, names, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"baseframe", "motion"}));
}

// Each element takes its OFFSET, position channels replace it, rotations go each to its own
// axis; the rest frame is every OFFSET without rotation.
TEST_F(BvhFile, EveryFrameReadsEachJointsOwnChannels) {
    // With sequence -1 and frame -2 nothing is singled out: the rest frame and the three motion
    // lines all load, which makes four frames. The animation then bears the name of the first
    // sequence.
    ASSERT_TRUE(Open(WALK).ReadFrames(*m_anim, -1, -2)) << m_file->Error();
    EXPECT_EQ(m_anim->Name(), "baseframe");
    ASSERT_EQ(m_anim->FrameCount(), 4);
    ASSERT_EQ(m_anim->JointsPerFrame(), 4);
    EXPECT_EQ(m_anim->Kind(), ANIMATION_KIND_BVH_ZXY);
    // The rate is the inverse of the frame time, 1 / 0.0083333, or about 120.0005, hence the wider
    // tolerance.
    EXPECT_NEAR(m_anim->FrameRate(), 120.0f, 0.01f);
    const auto rest = m_anim->GetJointFrame(0);
    ExpectNear(rest[0].m_position, {1, 2, 3});
    ExpectNear(rest[1].m_position, {0, 10, 0});
    ExpectNear(rest[2].m_position, {5, 0, 0});
    ExpectNear(rest[3].m_position, {0, 0, 2});
    for (const JointTransform& element : rest) {
        ExpectNear(element.m_rotation, {0, 0, 0});
    }
    const auto first = m_anim->GetJointFrame(1);
    ExpectNear(first[0].m_position, {10, 20, 30});
    ExpectNear(first[0].m_rotation, {2, 3, 1}); // channels Z X Y
    // The spine's own position channels (0,11,0) take the place of its OFFSET (0,10,0) and are not
    // added to it. The hand has rotation channels only and so keeps its OFFSET (5,0,0).
    ExpectNear(first[1].m_position, {0, 11, 0});
    ExpectNear(first[1].m_rotation, {5, 6, 4});
    ExpectNear(first[2].m_position, {5, 0, 0});
    ExpectNear(first[2].m_rotation, {8, 9, 7});
    ExpectNear(first[3].m_position, {0, 0, 2});
    // The blank line between frames is skipped, the CR and the trailing blank are not values.
    ExpectNear(m_anim->GetJointFrame(3)[0].m_position, {12, 22, 32});
}

// The third argument of ReadFrames is the sequence here when it is not -1, and the last one a
// single frame when the sequence is -1. Frame numbers count the rest frame, so frame 2 is the
// second motion line, starting 11 21 31.
TEST_F(BvhFile, ASequenceOrAFrameSelectsItsRun) {
    ASSERT_TRUE(Open(WALK).ReadFrames(*m_anim, 1, -2)) << m_file->Error();
    EXPECT_EQ(m_anim->Name(), "motion");
    EXPECT_EQ(m_anim->FrameCount(), 3);
    ExpectNear(m_anim->GetJointFrame(0)[0].m_position, {10, 20, 30});
    // The same open file is read again without a new Open, so a read must not depend on where the
    // one before it stopped. The three frames loaded earlier are replaced, not extended.
    ASSERT_TRUE(m_file->ReadFrames(*m_anim, -1, 2));
    EXPECT_EQ(m_anim->FrameCount(), 1);
    ExpectNear(m_anim->GetJointFrame(0)[0].m_position, {11, 21, 31});
    // Only sequences 0 and 1 exist. A refused selection also empties the animation, so the frame
    // of the previous read does not survive it.
    EXPECT_FALSE(m_file->ReadFrames(*m_anim, 2, -2));
    EXPECT_EQ(m_anim->FrameCount(), 0);
    EXPECT_FALSE(m_file->Error().empty());
}

// The pose of a frame puts every joint at its offset from its parent, turned by the parents.
TEST_F(BvhFile, APosedFramePlacesTheJointsAtTheirOffsets) {
    ASSERT_TRUE(Open(WALK).ReadFrames(*m_anim, -1, -2));
    ASSERT_TRUE(m_anim->ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr, 0, false));
    // Frame 0 has no rotations, so the pose gives the same absolute position as the hierarchy
    // itself: the plain sum of the offsets.
    ExpectNear(m_anim->Skeleton().Joint(3).m_position, {6, 12, 5});
    // Frame 3: the root at (12, 22, 32) turned 90 degrees about y; the spine 13 above it.
    ASSERT_TRUE(m_anim->ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr, 3, false));
    ExpectNear(m_anim->Skeleton().Joint(1).m_position, {12, 35, 32});
    // A quarter turn about y takes the hand's offset (5,0,0) to (0,0,-5), so z falls from 32 to
    // 27. The same turn takes the tip's (0,0,2) to (2,0,0), so x rises from 12 to 14.
    ExpectNear(m_anim->Skeleton().Joint(2).m_position, {12, 35, 27});
    ExpectNear(m_anim->Skeleton().Joint(3).m_position, {14, 35, 27});
}

struct OrderCase {
    const char* channels; // the CHANNELS lines of the root and its child
    // The expected return value of ScanChannelOrder, which is a separate result from the code it
    // writes.
    bool agreed;
    int code;
};

class ChannelOrder : public BvhFile, public testing::WithParamInterface<OrderCase> {};

// Builds the smallest file with two jointed elements and a tip. The motion line holds nine zeros,
// which fits six channels on the root and three on the child; other counts would need another
// line.
std::string TwoJoints(const std::string& rootChannels, const std::string& childChannels) {
    return "HIERARCHY\nROOT a\n{\nOFFSET 0 0 0\n" + rootChannels + "\nJOINT b\n{\nOFFSET 0 1 0\n" +
           childChannels + "\nEnd Site\n{\nOFFSET 0 1 0\n}\n}\n}\nMOTION\nFrames: 1\n" +
           "Frame Time: 0.5\n0 0 0 0 0 0 0 0 0\n";
}

TEST_P(ChannelOrder, GivesTheKindOfTheOrderAllJointsShare) {
    const OrderCase& c = GetParam();
    const std::string line = std::string("CHANNELS 3 ") + c.channels;
    // Starts at a value that no case expects, so a scan that left the code unwritten would fail
    // the comparison.
    int code = -1;
    EXPECT_EQ(
        Open(TwoJoints("CHANNELS 6 Xposition Yposition Zposition " + std::string(c.channels), line))
            .ScanChannelOrder(code),
        c.agreed);
    EXPECT_EQ(code, c.code);
}

// Agreement between the joints is not enough. In the last two cases both joints list the same
// channels, yet the scan returns false with code 8: one is the order Y X Z, the other names the X
// axis twice and Y not at all.
INSTANTIATE_TEST_SUITE_P(Orders, ChannelOrder,
                         testing::Values(OrderCase{"Zrotation Xrotation Yrotation", true, 3},
                                         OrderCase{"Zrotation Yrotation Xrotation", true, 4},
                                         OrderCase{"Xrotation Yrotation Zrotation", true, 5},
                                         OrderCase{"Xrotation Zrotation Yrotation", true, 6},
                                         OrderCase{"Yrotation Zrotation Xrotation", true, 7},
                                         OrderCase{"Yrotation Xrotation Zrotation", false, 8},
                                         OrderCase{"Xrotation Xrotation Zrotation", false, 8}));

// A CMU conversion puts Z Y X on the root and Z X Y on the other joints: each joint keeps its
// own order and the file is reported as of mixed kinds.
TEST_F(BvhFile, MixedOrdersPoseEachJointByItsOwn) {
    const std::string text = "HIERARCHY\nROOT a\n{\nOFFSET 0 0 0\n"
                             "CHANNELS 6 Xposition Yposition Zposition Zrotation Yrotation "
                             "Xrotation\nJOINT b\n{\nOFFSET 0 1 0\nCHANNELS 3 Zrotation Xrotation "
                             "Yrotation\nEnd Site\n{\nOFFSET 1 2 3\n}\n}\n}\nMOTION\nFrames: 1\n"
                             "Frame Time: 0.5\n0 0 0 0 0 90 90 90 90\n";
    int code = -1;
    EXPECT_FALSE(Open(text).ScanChannelOrder(code));
    EXPECT_EQ(code, ANIMATION_KIND_NONE);
    // False from the scan does not stop the reading: the frames load, and the order is kept for
    // each column. Sequence 1 leaves out the rest frame, so the motion line is frame 0.
    ASSERT_TRUE(m_file->ReadFrames(*m_anim, 1, -2)) << m_file->Error();
    EXPECT_EQ(m_anim->Kind(), ANIMATION_KIND_BVH_MIXED);
    EXPECT_EQ(m_anim->ColumnKind(0), ANIMATION_KIND_BVH_ZYX);
    EXPECT_EQ(m_anim->ColumnKind(1), ANIMATION_KIND_BVH_ZXY);
    EXPECT_NEAR(m_anim->FrameRate(), 2.0f, 1e-6f);
    ASSERT_TRUE(m_anim->ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr, 0, false));
    // Root: Sx(90) takes b's offset (0, 1, 0) to (0, 0, 1). b: Sx(90) · (Sz·Sx·Sy)(90, 90, 90)
    // takes the tip's (1, 2, 3) to Sx(90) · (-1, 3, 2) = (-1, -2, 3).
    ExpectNear(m_anim->Skeleton().Joint(1).m_position, {0, 0, 1});
    // The tip's turned offset is added to b's position: (0,0,1) + (-1,-2,3) = (-1,-2,4).
    ExpectNear(m_anim->Skeleton().Joint(2).m_position, {-1, -2, 4});
}

struct RefusalCase {
    const char* label;
    std::string text;
    const char* reason;
};

class Refusal : public BvhFile, public testing::WithParamInterface<RefusalCase> {};

// The animation is given frames and a kind first, so the test shows that a refusal clears old
// content and does not merely leave a new animation empty.
TEST_P(Refusal, LeavesTheAnimationEmptyAndSaysWhy) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(m_anim->AllocJointFrames(2, 1));
    m_anim->SetKind(ANIMATION_KIND_SCM);
    EXPECT_FALSE(Open(c.text).ReadFrames(*m_anim, -1, -2));
    EXPECT_EQ(m_file->Error(), c.reason);
    EXPECT_EQ(m_anim->FrameCount(), 0);
    EXPECT_EQ(m_anim->Kind(), ANIMATION_KIND_NONE);
    EXPECT_TRUE(m_anim->Skeleton().IsEmpty());
}

// Changes the first occurrence only. If the text to replace is not there, find returns npos and
// replace throws std::out_of_range, so a mistyped case cannot pass as an unchanged file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    testing::Values(RefusalCase{"FewerNumbersThanChannels",
                                Replaced(WALK, "11 21 31 0 0 0 0 12 0 0 0 0 0 0 0", "11 21 31"),
                                "line 26: 3 numbers for 15 channels"},
                    RefusalCase{"NotANumber", Replaced(WALK, "0 11 0 4", "0 eleven 0 4"),
                                "line 24: 'eleven' is not a number"},
                    RefusalCase{"ZeroFrameTime", Replaced(WALK, ".0083333", "0.0"),
                                "line 23: the frame time is 0"},
                    RefusalCase{"NoFrameTime", Replaced(WALK, "Frame Time: .0083333", ""),
                                "the file has no 'Frame Time:' line after line 22"},
                    RefusalCase{"FrameTimeNotANumber", Replaced(WALK, ".0083333", "fast"),
                                "line 23: the frame time is not a number"},
                    RefusalCase{"NoFramesLine", Replaced(WALK, "Frames: 3", ""),
                                "the file has no 'Frames:' line"},
                    RefusalCase{"FileEndsInsideTheMotion", Replaced(WALK, "Frames: 3", "Frames: 5"),
                                "the file ends inside the MOTION section, after 3 of 5 frames"},
                    RefusalCase{"OffsetOutsideBraces",
                                Replaced(WALK, "\t{\n\t\tOFFSET 0 10 0\n", "\tOFFSET 0 10 0\n"),
                                "line 7: OFFSET outside a joint's braces"},
                    RefusalCase{"OffsetWithTwoNumbers",
                                Replaced(WALK, "OFFSET 5 0 0", "OFFSET 5 0"),
                                "line 12: OFFSET needs three numbers"},
                    RefusalCase{"RootBeforeHierarchy", Replaced(WALK, "HIERARCHY\n", "\n"),
                                "line 2: ROOT before HIERARCHY"},
                    RefusalCase{"SecondRoot", Replaced(WALK, "MOTION\n", "ROOT Again\nMOTION\n"),
                                "line 21: a second ROOT"},
                    RefusalCase{"ChannelCountDiffers",
                                Replaced(WALK, "CHANNELS 3 Z", "CHANNELS 4 Z"),
                                "line 13: the CHANNELS count differs from the channels listed"},
                    RefusalCase{"UnclosedBraces", Replaced(WALK, "\t}\n}\nMOTION", "\t}\nMOTION"),
                                "line 20: MOTION before every joint's braces are closed"},
                    RefusalCase{"NoRoot", "HIERARCHY\nMOTION\nFrames: 0\nFrame Time: 1\n",
                                "the file has no ROOT joint"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BvhFile, MoreJointsThanTheSkeletonHoldsAreRefusedAtTheirLine) {
    std::string text = "HIERARCHY\nROOT j0\n{\nOFFSET 0 0 0\nCHANNELS 3 Zrotation Xrotation "
                       "Yrotation\n";
    for (int j = 1; j < 65; ++j) {
        text += "JOINT j" + std::to_string(j) + "\n{\nOFFSET 0 1 0\n";
    }
    EXPECT_FALSE(Open(text).ReadHierarchy(m_anim->Skeleton()));
    EXPECT_EQ(m_file->Error(), "line " + std::to_string(5 + 64 * 3 - 2) +
                                   ": the skeleton cannot hold more than 64 joints");
    EXPECT_TRUE(m_anim->Skeleton().IsEmpty());
}

TEST(BvhPerpendicular, IsThePartOfTheReferenceAcrossTheDirection) {
    ExpectNear(CBvhFile::Perpendicular({1, 0, 0}, {0, 2, 0}), {1, 0, 0});
    // The reference is brought to length 1 before its part along the direction is removed, and the
    // rest is not stretched again: (0.7071, 0.7071, 0) leaves (0.7071, 0, 0), not (1, 0, 0). The
    // direction itself may have any length, as the other cases show.
    ExpectNear(CBvhFile::Perpendicular({1, 1, 0}, {0, 1, 0}), {0.7071f, 0, 0});
    // A reference along the direction falls back to x, or to y for a direction along x.
    ExpectNear(CBvhFile::Perpendicular({0, 0, 3}, {0, 0, 1}), {1, 0, 0});
    ExpectNear(CBvhFile::Perpendicular({1, 0, 0}, {-4, 0, 0}), {0, 1, 0});
}

// The counts add up from the parts. A cube has 8 corners and 12 triangles, the three-sided prism 6
// and 8, so a plain solid has 14 and 20. The end cube brings that to 22 and 32.
TEST(BvhBoneSolid, BuildsACubeAPrismAndAnEndCubeInItsOwnGroups) {
    CMesh mesh;
    const int group = CBvhFile::AddBoneSolid(mesh, {0, 0, 0}, {0, 10, 0}, {1, 0, 0}, "arm_b", true);
    ASSERT_EQ(group, 0);
    EXPECT_EQ(mesh.VertexCount(), 22);
    EXPECT_EQ(mesh.TriangleCount(), 32);
    EXPECT_EQ(mesh.VertexGroupName(0), "arm_b");
    EXPECT_EQ(mesh.TriGroupName(0), "arm_b");
    // Cube corner +a+b+c with a along the bone (y), b along up (x), c = a x b (-z).
    ExpectNear(mesh.Vertices()[0], {3, 3, -3});
    // Prism: from + 2w, to + 2w; the end cube's first corner 10 above the first.
    ExpectNear(mesh.Vertices()[8], {2, 0, 0});
    ExpectNear(mesh.Vertices()[13], {2, 10, 0});
    ExpectNear(mesh.Vertices()[14], {3, 13, -3});
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        EXPECT_EQ(mesh.VertexGroup1(v), 0);
    }
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        EXPECT_EQ(mesh.TriangleGroup(t), 0);
    }
    // Without the end cube the second solid adds 14 vertices and 20 triangles: 22 + 14 = 36 and 32
    // + 20 = 52. The return value is the new solid's group index.
    EXPECT_EQ(CBvhFile::AddBoneSolid(mesh, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "hand_b", false), 1);
    EXPECT_EQ(mesh.VertexCount(), 36);
    EXPECT_EQ(mesh.TriangleCount(), 52);
}

// Only the triangle groups are full, while a vertex group could still be made. The checks
// therefore show that a refusal leaves neither vertices nor a vertex group behind.
TEST(BvhBoneSolid, AddsNothingToAMeshThatCannotTakeIt) {
    CMesh mesh;
    for (int g = 0; g < MESH_MAX_GROUPS; ++g) {
        ASSERT_NE(mesh.CreateTriGroup("t" + std::to_string(g)), MESH_NONE);
    }
    EXPECT_EQ(CBvhFile::AddBoneSolid(mesh, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, "b", false),
              BVH_NO_SOLID);
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.VertexGroupCount(), 0);
}

TEST_F(BvhFile, BoneMeshesGiveOneSolidPerJointBelowTheRoot) {
    CMesh mesh;
    ASSERT_TRUE(Open(WALK).ReadBoneMeshes(mesh)) << m_file->Error();
    // Spine and hand: plain solids; the tip ends the chain and gets its end cube.
    EXPECT_EQ(mesh.VertexCount(), 14 + 14 + 22);
    // The root has no bone and so gets no solid or group, which leaves three groups for the four
    // joints, in joint order.
    EXPECT_EQ(mesh.VertexGroupCount(), 3);
    EXPECT_EQ(mesh.VertexGroupName(0), "Lower Spine_b");
    EXPECT_EQ(mesh.VertexGroupName(2), "LeftHand_tip_b");
    EXPECT_EQ(mesh.TexVertexCount(), 0);
    EXPECT_EQ(mesh.NormalCount(), 0);
}

} // namespace
