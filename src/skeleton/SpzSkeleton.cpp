/*
 * Turns a constant table of joints into a CSkeleton: after a reset and a root, each further row
 * adds one joint with its incoming bone, then sets that bone's length and up vector and the
 * joint's position. A row's index is its joint number, and later rows name their parents by it.
 * Inserting, removing or moving a row therefore renumbers the joints, which pose files address by
 * order.
 */
#include "skeleton/SpzSkeleton.h"

#include "skeleton/CSkeleton.h"

namespace {

// A row holds the size of its bone twice: length repeats, rounded, the length of offset, and
// nothing here checks that they agree. For "left hip", (1.9314, -3.996, 0) is about 4.438 long and
// the row says 4.44. Change both together: a bone marker takes its tube's length from the bone but
// its direction from the joint positions, so the tube would end short of the child or beyond it.
struct SpzJointRow {
    const char* name;
    int parent;
    const char* bone; // the incoming bone; none for the root
    double length;
    C3dVector up;
    C3dVector offset; // from the parent joint
};

// The parents always come before their children, so one pass in order builds the tree.
const SpzJointRow SPZ_JOINTS[SPZ_JOINT_COUNT] = {
    {"hip anchor", -1, nullptr, 0.0, {0, 1, 0}, {0, 0, 0}},
    {"left hip", 0, "left pelvis", 4.44, {0.707f, 0.707f, 0}, {1.9314f, -3.996f, 0}},
    {"left knee", 1, "left thigh", 14.62, {1, 0, 0}, {0, -14.62f, 0}},
    {"left ankle", 2, "left calf", 15.74, {1, 0, 0}, {0, -15.74f, 0}},
    {"left toes", 3, "left foot", 7.79, {1, 0, 0}, {0, -3.3886f, -7.011f}},
    {"right hip", 0, "right pelvis", 4.05, {0.707f, -0.707f, 0}, {-1.7617f, -3.645f, 0}},
    {"right knee", 5, "right thigh", 14.66, {1, 0, 0}, {0, -14.66f, 0}},
    {"right ankle", 6, "right calf", 15.62, {1, 0, 0}, {0, -15.62f, 0}},
    {"right toes", 7, "right foot", 7.76, {1, 0, 0}, {0, -3.3756f, -6.984f}},
    {"lower back", 0, "center pelvis", 1.89, {-1, 0, 0}, {0, 1.89f, 0}},
    {"upper back", 9, "lower torso", 2.68, {-1, 0, 0}, {0, 2.68f, 0}},
    {"left shoulder", 10, "left chest", 10.47, {-0.707f, 0.707f, 0}, {6.1564f, 8.3865f, 0}},
    {"left elbow", 11, "left upper arm", 9.64, {0, 1, 0}, {9.64f, 0, 0}},
    {"left wrist", 12, "left lower arm", 9.97, {0, 1, 0}, {9.97f, 0, 0}},
    {"left fingertips", 13, "left hand open", 5.1, {0, 1, 0}, {5.1f, 0, 0}},
    {"left grip", 13, "left hand closed", 3.1, {0, 1, 0}, {3.1f, 0, 0}},
    {"bottom of bow", 15, "bow in use", 8.37, {1, 0, 0}, {0, -8.37f, 0}},
    {"right shoulder", 10, "right chest", 10.65, {-0.707f, -0.707f, 0}, {-6.2622f, 8.5307f, 0}},
    {"right elbow", 17, "right upper arm", 9.54, {0, -1, 0}, {-9.54f, 0, 0}},
    {"right wrist", 18, "right lower arm", 9.96, {0, -1, 0}, {-9.96f, 0, 0}},
    {"right fingertips", 19, "right hand open", 5.2, {0, -1, 0}, {-5.2f, 0, 0}},
    {"right grip", 19, "right hand closed", 3.59, {0, -1, 0}, {-3.59f, 0, 0}},
    {"bottom of staff", 21, "bottom half of staff", 26.77, {1, 0, 0}, {0, -26.77f, 0}},
    {"tip of staff", 21, "top half of staff", 27.02, {-1, 0, 0}, {0, 27.02f, 0}},
    {"bottom of hellstaff", 21, "bottom half hellstaff", 11.53, {1, 0, 0}, {0, -11.53f, 0}},
    {"head of hellstaff", 21, "top half hellstaff", 24.08, {-1, 0, 0}, {0, 24.08f, 0}},
    {"collar", 10, "upper torso", 11.69, {-1, 0, 0}, {0, 11.69f, 0}},
    {"base of skull", 26, "neck", 2.35, {-1, 0, 0}, {0, 2.35f, 0}},
    {"top of head", 27, "head", 5.08, {-1, 0, 0}, {0, 5.08f, 0}},
    {"middle of stored bow", 10, "bow anchor on back", 7.35, {-1, 0, 0}, {0, 5.1965f, 5.1965f}},
    {"bottom of stored bow", 29, "stored bow", 10.0, {0, 0, 1}, {7.07f, -7.07f, 0}},
    {"armor mid-back", 10, "armor anchor on back", 8.55, {-1, 0, 0}, {0, 7.695f, 3.7192f}},
    {"left shoulder armor", 31, "left armor", 6.38, {-0.707f, 0.707f, 0}, {4.5107f, 4.5107f, 0}},
    {"left shoulder armor tip", 32, "left armor shoulder", 5.55, {0, 1, 0}, {5.55f, 0, 0}},
    {"right shoulder armor",
     31,
     "right armor",
     5.26,
     {-0.707f, -0.707f, 0},
     {-3.7188f, 3.7188f, 0}},
    {"right shoulder armor tip", 34, "right armor shoulder", 5.39, {0, -1, 0}, {-5.39f, 0, 0}},
    {"top of stored staff", 0, "staff anchor on hip", 4.63, {0, -1, 0}, {-4.63f, 0, 0}},
    {"bottom of stored staff", 36, "stored staff", 8.0, {1, 0, 0}, {0, -8.0f, 0}},
};

} // namespace

// Each position builds on the parent's, finished on an earlier turn of the loop. With the root at
// the origin, "left knee" comes to (1.9314, -3.996, 0) + (0, -14.62, 0) = (1.9314, -18.616, 0).
bool BuildSpzSkeleton(CSkeleton& skeleton) {
    skeleton.ResetSkeleton();
    skeleton.CreateRoot(SPZ_JOINTS[0].name);
    // Row 0 has neither parent nor bone, so only its name is used, by CreateRoot above.
    for (int j = 1; j < SPZ_JOINT_COUNT; ++j) {
        const SpzJointRow& row = SPZ_JOINTS[j];
        // A reset skeleton hands out the lowest free slots, so joint j enters bone slot j - 1.
        if (skeleton.AddJoint(row.parent, row.bone, row.name) != j) {
            // Under any other number the parent indices of later rows would name the wrong joints,
            // so the part-built tree is dropped.
            skeleton.ResetSkeleton();
            return false;
        }
        CBone& bone = skeleton.Bone(j - 1);
        bone.m_length = row.length;
        bone.m_up = row.up;
        // The table gives offsets from the parent, the skeleton keeps absolute rest positions.
        skeleton.Joint(j).m_position = skeleton.Joint(row.parent).m_position + row.offset;
    }
    return true;
}
