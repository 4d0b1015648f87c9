/*
 * Checks the joint and bone tree of a skeleton: building it, re-rooting, re-parenting, collapsing
 * bones, moving joints, renumbering, naming and copying. Most tests build a small tree through
 * SkeletonBuilder or BuildChain, make one edit and look at the result by name or index. After
 * structural edits ExpectSoundTree walks the tree to see that joints, bones, depths and counts
 * still agree. Tests of refused edits take a StateOf snapshot first and compare it afterwards, so
 * a half-finished edit shows up as a difference.
 */
#include "skeleton/CSkeleton.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// Letters "AB", "CD", ... in turn, so that every made-unique name is predictable.
NameRandom CountingLetters() {
    // The counter is held by a shared pointer so that copies of the returned callable continue one
    // count instead of each starting again. Values run from 1 to 26 and then wrap, so two-letter
    // endings repeat after 13 names.
    auto next = std::make_shared<int>(0);
    return [next]() { return (*next)++ % 26 + 1; };
}

// Every invariant the skeleton promises, checked from scratch.
void ExpectSoundTree(const CSkeleton& s) {
    // An empty skeleton has no root to start from, so the joint count is all that can be checked.
    if (s.IsEmpty()) {
        EXPECT_EQ(s.UsedJoints(), 0);
        return;
    }
    // An ASSERT in a helper returns from the helper alone; the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(s.IsJoint(s.Root()));
    EXPECT_EQ(s.Joint(s.Root()).m_incomingBone, -1);
    EXPECT_EQ(s.Joint(s.Root()).m_depth, 0);
    // Counts how many child slots hold each bone. The later check for exactly one catches both a
    // bone hung in two places and a used bone that no joint holds.
    std::map<int, int> slotsHolding;
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        const CJoint& joint = s.Joint(j);
        EXPECT_EQ(joint.m_index, j);
        if (!joint.IsUsed()) {
            continue;
        }
        for (int bone : joint.m_childBones) {
            // Empty slots may lie between used ones, so the scan skips them instead of stopping at
            // the first.
            if (bone == -1) {
                continue;
            }
            ASSERT_TRUE(s.IsBone(bone)) << "joint " << j << " holds free bone " << bone;
            EXPECT_EQ(s.Bone(bone).m_parentJoint, j);
            ++slotsHolding[bone];
            int child = s.Bone(bone).m_childJoint;
            ASSERT_TRUE(s.IsJoint(child));
            EXPECT_EQ(s.Joint(child).m_incomingBone, bone);
            // Depth growing by one along each bone also rules out loops, since a joint cannot be
            // deeper than itself.
            EXPECT_EQ(s.Joint(child).m_depth, joint.m_depth + 1);
        }
        if (j != s.Root()) {
            EXPECT_TRUE(s.IsBone(joint.m_incomingBone)) << "joint " << j << " is cut off";
        }
    }
    int usedBones = 0;
    int deepest = 0;
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        if (s.IsBone(b)) {
            ++usedBones;
            EXPECT_EQ(slotsHolding[b], 1) << "bone " << b;
        }
    }
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        deepest = std::max<int>(deepest, s.Joint(j).m_depth);
    }
    // In a tree, each joint but the root is reached by one bone, so n joints need n - 1 bones.
    EXPECT_EQ(usedBones, s.UsedJoints() - 1);
    EXPECT_EQ(s.MaxDepth(), deepest);
    int reached = 0;
    // Passing -1 starts the walk, and NextByDepth advances j in place until it returns false. A
    // joint it skipped or repeated would upset the count.
    for (int j = -1; s.NextByDepth(j);) {
        ++reached;
    }
    EXPECT_EQ(reached, s.UsedJoints());
}

// Copies of the joint values that the tests compare. The child list keeps empty slots as -1 in
// their places, so a bone that merely shifts to another slot counts as a change.
struct JointState {
    std::string name;
    C3dVector position;
    int depth;
    int incoming;
    std::vector<int> children;
    bool operator==(const JointState&) const = default;
};

// The length is compared exactly, because a refused edit should not even recompute it.
struct BoneState {
    std::string name;
    double length;
    int parent;
    int child;
    bool operator==(const BoneState&) const = default;
};

// A snapshot of the tree over every slot, free ones included. It leaves out m_up, m_rigid,
// m_attributes, m_group and the marker pointers, so equal snapshots say nothing about those.
struct SkeletonState {
    int root;
    int maxDepth;
    std::vector<JointState> joints;
    std::vector<BoneState> bones;
    bool operator==(const SkeletonState&) const = default;
};

// Everything is copied by value, so the result also serves as a record of old positions, lengths
// and names after the skeleton has been edited.
SkeletonState StateOf(const CSkeleton& s) {
    SkeletonState state{s.Root(), s.MaxDepth(), {}, {}};
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        const CJoint& joint = s.Joint(j);
        state.joints.push_back(
            {joint.m_name, joint.m_position, joint.m_depth, joint.m_incomingBone,
             std::vector<int>(std::begin(joint.m_childBones), std::end(joint.m_childBones))});
    }
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        const CBone& bone = s.Bone(b);
        state.bones.push_back({bone.m_name, bone.m_length, bone.m_parentJoint, bone.m_childJoint});
    }
    return state;
}

// Builds a skeleton from (parent name, joint name) pairs; the first pair's parent is ignored and
// makes the root. Bones are named after their joint with "_b".
class SkeletonBuilder {
public:
    // The letter source is set before the first name is given, so made-unique names start at "AB".
    // The builder keeps a reference, so the skeleton must outlive it.
    explicit SkeletonBuilder(CSkeleton& s) : m_s(s) { m_s.SetRandomSource(CountingLetters()); }
    SkeletonBuilder& Root(const std::string& name) {
        m_s.CreateRoot(name);
        return *this;
    }
    SkeletonBuilder& Add(const std::string& parent, const std::string& name) {
        // The parent is looked up at this moment and so must have been added earlier. An unknown
        // name gives -1, which AddJoint refuses, and the check below reports it.
        int j = m_s.AddJoint(m_s.FindJoint(parent), name + "_b", name);
        EXPECT_NE(j, -1) << name;
        return *this;
    }

private:
    CSkeleton& m_s;
};

int Joint(const CSkeleton& s, const std::string& name) {
    return s.FindJoint(name);
}

C3dVector PositionOf(const CSkeleton& s, const std::string& name) {
    return s.Joint(s.FindJoint(name)).m_position;
}

TEST(Skeleton, StartsEmptyAndCreatesJointZeroAsRoot) {
    CSkeleton s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.FindJoint(""), -1);
    EXPECT_EQ(s.CreateRoot("hips"), 0);
    EXPECT_EQ(s.Joint(0).m_name, "hips");
    // On a skeleton that already has a root, CreateRoot returns that root and ignores the new
    // name.
    EXPECT_EQ(s.CreateRoot("other"), 0);
    EXPECT_EQ(s.Joint(0).m_name, "hips");
    ExpectSoundTree(s);
}

TEST(Skeleton, AddJointPlacesTheJointTenAlongXAndNamesRepeatsUniquely) {
    CSkeleton s;
    s.SetRandomSource(CountingLetters());
    s.CreateRoot("root");
    s.Joint(0).m_position = {1, 2, 3};
    // Both names are still free, so this call draws no letters and leaves "AB" for the second one.
    int first = s.AddJoint(0, "joint_b", "joint");
    int second = s.AddJoint(0, "joint_b", "joint");
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 2);
    EXPECT_EQ(s.Joint(first).m_name, "joint");
    EXPECT_EQ(s.Bone(0).m_name, "joint_b");
    // The bone is named first, so it takes the first two letters.
    EXPECT_EQ(s.Bone(1).m_name, "joint_bAB");
    EXPECT_EQ(s.Joint(second).m_name, "jointCD");
    EXPECT_EQ(s.Joint(first).m_position, C3dVector(11, 2, 3));
    EXPECT_EQ(s.Bone(0).m_length, 10.0);
    EXPECT_TRUE(s.Bone(0).m_rigid);
    EXPECT_EQ(s.Bone(0).m_up, C3dVector(0, 1, 0));
    EXPECT_EQ(s.Joint(0).m_childBones[0], 0);
    EXPECT_EQ(s.Joint(0).m_childBones[1], 1);
    ExpectSoundTree(s);
}

TEST(Skeleton, LongNamesAreCutToThirtyOneBeforeTheyAreMadeUnique) {
    CSkeleton s;
    s.SetRandomSource(CountingLetters());
    // With "_b" added the name has 32 characters, one too many, so the cut leaves just the
    // underscore.
    const std::string thirty(30, 'k');
    s.CreateRoot(std::string(40, 'r'));
    EXPECT_EQ(s.Joint(0).m_name, std::string(31, 'r'));
    int a = s.AddJoint(0, thirty + "_b", thirty);
    EXPECT_EQ(s.Joint(a).m_name, thirty);
    EXPECT_EQ(s.Bone(s.Joint(a).m_incomingBone).m_name, thirty + "_");
    // The same names again: cut, found taken, condensed to the first letter and two letters.
    int b = s.AddJoint(0, thirty + "_b", thirty);
    // Two letters appended would make the bone name 33 characters and the joint name 32, both over
    // the limit of 31. That is why the long stem is given up.
    EXPECT_EQ(s.Bone(s.Joint(b).m_incomingBone).m_name, "kAB");
    EXPECT_EQ(s.Joint(b).m_name, "kCD");
}

TEST(Skeleton, NamesCompareCaseSensitively) {
    CSkeleton s;
    SkeletonBuilder(s).Root("root").Add("root", "Arm").Add("root", "arm");
    EXPECT_EQ(s.Joint(Joint(s, "Arm")).m_name, "Arm");
    EXPECT_EQ(s.Joint(Joint(s, "arm")).m_name, "arm");
    EXPECT_NE(Joint(s, "Arm"), Joint(s, "arm"));
    EXPECT_EQ(s.FindJoint("ARM"), -1);
    // "Arm_b" is bone 0, so an answer of 1 shows that bone lookups respect case as well.
    EXPECT_EQ(s.FindBone("arm_b"), 1);
}

// Describes a tree that leaves no room or no valid parent for one more joint. The value -2 marks
// the last joint because -1 is itself one of the parents to be tried.
struct AddFailure {
    const char* label;
    int fanOut; // child joints hung under the root first
    int chain;  // joints hung one below the other first
    int parent; // parent for the failing call; -2 means the last joint added
};

class AddJointFailure : public ::testing::TestWithParam<AddFailure> {};

TEST_P(AddJointFailure, ChangesNothing) {
    const auto& c = GetParam();
    CSkeleton s;
    // Starting from the root lets the chain hang directly below it when there is no fan-out.
    int last = s.CreateRoot("root");
    for (int i = 0; i < c.fanOut; ++i) {
        last = s.AddJoint(0, "b", "j");
        ASSERT_NE(last, -1);
    }
    for (int i = 0; i < c.chain; ++i) {
        last = s.AddJoint(last, "b", "j");
        ASSERT_NE(last, -1);
    }
    SkeletonState before = StateOf(s);
    EXPECT_EQ(s.AddJoint(c.parent == -2 ? last : c.parent, "b", "j"), -1);
    EXPECT_EQ(StateOf(s), before);
}

// The root and a chain of 63 fill all 64 joint slots, while the last joint still has free child
// slots, so the joint count alone causes that refusal. With a chain of 2, slots 0 to 2 are used,
// so 5 is a free slot; 64 is one past the last index.
INSTANTIATE_TEST_SUITE_P(Cases, AddJointFailure,
                         ::testing::Values(AddFailure{"EightChildSlotsFull", 8, 0, 0},
                                           AddFailure{"SixtyFifthJoint", 0, 63, -2},
                                           AddFailure{"NoParent", 0, 2, -1},
                                           AddFailure{"FreeSlotAsParent", 0, 2, 5},
                                           AddFailure{"ParentOutOfRange", 0, 2, 64}),
                         [](const auto& info) { return std::string(info.param.label); });

// root - a - b - c, and root - d
void BuildChain(CSkeleton& s) {
    // Gives joints root 0, a 1, b 2, c 3, d 4 and bones a_b 0, b_b 1, c_b 2, d_b 3. Along x the
    // joints stand at 0, 10, 20 and 30, with d at 10, on the same spot as a.
    SkeletonBuilder(s).Root("root").Add("root", "a").Add("a", "b").Add("b", "c").Add("root", "d");
}

TEST(Skeleton, MakeRootReversesThePathAndKeepsPositions) {
    CSkeleton s;
    BuildChain(s);
    const SkeletonState before = StateOf(s);
    int c = Joint(s, "c");
    ASSERT_EQ(s.MakeRoot(c), c);
    ExpectSoundTree(s);
    EXPECT_EQ(s.Root(), c);
    EXPECT_EQ(s.ParentOf(Joint(s, "b")), c);
    EXPECT_EQ(s.ParentOf(Joint(s, "a")), Joint(s, "b"));
    EXPECT_EQ(s.ParentOf(Joint(s, "root")), Joint(s, "a"));
    EXPECT_EQ(s.ParentOf(Joint(s, "d")), Joint(s, "root"));
    // Counted from c, b is at 1, a at 2 and the old root at 3, so d, still below the old root,
    // comes to 4.
    EXPECT_EQ(s.Joint(Joint(s, "d")).m_depth, 4);
    EXPECT_EQ(s.MaxDepth(), 4);
    // Each bone of the path now points the other way; lengths and positions are untouched.
    int bc = s.FindBone("c_b");
    EXPECT_EQ(s.Bone(bc).m_parentJoint, c);
    EXPECT_EQ(s.Bone(bc).m_childJoint, Joint(s, "b"));
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        EXPECT_EQ(s.Joint(j).m_position, before.joints[j].position);
    }
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        EXPECT_EQ(s.Bone(b).m_length, before.bones[b].length);
    }
}

TEST(Skeleton, MakeRootNeedsAFreeChildSlot) {
    CSkeleton s;
    BuildChain(s);
    int a = Joint(s, "a");
    // With b already below a, seven more fill its eight child slots. As root, a would need a ninth
    // for its incoming bone, which turns into a child bone.
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(s.AddJoint(a, "x_b", "x"), -1);
    }
    const SkeletonState before = StateOf(s);
    EXPECT_EQ(s.MakeRoot(a), -1);
    EXPECT_EQ(StateOf(s), before);
}

TEST(Skeleton, SetParentMovesTheSubtreeKeepingItsOffset) {
    CSkeleton s;
    BuildChain(s);
    int b = Joint(s, "b");
    int d = Joint(s, "d");
    // By default d stands exactly where a does, and the subtree would not have to move at all.
    // From here b should land at (10, 5, 0) and c at (20, 5, 0).
    s.Joint(d).m_position = {0, 5, 0};
    const C3dVector offsetB = PositionOf(s, "b") - PositionOf(s, "a");
    const C3dVector offsetC = PositionOf(s, "c") - PositionOf(s, "a");
    const double length = s.Bone(s.Joint(b).m_incomingBone).m_length;
    ASSERT_EQ(s.SetParent(b, d), d);
    ExpectSoundTree(s);
    EXPECT_EQ(s.ParentOf(b), d);
    EXPECT_EQ(PositionOf(s, "b"), PositionOf(s, "d") + offsetB);
    EXPECT_EQ(PositionOf(s, "c"), PositionOf(s, "d") + offsetC);
    EXPECT_EQ(s.Bone(s.Joint(b).m_incomingBone).m_length, length);
    // The bone to b was a's only child, so its slot must be given back.
    EXPECT_EQ(s.Joint(Joint(s, "a")).UsedChildSlots(), 0);
}

TEST(Skeleton, SetParentOnTheRootReRootsFirstAndLosesNoSubtree) {
    CSkeleton s;
    BuildChain(s);
    int root = Joint(s, "root");
    int b = Joint(s, "b");
    // b is two bones below the root: the re-rooting fills the slot the hang-up would take.
    ASSERT_EQ(s.SetParent(root, b), b);
    ExpectSoundTree(s);
    EXPECT_EQ(s.Root(), b);
    // Re-rooting at b first gives b - a - root. The old root is then taken from below a and hung
    // directly under b, bringing d along, while a stays where the re-rooting put it.
    EXPECT_EQ(s.ParentOf(root), b);
    EXPECT_EQ(s.ParentOf(Joint(s, "a")), b);
    EXPECT_EQ(s.ParentOf(Joint(s, "c")), b);
    EXPECT_EQ(s.ParentOf(Joint(s, "d")), root);
    EXPECT_EQ(s.UsedJoints(), 5);
}

// The joints are named rather than numbered; a name that is not found becomes -1 and so tests a
// missing parent.
struct SetParentRefusal {
    const char* label;
    const char* joint;
    const char* parent;
    int extraChildrenOfParent; // joints hung under the parent first, to fill its slots
};

class SetParentFailure : public ::testing::TestWithParam<SetParentRefusal> {};

TEST_P(SetParentFailure, RefusesAndChangesNothing) {
    const auto& c = GetParam();
    CSkeleton s;
    BuildChain(s);
    for (int i = 0; i < c.extraChildrenOfParent; ++i) {
        ASSERT_NE(s.AddJoint(Joint(s, c.parent), "x_b", "x"), -1);
    }
    const SkeletonState before = StateOf(s);
    EXPECT_EQ(s.SetParent(Joint(s, c.joint), Joint(s, c.parent)), -1);
    // The snapshot includes the root index and all depths, so a re-rooting done before the refusal
    // would be noticed if it were not undone.
    EXPECT_EQ(StateOf(s), before);
}

// Hanging a joint below itself or one of its descendants would close a loop. In the chain d has no
// children, so eight extra joints fill it exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetParentFailure,
    ::testing::Values(SetParentRefusal{"ItsOwnParent", "a", "a", 0},
                      SetParentRefusal{"ChildBelowIt", "a", "b", 0},
                      SetParentRefusal{"GrandchildBelowIt", "a", "c", 0},
                      SetParentRefusal{"ParentFull", "c", "d", 8},
                      // c keeps one free slot, which the re-rooting takes for its reversed
                      // bone; the root's own bone then finds none.
                      SetParentRefusal{"RootUnderParentFullAfterReRooting", "root", "c", 7},
                      SetParentRefusal{"NoSuchParent", "a", "nobody", 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Skeleton, CollapseBoneMergesTheChildIntoItsParent) {
    CSkeleton s;
    BuildChain(s);
    // Gives b two children, so the merge has to move more than one bone.
    s.AddJoint(Joint(s, "b"), "e_b", "e");
    int a = Joint(s, "a");
    int b = Joint(s, "b");
    const C3dVector offsetC = PositionOf(s, "c") - PositionOf(s, "b");
    const C3dVector offsetE = PositionOf(s, "e") - PositionOf(s, "b");
    // The return value is the joint that survives, here the parent.
    ASSERT_EQ(s.CollapseBone(s.Joint(b).m_incomingBone), a);
    ExpectSoundTree(s);
    EXPECT_EQ(s.FindJoint("b"), -1);
    EXPECT_EQ(s.FindBone("b_b"), -1);
    EXPECT_FALSE(s.Joint(b).IsUsed());
    EXPECT_EQ(s.ParentOf(Joint(s, "c")), a);
    EXPECT_EQ(s.ParentOf(Joint(s, "e")), a);
    // The children shift with the merge: c goes from (30, 0, 0) to (20, 0, 0), as b at 20 gives
    // way to a at 10.
    EXPECT_EQ(PositionOf(s, "c"), PositionOf(s, "a") + offsetC);
    EXPECT_EQ(PositionOf(s, "e"), PositionOf(s, "a") + offsetE);
    EXPECT_EQ(s.UsedJoints(), 5);
}

TEST(Skeleton, CollapseBoneRefusesMoreThanSevenBonesAndTheRoot) {
    CSkeleton s;
    SkeletonBuilder build(s);
    build.Root("root").Add("root", "p").Add("p", "j").Add("j", "k1").Add("j", "k2");
    for (int i = 0; i < 5; ++i) {
        build.Add("p", "s" + std::to_string(i));
    }
    // p holds 6 bones (j and five siblings), j holds 2: 6 + 2 > 7.
    const SkeletonState before = StateOf(s);
    EXPECT_EQ(s.CollapseBone(s.Joint(Joint(s, "j")).m_incomingBone), -1);
    // The root has no incoming bone, so this passes -1. The next call passes a free bone slot.
    EXPECT_EQ(s.CollapseBone(s.Joint(s.Root()).m_incomingBone), -1);
    EXPECT_EQ(s.CollapseBone(40), -1);
    EXPECT_EQ(StateOf(s), before);
    // One sibling fewer makes it fit.
    s.CollapseBone(s.FindBone("s4_b"));
    // s4 has no children, so collapsing its bone just removed it and left p with 5 bones. Now 5 +
    // 2 = 7 is within the limit.
    EXPECT_EQ(s.CollapseBone(s.Joint(Joint(s, "j")).m_incomingBone), Joint(s, "p"));
    ExpectSoundTree(s);
}

TEST(Skeleton, MoveJointCarriesTheSubtreeAndRecomputesLengths) {
    CSkeleton s;
    BuildChain(s);
    s.MoveJoint(Joint(s, "b"), {0, 10, 0});
    EXPECT_EQ(PositionOf(s, "b"), C3dVector(20, 10, 0));
    EXPECT_EQ(PositionOf(s, "c"), C3dVector(30, 10, 0));
    // b is now 10 along x and 10 along y from a, so the length is the root of 100 + 100, about
    // 14.14. The bone to c keeps its length because both its ends moved together.
    EXPECT_FLOAT_EQ(static_cast<float>(s.Bone(s.FindBone("b_b")).m_length), std::sqrt(200.0f));
    EXPECT_EQ(s.Bone(s.FindBone("c_b")).m_length, 10.0);
    // A zero move of the root recomputes every length from the positions.
    s.Joint(Joint(s, "d")).m_position = {0, 0, 3};
    s.MoveJoint(s.Root(), {});
    EXPECT_EQ(s.Bone(s.FindBone("d_b")).m_length, 3.0);
}

// The expected vector is the move left after constraining, not the joint's final position.
struct ConstrainCase {
    const char* label;
    bool rigid;
    C3dVector delta;
    C3dVector expected;
};

class ConstrainMoveTest : public ::testing::TestWithParam<ConstrainCase> {};

TEST_P(ConstrainMoveTest, KeepsRigidBonesOnTheirSphere) {
    const auto& c = GetParam();
    CSkeleton s;
    SkeletonBuilder(s).Root("root").Add("root", "a");
    int a = Joint(s, "a");
    s.Bone(0).m_rigid = c.rigid;
    C3dVector delta = c.delta;
    // Changes the vector in place and leaves the joint where it is; MoveJoint below applies the
    // result.
    s.ConstrainMove(a, delta);
    EXPECT_NEAR(delta.x, c.expected.x, 1e-5);
    EXPECT_NEAR(delta.y, c.expected.y, 1e-5);
    EXPECT_NEAR(delta.z, c.expected.z, 1e-5);
    s.MoveJoint(a, delta);
    // The joint starts at (10, 0, 0) from the root, so start plus constrained move gives the bone
    // vector. For the rigid cases its length stays 10.
    const float expectedLength = (C3dVector(10, 0, 0) + c.expected).Length();
    EXPECT_NEAR(s.Bone(0).m_length, expectedLength, 1e-5);
}

// A rigid bone's target is brought back to distance 10 from the root. The move (-10, 20, 0) aims
// at (0, 20, 0), which becomes (0, 10, 0), leaving (-10, 10, 0). A pull to (15, 0, 0) comes back
// to the start, so nothing is left of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstrainMoveTest,
    ::testing::Values(ConstrainCase{"RigidSwingsRound", true, {-10, 10, 0}, {-10, 10, 0}},
                      ConstrainCase{"RigidPullIsUndone", true, {5, 0, 0}, {0, 0, 0}},
                      ConstrainCase{"RigidOffSphere", true, {-10, 20, 0}, {-10, 10, 0}},
                      ConstrainCase{"StretchFollows", false, {5, 0, 0}, {5, 0, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Skeleton, ConstrainMoveLeavesTheRootAlone) {
    CSkeleton s;
    s.CreateRoot("root");
    C3dVector delta{1, 2, 3};
    // The root hangs on no bone, so there is no length to keep.
    s.ConstrainMove(0, delta);
    EXPECT_EQ(delta, C3dVector(1, 2, 3));
}

TEST(Skeleton, ReorderJointsRenumbersJointsAndKeepsBones) {
    CSkeleton s;
    BuildChain(s);
    s.CollapseBone(s.FindBone("a_b")); // leaves slot 1 free
    const SkeletonState before = StateOf(s);
    // The position in the list becomes the new index, so c moves from 3 to 0 and the root from 0
    // to 2. The free slot 1 is closed up.
    ASSERT_TRUE(s.ReorderJoints({"c", "d", "root", "b"}));
    ExpectSoundTree(s);
    EXPECT_EQ(s.Root(), 2);
    EXPECT_EQ(s.Joint(0).m_name, "c");
    EXPECT_EQ(s.Joint(3).m_name, "b");
    for (int j = 4; j < SKELETON_MAX_JOINTS; ++j) {
        EXPECT_FALSE(s.Joint(j).IsUsed());
    }
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        EXPECT_EQ(s.Bone(b).m_name, before.bones[b].name) << "bone indices stay";
    }
    // Bones stay in their slots, but the joint indices they store must be translated: b is now 3
    // and c is 0.
    EXPECT_EQ(s.Bone(s.FindBone("c_b")).m_parentJoint, 3);
    EXPECT_EQ(s.Bone(s.FindBone("c_b")).m_childJoint, 0);
    // The snapshot still uses the old numbering, in which c was joint 3.
    EXPECT_EQ(PositionOf(s, "c"), before.joints[3].position);
    // The root's child slots were compacted.
    EXPECT_EQ(s.Joint(2).UsedChildSlots(), 2);
    // The root's two bones must lie in slots 0 and 1, so the first empty one is 2.
    EXPECT_EQ(s.Joint(2).FirstEmptyChildSlot(), 2);
}

struct ReorderRefusal {
    const char* label;
    std::vector<std::string> names;
};

class ReorderJointsFailure : public ::testing::TestWithParam<ReorderRefusal> {};

TEST_P(ReorderJointsFailure, RefusesAndChangesNothing) {
    CSkeleton s;
    BuildChain(s);
    const SkeletonState before = StateOf(s);
    EXPECT_FALSE(s.ReorderJoints(GetParam().names));
    EXPECT_EQ(StateOf(s), before);
}

// The list has to name each used joint exactly once, in matching case. RepeatedName has the right
// length but leaves out d, so counting the names is not enough to catch it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReorderJointsFailure,
    ::testing::Values(ReorderRefusal{"TooShort", {"root", "a", "b", "c"}},
                      ReorderRefusal{"TooLong", {"root", "a", "b", "c", "d", "d"}},
                      ReorderRefusal{"RepeatedName", {"root", "a", "b", "c", "c"}},
                      ReorderRefusal{"UnknownName", {"root", "a", "b", "c", "e"}},
                      ReorderRefusal{"OtherCase", {"root", "a", "b", "c", "D"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Skeleton, RootFirstWorksByIndexEvenWithRepeatedNames) {
    CSkeleton s;
    BuildChain(s);
    // A file may bring two joints of one name.
    s.Joint(Joint(s, "d")).m_name = "a";
    s.MakeRoot(3);
    // A multiset keeps both entries for "a"; a plain set would hide the loss of one of them.
    std::multiset<std::string> names;
    for (int j = 0; j < 5; ++j) {
        names.insert(s.Joint(j).m_name);
    }
    ASSERT_TRUE(s.RootFirst());
    ExpectSoundTree(s);
    EXPECT_EQ(s.Root(), 0);
    EXPECT_EQ(s.Joint(0).m_name, "c");
    std::multiset<std::string> after;
    for (int j = 0; j < 5; ++j) {
        after.insert(s.Joint(j).m_name);
    }
    EXPECT_EQ(after, names);
    // The others keep their relative order: root, a, b, then the second "a".
    EXPECT_EQ(s.Joint(1).m_name, "root");
    EXPECT_EQ(s.Joint(4).m_name, "a");
    // Depth tells the two joints named "a" apart: the old d is at 4 below the new root, while the
    // first "a" is at 2.
    EXPECT_EQ(s.Joint(4).m_depth, 4);
}

TEST(Skeleton, NextByDepthWalksLevelByLevel) {
    CSkeleton s;
    BuildChain(s);
    s.MakeRoot(2); // b: depth 0; a, c: 1; root: 2; d: 3
    std::vector<int> order;
    for (int j = -1; s.NextByDepth(j);) {
        order.push_back(j);
    }
    // Joints on one level come in index order: 1 before 3 at depth 1.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 0, 4}));
    CSkeleton empty;
    int j = -1;
    EXPECT_FALSE(empty.NextByDepth(j));
    // A walk that finds nothing must leave the caller's index as it was.
    EXPECT_EQ(j, -1);
}

TEST(Skeleton, UsedJointsListsSlotsInOrderWithGaps) {
    CSkeleton s;
    BuildChain(s);
    // Merges b into a and frees slot 2, between slots that are still used.
    s.CollapseBone(s.FindBone("b_b"));
    JointList list;
    EXPECT_EQ(s.UsedJoints(&list), 4);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 1);
    EXPECT_EQ(list[2], 3);
    EXPECT_EQ(list[3], 4);
    // The indices are packed at the front without the gap, and -1 fills the rest up to the last
    // entry.
    EXPECT_EQ(list[4], -1);
    EXPECT_EQ(list[63], -1);
}

TEST(Skeleton, RenameRefusesANameAnotherJointBears) {
    CSkeleton s;
    BuildChain(s);
    EXPECT_FALSE(s.RenameJoint(Joint(s, "a"), "b"));
    // A joint's own current name does not count as taken.
    EXPECT_TRUE(s.RenameJoint(Joint(s, "a"), "a"));
    EXPECT_TRUE(s.RenameJoint(Joint(s, "a"), std::string(35, 'z')));
    // The new name is cut to 31 characters, as it is for new joints, and the index does not
    // change.
    EXPECT_EQ(s.Joint(1).m_name, std::string(31, 'z'));
}

TEST(Skeleton, CopySkeletonCopiesRecordsAndOwnsThem) {
    CSkeleton s;
    BuildChain(s);
    s.Joint(2).m_attributes = 0xdeadbeef;
    s.Joint(2).m_group = 7;
    CSkeleton copy;
    // The target starts with a root of its own, so the copy has to replace existing contents.
    copy.CreateRoot("old");
    copy.CopySkeleton(s);
    EXPECT_EQ(StateOf(copy), StateOf(s));
    // The snapshot leaves out attributes and group, so they are compared separately.
    EXPECT_EQ(copy.Joint(2).m_attributes, 0xdeadbeefu);
    EXPECT_EQ(copy.Joint(2).m_group, 7);
    // The owner pointer must not be copied along with the record, or it would still lead to the
    // source skeleton.
    EXPECT_EQ(copy.Joint(2).m_pSkeleton, &copy);
    EXPECT_EQ(copy.Bone(2).m_pSkeleton, &copy);
    // Emptying the source shows that the copy does not depend on it.
    s.ResetSkeleton();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(copy.UsedJoints(), 5);
}

} // namespace
