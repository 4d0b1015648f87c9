/*
 * Covers how CAnimation chooses a run of frames by name and how it stores its frames. Selection is
 * a static function tested over a table of names, while the other tests build an animation, change
 * its state and check what an allocation or a clear leaves behind. An animation holds either joint
 * frames or vertex frames, and each allocation replaces what was there before, the kind included.
 * SetKind therefore belongs after the allocation.
 */
#include "skeleton/CAnimation.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

namespace {

// The start and count of a row are only compared when ok is true; rows that expect a refusal carry
// zeros as fillers.
struct SelectCase {
    const char* label;
    std::vector<std::string> names;
    int sequence;
    int frame;
    bool ok;
    int start;
    int count;
};

class SelectFramesTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectFramesTest, ChoosesTheRun) {
    const auto& c = GetParam();
    // No case expects -99, so a success that forgets to set an output is noticed.
    int start = -99;
    int count = -99;
    ASSERT_EQ(CAnimation::SelectFrames(start, count, c.names, c.sequence, c.frame), c.ok);
    if (c.ok) {
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(count, c.count);
    }
}

// Two sequences: "walk" in rows 0 and 1, "run" in rows 2 to 4.
const std::vector<std::string> kWalkRun{"walk001", "walk002", "run001", "run002", "run003"};

// For both sequence and frame, -1 and -2 mean all; lower values are refused. A frame counts from
// the start of its sequence: sequence 1 begins at row 2, so its frame 1 is row 3, with a count of
// 1. An empty list can be selected as a whole, giving 0 frames, but has no sequence 0. The labels
// become part of the test names, so they must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectFramesTest,
    ::testing::Values(
        SelectCase{"AllOfAll", kWalkRun, -1, -1, true, 0, 5},
        SelectCase{"MinusTwoIsAllToo", kWalkRun, -2, -2, true, 0, 5},
        SelectCase{"OneFrameOfAll", kWalkRun, -1, 3, true, 3, 1},
        SelectCase{"FrameBeyondAll", kWalkRun, -2, 5, false, 0, 0},
        SelectCase{"NegativeFrameOfAll", kWalkRun, -1, -3, false, 0, 0},
        SelectCase{"FirstSequence", kWalkRun, 0, -1, true, 0, 2},
        SelectCase{"LastSequenceRunsToTheEnd", kWalkRun, 1, -2, true, 2, 3},
        SelectCase{"FrameInsideSequence", kWalkRun, 1, 1, true, 3, 1},
        SelectCase{"FrameBeyondSequence", kWalkRun, 0, 2, false, 0, 0},
        SelectCase{"SequenceBeyondTheLast", kWalkRun, 2, -1, false, 0, 0},
        SelectCase{"NegativeSequence", kWalkRun, -3, -1, false, 0, 0},
        // Runs are consecutive: a base name that comes back starts a new run.
        SelectCase{"ReturningNameIsANewRun", {"a1", "b1", "a2"}, 2, -1, true, 2, 1},
        // Only digits: the first character stays, so "123" and "145" share the base "1".
        SelectCase{"DigitsKeepTheirFirstCharacter", {"123", "145", "234"}, 1, -1, true, 2, 1},
        SelectCase{"BaseNamesCompareCaseSensitively", {"Walk1", "walk2"}, 1, -1, true, 1, 1},
        SelectCase{"EmptyListAll", {}, -1, -1, true, 0, 0},
        SelectCase{"EmptyListSequence", {}, 0, -1, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Rates from files are divided into time and stepped through; only finite rates within
// (0, 1000] are kept.
TEST(Animation, KeepsOnlyFiniteFrameRatesUpToAThousand) {
    struct Case {
        float given;
        float kept;
    };
    const Case cases[] = {
        {24.0f, 24.0f},
        {0.5f, 0.5f},
        {1000.0f, 1000.0f},
        {1000.5f, 30.0f},
        {0.0f, 30.0f},
        {-15.0f, 30.0f},
        {std::numeric_limits<float>::infinity(), 30.0f},
        {std::numeric_limits<float>::quiet_NaN(), 30.0f},
        {std::numeric_limits<float>::max(), 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CAnimation anim;
        // Setting 12 first tells two behaviours apart: a refused rate puts back the default of 30
        // and does not leave the previous rate in place.
        anim.SetFrameRate(12.0f);
        anim.SetFrameRate(c.given);
        EXPECT_EQ(anim.FrameRate(), c.kept);
    }
}

TEST(Animation, StartsClearedAndClearsEverything) {
    CAnimation anim;
    EXPECT_EQ(anim.Kind(), ANIMATION_KIND_NONE);
    EXPECT_EQ(anim.FrameRate(), 30.0f);
    EXPECT_EQ(anim.FrameCount(), 0);
    // A column of -1 means that no joint belongs to this slot.
    EXPECT_EQ(anim.JointColumns()[0], -1);
    anim.Skeleton().CreateRoot("root");
    anim.Skeleton().AddJoint(0, "a_b", "a");
    anim.RefreshJointColumns();
    // Allocation comes before SetKind because it resets the kind. The other way round, the kind
    // would already be cleared and the check after ClearAnimation would prove nothing.
    ASSERT_TRUE(anim.AllocJointFrames(3, 2));
    anim.SetKind(ANIMATION_KIND_BVH_ZXY);
    anim.SetFrameRate(120.0f);
    anim.SetName("motion");
    anim.SetPath("/tmp/walk.bvh");
    anim.ClearAnimation();
    EXPECT_EQ(anim.Kind(), ANIMATION_KIND_NONE);
    EXPECT_EQ(anim.FrameRate(), 30.0f);
    EXPECT_EQ(anim.FrameCount(), 0);
    EXPECT_EQ(anim.JointsPerFrame(), 0);
    EXPECT_TRUE(anim.Name().empty());
    EXPECT_TRUE(anim.Path().empty());
    EXPECT_TRUE(anim.Skeleton().IsEmpty());
    EXPECT_EQ(anim.JointColumns()[0], -1);
    // Asking for a frame of a cleared animation is allowed and gives an empty range.
    EXPECT_TRUE(anim.GetJointFrame(0).empty());
}

TEST(Animation, JointFramesStartAsIdentityElementsAndKeepTheSkeleton) {
    CAnimation anim;
    anim.Skeleton().CreateRoot("root");
    anim.RefreshJointColumns();
    // Vertex frames come first so that the joint allocation has something to replace: afterwards
    // their count per frame must be 0 and their pointer null.
    ASSERT_TRUE(anim.AllocVertexFrames(2, 4));
    anim.SetKind(ANIMATION_KIND_VERTEX);
    ASSERT_TRUE(anim.AllocJointFrames(3, 2));
    EXPECT_EQ(anim.Kind(), ANIMATION_KIND_NONE) << "reallocating clears the kind";
    EXPECT_EQ(anim.FrameCount(), 3);
    EXPECT_EQ(anim.JointsPerFrame(), 2);
    EXPECT_EQ(anim.VerticesPerFrame(), 0);
    EXPECT_EQ(anim.GetVertexFrame(0), nullptr);
    EXPECT_FALSE(anim.Skeleton().IsEmpty());
    // The root still has column 0, so allocating frames leaves the skeleton and its column table
    // alone.
    EXPECT_EQ(anim.JointColumns()[0], 0);
    for (int f = 0; f < 3; ++f) {
        auto frame = anim.GetJointFrame(f);
        ASSERT_EQ(frame.size(), 2u);
        for (const auto& e : frame) {
            EXPECT_EQ(e.m_position, C3dVector());
            EXPECT_EQ(e.m_rotation, C3dVector());
            EXPECT_EQ(e.m_scale, C3dVector(1, 1, 1));
        }
    }
    // Frames are distinct, laid out frame after frame.
    anim.GetJointFrame(1)[1].m_position = {7, 8, 9};
    EXPECT_EQ(anim.GetJointFrame(1)[1].m_position, C3dVector(7, 8, 9));
    // With two joints per frame, joint 1 of frame 1 is element 3 and joint 0 of frame 2 is element
    // 4, its direct neighbour. A wrong stride would make the two overlap.
    EXPECT_EQ(anim.GetJointFrame(2)[0].m_position, C3dVector());
    // Index 3 equals the frame count and is the first one out of range; it gives an empty range,
    // as a negative index does.
    EXPECT_TRUE(anim.GetJointFrame(3).empty());
    EXPECT_TRUE(anim.GetJointFrame(-1).empty());
}

TEST(Animation, VertexFramesHoldTheirOwnVertices) {
    CAnimation anim;
    ASSERT_TRUE(anim.AllocVertexFrames(2, 3));
    EXPECT_EQ(anim.FrameCount(), 2);
    EXPECT_EQ(anim.VerticesPerFrame(), 3);
    EXPECT_TRUE(anim.GetJointFrame(0).empty());
    VertexFrame* first = anim.GetVertexFrame(0);
    VertexFrame* second = anim.GetVertexFrame(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->m_vertices.size(), 3u);
    first->m_vertices[2].m_x = 200;
    // The second frame keeps its initial 0, which shows that the frames do not share their
    // vertices.
    EXPECT_EQ(second->m_vertices[2].m_x, 0);
    EXPECT_EQ(anim.GetVertexFrame(2), nullptr);
    second->m_scale = {0.5f, 1, 2};
    second->m_translate = {1, -1, 0};
    // Each packed coordinate is multiplied by the scale and then moved: 10 * 0.5 + 1 = 6, 20 * 1 -
    // 1 = 19 and 30 * 2 + 0 = 60.
    EXPECT_EQ(second->Decode({10, 20, 30, 0}), C3dVector(6, 19, 60));
}

// The flag picks the allocator, and the size is joints or vertices per frame accordingly.
struct AllocRefusal {
    const char* label;
    bool vertex;
    int count;
    int size;
};

class AllocationRefusal : public ::testing::TestWithParam<AllocRefusal> {};

TEST_P(AllocationRefusal, AllocatesNothing) {
    const auto& c = GetParam();
    CAnimation anim;
    // A valid allocation comes first, so the test also shows that a refused one drops the frames
    // already held and leaves the animation empty.
    ASSERT_TRUE(anim.AllocJointFrames(2, 2));
    bool ok =
        c.vertex ? anim.AllocVertexFrames(c.count, c.size) : anim.AllocJointFrames(c.count, c.size);
    EXPECT_FALSE(ok);
    EXPECT_EQ(anim.FrameCount(), 0);
    EXPECT_TRUE(anim.GetJointFrame(0).empty());
    EXPECT_EQ(anim.GetVertexFrame(0), nullptr);
}

// Negative frame counts are refused by both allocators, and sizes of 65 joints and 8193 vertices
// lie above what a frame may hold.
INSTANTIATE_TEST_SUITE_P(Cases, AllocationRefusal,
                         ::testing::Values(AllocRefusal{"NegativeJointFrames", false, -1, 2},
                                           AllocRefusal{"NegativeJoints", false, 2, -1},
                                           AllocRefusal{"MoreJointsThanSlots", false, 2, 65},
                                           AllocRefusal{"NegativeVertexFrames", true, -1, 2},
                                           AllocRefusal{"MoreVerticesThanAMesh", true, 2, 8193}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
