/*
 * Turns pose plans into file bytes with BuildSpz, writes them to the test folder and reads them
 * back, either straight through CSpzFile or through ImportAnimation and ImportSkeleton. The
 * imports ask which poses to take, so a scripted answer is queued before the call. Most tests
 * share three poses, wave1, wave2 and bow, whose joint positions carry the joint's number in x and
 * the pose's number in y, so a value read from the wrong place shows. The refusal tests check the
 * reason given and what is left in the animation.
 */
#include "formats/CAnimationDispatch.h"
#include "formats/CSpzFile.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"
#include "skeleton/SpzSkeleton.h"

#include "CScriptedPrompter.h"
#include "SpzFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace spz_fixtures;

// Degrees in one radian: the file's rotations are in radians, the animation's in degrees.
constexpr double DEGREES = 57.29577951308232;

// Every call without a name writes the same path, so a later file replaces the earlier one within
// the folder.
std::string WritePoses(const std::string& bytes, const char* name = "poses.spz") {
    return WriteFile(TestFolder() / name, bytes);
}

// The frame tree's answer: -1 every pose, -2 - s sequence s, or a pose's index.
ScriptedAnswer TreeItem(int data) {
    // With the sequences wave and bow, -2 picks wave and -3 picks bow (-2 - 1), while 1 picks the
    // second pose.
    ScriptedAnswer item;
    item.data = data;
    return item;
}

// A loaded animation that a refused import must leave alone.
void LoadPrevious(CAnimation& animation) {
    // The two frames and the name are what the refusal test looks for afterwards. A failed ASSERT
    // here leaves this helper only; the calling test runs on.
    animation.Skeleton().CreateRoot("previous");
    animation.RefreshJointColumns();
    ASSERT_TRUE(animation.AllocJointFrames(2, 1));
    animation.SetKind(ANIMATION_KIND_SCM);
    animation.SetName("previous");
}

TEST(SpzFile, ThePosesAreTheObjectsAtTheirRecordOffsets) {
    CSpzFile file;
    ASSERT_TRUE(file.OpenBinaryRead(WritePoses(BuildSpz(ThreePoses()))));
    int count = 0;
    std::vector<std::string> names;
    file.ListObjectNames(count, names);
    EXPECT_EQ(names, (std::vector<std::string>{"wave1", "wave2", "bow"}));
    ASSERT_EQ(file.ObjectCount(), 3);
    // A record is 1792 bytes: 16 of name, then 37 joints of six doubles (37 × 48 = 1776). After
    // the 8-byte header, pose i starts at 8 + 1792 × i.
    EXPECT_EQ(file.Object(0).offset, 8);
    EXPECT_EQ(file.Object(1).offset, 1800);
    EXPECT_EQ(file.Object(2).offset, 3592);
}

TEST(SpzFile, ANameThatFillsItsSixteenBytesEndsThere) {
    // Sixteen letters leave no room in the record for a terminating NUL, so the reader has to end
    // the name itself.
    std::vector<PosePlan> poses = {NumberedPose("abcdefghijklmnop", 0)};
    // The first position's bytes follow the name directly; they must not join it.
    poses[0].positions[0] = {1.0e300, 1.0e300, 1.0e300};
    // A first x of 0.0 would be zero bytes and would end the name by chance, hiding an overrun.
    // The value is beyond a float, but only the names are read here, no frames.
    CSpzFile file;
    ASSERT_TRUE(file.OpenBinaryRead(WritePoses(BuildSpz(poses))));
    file.EnsureScanned();
    ASSERT_EQ(file.ObjectCount(), 1);
    EXPECT_STREQ(file.Object(0).name, "abcdefghijklmnop");
}

TEST(SpzFile, PosesImportAsJointFramesOverTheFixedSkeleton) {
    struct Case {
        const char* label;
        int tree;
        int first; // pose of frame 0
        int frames;
        const char* name;
    };
    // The sequence bow is the single pose 2, so its frame 0 must have y = 2. Taking every pose
    // names the animation after the first sequence.
    const Case cases[] = {
        {"every pose", -1, 0, 3, "wave"},
        {"the sequence wave", -2, 0, 2, "wave"},
        {"the sequence bow", -3, 2, 1, "bow"},
    };
    const std::string path = WritePoses(BuildSpz(ThreePoses()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CScriptedPrompter prompter;
        prompter.Queue(TreeItem(c.tree));
        auto animation = std::make_unique<CAnimation>();
        MeshIoFailure failure;
        ASSERT_TRUE(ImportAnimation(*animation, path, prompter, failure)) << failure.reason;
        // Asserted before the list is indexed. The tree offers sequences, with the poses' trailing
        // digits dropped.
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].list, (std::vector<std::string>{"wave", "bow"}));
        EXPECT_EQ(animation->Kind(), ANIMATION_KIND_POSES);
        EXPECT_EQ(animation->FrameRate(), 15.0f);
        EXPECT_EQ(animation->Name(), c.name);
        ASSERT_EQ(animation->FrameCount(), c.frames);
        ASSERT_EQ(animation->JointsPerFrame(), SPZ_JOINT_COUNT);
        EXPECT_EQ(animation->Skeleton().UsedJoints(), SPZ_JOINT_COUNT);
        EXPECT_EQ(animation->JointColumns()[37], 37);
        for (int f = 0; f < c.frames; ++f) {
            const auto elements = animation->GetJointFrame(f);
            // The first joint, one between, and the last one that has an entry in the record.
            for (int j : {0, 12, 36}) {
                const JointTransform& e = elements[static_cast<std::size_t>(j)];
                EXPECT_EQ(e.m_position, C3dVector(float(j), float(c.first + f), 0.5f));
                // For joint 12 the file holds 0.12 radians, which is about 6.8755 degrees. The
                // conversion rounds, hence the float comparison; the positions are exact in a
                // float and are compared exactly.
                EXPECT_FLOAT_EQ(e.m_rotation.x, float(0.01 * j * DEGREES));
                EXPECT_FLOAT_EQ(e.m_rotation.z, float(-0.5 * DEGREES));
                // The record has no room for a scale, so each joint gets 1.
                EXPECT_EQ(e.m_scale, C3dVector(1.0f, 1.0f, 1.0f));
            }
            // The record has no entry for the last joint: it keeps the identity rather than
            // the first bytes of the next record.
            const JointTransform& last = elements[37];
            EXPECT_EQ(last.m_position, C3dVector(0.0f, 0.0f, 0.0f));
            EXPECT_EQ(last.m_rotation, C3dVector(0.0f, 0.0f, 0.0f));
        }
    }
}

TEST(SpzFile, TheSkeletonImportHangsTheJointsWhereTheTableSays) {
    CScriptedPrompter prompter;
    prompter.Queue(TreeItem(1)); // the pose "wave2"
    auto holder = std::make_unique<CAnimation>();
    MeshIoFailure failure;
    ASSERT_TRUE(ImportSkeleton(*holder, WritePoses(BuildSpz(ThreePoses())), prompter, failure))
        << failure.reason;
    // Here the tree lists single poses rather than sequences, and bow, which has no number of its
    // own, is shown with one.
    EXPECT_EQ(prompter.Questions()[0].list,
              (std::vector<std::string>{"wave1", "wave2", "bow_001"}));
    ASSERT_EQ(holder->FrameCount(), 1);
    // Joint 3 of pose 1: y = 1 shows that the answer chose wave2 and not the first pose.
    EXPECT_EQ(holder->GetJointFrame(0)[3].m_position, C3dVector(3.0f, 1.0f, 0.5f));
    const CSkeleton& skeleton = holder->Skeleton();
    const int hip = skeleton.FindJoint("left hip");
    const int knee = skeleton.FindJoint("left knee");
    // Asserted first because the index is used for the lookups below.
    ASSERT_EQ(knee, 2);
    EXPECT_EQ(skeleton.ParentOf(knee), hip);
    // A bone is reached through the joint it leads to, so the thigh is the knee's incoming bone.
    const CBone& thigh = skeleton.Bone(skeleton.Joint(knee).m_incomingBone);
    EXPECT_EQ(thigh.m_name, "left thigh");
    // The lengths were measured again from the joints' positions, which holds only when they
    // are absolute: taken as they stand in the table, the knee would lie 10.8 from the hip.
    EXPECT_NEAR(thigh.m_length, 14.62, 1e-4);
    EXPECT_NEAR(skeleton.Bone(skeleton.FindBone("neck")).m_length, 2.35, 1e-4);
}

TEST(SpzFile, AGivenSkeletonIsKeptAndMustBeThePosesSkeleton) {
    CSpzFile file;
    ASSERT_TRUE(file.OpenBinaryRead(WritePoses(BuildSpz(ThreePoses()))));
    auto animation = std::make_unique<CAnimation>();
    ASSERT_TRUE(BuildSpzSkeleton(animation->Skeleton()));
    // The new name marks this skeleton: if the read built the skeleton again, the mark would be
    // lost.
    animation->Skeleton().RenameJoint(5, "renamed");
    ASSERT_TRUE(file.ReadFrames(*animation, true, 1, -2)) << file.Error();
    EXPECT_EQ(animation->FrameCount(), 1);
    EXPECT_EQ(animation->Skeleton().FindJoint("renamed"), 5);

    // A lone root does not match the joints the poses need, so the read is refused.
    animation->Skeleton().ResetSkeleton();
    animation->Skeleton().CreateRoot("alone");
    EXPECT_FALSE(file.ReadFrames(*animation, true, -1, -2));
    EXPECT_EQ(file.Error(), "the skeleton is not the poses' skeleton");
    // Unlike a refused ImportAnimation, which leaves the earlier frames, a refused ReadFrames
    // leaves none here; the caller's skeleton stays.
    EXPECT_EQ(animation->FrameCount(), 0);
    EXPECT_EQ(animation->Skeleton().FindJoint("alone"), 0);
}

TEST(SpzFile, ARefusedFileLeavesTheAnimationAsItWas) {
    const std::string three = BuildSpz(ThreePoses());
    std::vector<PosePlan> notFinite = ThreePoses();
    // Damage in pose 1 must be reported at 8 + 1792 = 1800, the record's offset and not that of
    // the value.
    notFinite[1].rotations[4][1] = std::numeric_limits<double>::quiet_NaN();
    std::vector<PosePlan> tooLarge = ThreePoses();
    tooLarge[0].positions[2][0] = 1.0e39; // beyond a float
    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    };
    // Three whole poses take 8 + 3 × 1792 = 5384 bytes; a count of 4 needs 7176. The count
    // 0x7fffffff needs about 3.8 × 10^12 bytes, more than 32 bits hold, so a size worked out in 32
    // bits would wrap.
    const Case cases[] = {
        {"header cut short", three.substr(0, 6), "the file ends inside its header"},
        {"version 3", BuildSpz(ThreePoses(), 3), "the file's format version 3 is not 4"},
        {"no poses", BuildSpz({}, 4, 0), "the file holds no poses"},
        {"negative count", BuildSpz(ThreePoses(), 4, -2), "the file holds no poses"},
        {"one pose more than the file holds", BuildSpz(ThreePoses(), 4, 4),
         "the file ends before its 4 poses"},
        {"a count that would pass the end many times over", BuildSpz(ThreePoses(), 4, 0x7fffffff),
         "the file ends before its 2147483647 poses"},
        {"last record cut short", three.substr(0, three.size() - 1),
         "the file ends before its 3 poses"},
        {"a rotation that is not a number", BuildSpz(notFinite),
         "the pose at offset 1800 holds a rotation that is not a finite number"},
        {"a position beyond a float", BuildSpz(tooLarge),
         "the pose at offset 8 holds a position that is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CScriptedPrompter prompter;
        prompter.Queue(TreeItem(-1));
        auto animation = std::make_unique<CAnimation>();
        // Loaded afresh for each case, so what one case leaves behind cannot hide a change made by
        // the next.
        LoadPrevious(*animation);
        MeshIoFailure failure;
        EXPECT_FALSE(ImportAnimation(*animation, WritePoses(c.bytes), prompter, failure));
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_EQ(animation->Name(), "previous");
        EXPECT_EQ(animation->FrameCount(), 2);
    }
}

TEST(SpzFile, APoseFileHoldsNoMesh) {
    CSpzFile file;
    ASSERT_TRUE(file.OpenBinaryRead(WritePoses(BuildSpz(ThreePoses()))));
    CMesh mesh;
    // Only the refusal and the presence of a reason are fixed, not its wording.
    EXPECT_FALSE(file.ReadMesh(mesh, 0));
    EXPECT_FALSE(file.Error().empty());
}

} // namespace
