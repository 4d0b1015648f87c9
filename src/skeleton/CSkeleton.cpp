/*
 * Edits and queries the joint tree by rewriting slot indices in place. One link is stored in three
 * records, the parent's child slot, the bone's two joint ends and the child's incoming bone, so an
 * edit has to change them together. AddJoint, MakeRoot and CollapseBone share one order: check
 * what can fail, delete the markers, relink, then recompute the depths from the root. The depths
 * are more than a cache, since IsJoint and the level-order walk read them. SetParent and Renumber
 * overwrite records they still need and therefore work beside a temporary copy.
 */
#include "skeleton/CSkeleton.h"

#include <algorithm>

CSkeleton::CSkeleton() {
    for (int i = 0; i < SKELETON_MAX_JOINTS; ++i) {
        m_joints[i].m_index = static_cast<std::int16_t>(i);
        m_joints[i].m_pSkeleton = this;
    }
    for (int i = 0; i < SKELETON_MAX_BONES; ++i) {
        m_bones[i].m_index = static_cast<std::int16_t>(i);
        m_bones[i].m_pSkeleton = this;
    }
}

CSkeleton::~CSkeleton() {
    DestroyMarkers();
}

bool CSkeleton::IsJoint(int joint) const {
    return joint >= 0 && joint < SKELETON_MAX_JOINTS && m_joints[joint].IsUsed();
}

bool CSkeleton::IsBone(int bone) const {
    return bone >= 0 && bone < SKELETON_MAX_BONES && m_bones[bone].IsUsed();
}

void CSkeleton::ResetSkeleton() {
    DestroyMarkers();
    for (auto& joint : m_joints) {
        joint.Reset();
    }
    for (auto& bone : m_bones) {
        bone.Reset();
    }
    m_root = -1;
    m_maxDepth = 0;
}

int CSkeleton::CreateRoot(const std::string& name) {
    if (m_root != -1) {
        return m_root;
    }
    ResetSkeleton();
    // The reset has freed every slot, so this is joint 0. The depth is set by hand below because
    // no bone leads to a root.
    m_root = FirstFreeJoint();
    m_joints[m_root].m_name = CutName(name);
    m_joints[m_root].m_depth = 0;
    return m_root;
}

int CSkeleton::FirstFreeJoint() const {
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        if (!m_joints[j].IsUsed()) {
            return j;
        }
    }
    return -1;
}

int CSkeleton::FirstFreeBone() const {
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        if (!m_bones[b].IsUsed()) {
            return b;
        }
    }
    return -1;
}

int CSkeleton::ChildThroughSlot(int joint, int slot) const {
    int bone = m_joints[joint].m_childBones[slot];
    if (!IsBone(bone)) {
        return -1;
    }
    // The child may not carry its depth yet: ComputeDepths is what gives it one.
    int child = m_bones[bone].m_childJoint;
    return child >= 0 && child < SKELETON_MAX_JOINTS ? child : -1;
}

int CSkeleton::AddJoint(int parent, const std::string& boneName, const std::string& jointName) {
    if (!IsJoint(parent)) {
        return -1;
    }
    int b = FirstFreeBone();
    int j = FirstFreeJoint();
    int s = m_joints[parent].FirstEmptyChildSlot();
    if (b == -1 || j == -1 || s == -1) {
        return -1;
    }
    auto freeBoneName = FreeName(
        boneName, [this](const std::string& n) { return FindBone(n) != -1; }, m_random);
    auto freeJointName = FreeName(
        jointName, [this](const std::string& n) { return FindJoint(n) != -1; }, m_random);
    if (!freeBoneName || !freeJointName) {
        return -1;
    }
    // Every refusal lies above this line, so a failed call leaves both the records and the markers
    // as they were.
    DestroyMarkers();
    m_joints[parent].m_childBones[s] = static_cast<std::int16_t>(b);
    CBone& bone = m_bones[b];
    bone.Reset();
    bone.m_name = *freeBoneName;
    bone.m_parentJoint = static_cast<std::int16_t>(parent);
    bone.m_childJoint = static_cast<std::int16_t>(j);
    CJoint& joint = m_joints[j];
    joint.Reset();
    joint.m_name = *freeJointName;
    joint.m_position =
        m_joints[parent].m_position + C3dVector(static_cast<float>(bone.m_length), 0.0f, 0.0f);
    joint.m_incomingBone = static_cast<std::int16_t>(b);
    // The new joint is reached from the root, so this also gives it its depth.
    m_maxDepth = ComputeDepths(m_root, 0);
    return j;
}

int CSkeleton::ComputeDepths(int joint, int depth) {
    return ComputeDepthsBelow(joint, depth, 0);
}

// level counts the recursion so that a damaged hierarchy cannot recurse without end.
int CSkeleton::ComputeDepthsBelow(int joint, int depth, int level) {
    if (joint < 0 || joint >= SKELETON_MAX_JOINTS || level >= SKELETON_MAX_JOINTS) {
        return depth;
    }
    m_joints[joint].m_depth = static_cast<std::int16_t>(depth);
    int deepest = depth;
    for (int s = 0; s < JOINT_MAX_CHILDREN; ++s) {
        int child = ChildThroughSlot(joint, s);
        if (child != -1) {
            // A root at depth 0 with one branch of two bones and another of three gets 2 and 3
            // back and returns 3. Callers that start at the root store this result as the maximum
            // depth.
            deepest = std::max(deepest, ComputeDepthsBelow(child, depth + 1, level + 1));
        }
    }
    return deepest;
}

int CSkeleton::ParentOf(int joint) const {
    if (!IsJoint(joint) || joint == m_root) {
        return -1;
    }
    int bone = m_joints[joint].m_incomingBone;
    return IsBone(bone) ? m_bones[bone].m_parentJoint : -1;
}

void CSkeleton::MoveJoint(int joint, const C3dVector& delta) {
    if (IsJoint(joint)) {
        MoveSubtree(joint, delta, 0);
    }
}

void CSkeleton::MoveSubtree(int joint, const C3dVector& delta, int level) {
    if (level >= SKELETON_MAX_JOINTS) {
        return;
    }
    CJoint& moved = m_joints[joint];
    // The position changes before the recursion because each child measures its bone length
    // against this joint's new position.
    moved.m_position += delta;
    for (int s = 0; s < JOINT_MAX_CHILDREN; ++s) {
        int child = ChildThroughSlot(joint, s);
        if (child != -1) {
            MoveSubtree(child, delta, level + 1);
        }
    }
    int bone = moved.m_incomingBone;
    if (IsBone(bone) && IsJoint(m_bones[bone].m_parentJoint)) {
        // Inside the subtree both ends moved by the same delta, so those lengths come out as the
        // distances they already had. The bone above the first joint moved is the one whose
        // distance can really change.
        C3dVector offset = moved.m_position - m_joints[m_bones[bone].m_parentJoint].m_position;
        m_bones[bone].m_length = offset.Length();
    }
}

void CSkeleton::ConstrainMove(int joint, C3dVector& delta) const {
    if (!IsJoint(joint)) {
        return;
    }
    int bone = m_joints[joint].m_incomingBone;
    if (!IsBone(bone) || !m_bones[bone].m_rigid || !IsJoint(m_bones[bone].m_parentJoint)) {
        return;
    }
    const C3dVector& parent = m_joints[m_bones[bone].m_parentJoint].m_position;
    C3dVector target = m_joints[joint].m_position + delta;
    // With the parent at the origin, length 10, the joint at (10, 0, 0) and delta (0, 10, 0), the
    // target (10, 10, 0) is pulled back to about (7.07, 7.07, 0), so delta becomes about (-2.93,
    // 7.07, 0).
    C3dVector onSphere =
        parent + (target - parent).Normalized() * static_cast<float>(m_bones[bone].m_length);
    delta = onSphere - m_joints[joint].m_position;
}

int CSkeleton::MakeRoot(int a) {
    // Reaching the root from a through ParentOf proves that each joint on the path has a valid
    // incoming bone, which the loop below uses as an index without checking.
    if (!IsJoint(a) || !IsInSubtree(a, m_root)) {
        return -1;
    }
    int s = m_joints[a].FirstEmptyChildSlot();
    if (s == -1) {
        return -1;
    }
    DestroyMarkers();
    const int oldRoot = m_root;
    int b = a;
    int c = -1;
    // Walk up from a, turning each incoming bone round so that it leaves from the joint below;
    // the slot that held the bone in the joint above is reused for that joint's own reversed bone.
    for (int level = 0; b != oldRoot && level < SKELETON_MAX_JOINTS; ++level) {
        // For root R, bone x, joint P, bone y and joint a, the first pass puts y into a's empty
        // slot and makes it run from a to P. The second makes y the incoming bone of P, puts x
        // into the slot y left in P and makes x run from P to R. The old incoming bone must be
        // read before it is overwritten.
        int d = m_joints[b].m_incomingBone;
        m_joints[b].m_incomingBone = static_cast<std::int16_t>(c);
        int e = m_bones[d].m_parentJoint;
        m_joints[b].m_childBones[s] = static_cast<std::int16_t>(d);
        m_bones[d].m_parentJoint = static_cast<std::int16_t>(b);
        m_bones[d].m_childJoint = static_cast<std::int16_t>(e);
        s = m_joints[e].SlotOfBone(d);
        b = e;
        c = d;
    }
    m_joints[oldRoot].m_incomingBone = static_cast<std::int16_t>(c);
    // The old root has no bone above it to reuse the slot for, so the slot is emptied. When a
    // already is the root the loop does not run, and s is a slot that was empty anyway.
    if (s != -1) {
        m_joints[oldRoot].m_childBones[s] = -1;
    }
    m_root = a;
    m_maxDepth = ComputeDepths(a, 0);
    return a;
}

bool CSkeleton::IsInSubtree(int joint, int top) const {
    // The climb ends when ParentOf gives -1 above the root; the level bound ends it in a damaged
    // tree whose parents form a ring.
    for (int level = 0; joint != -1 && level <= SKELETON_MAX_JOINTS; ++level) {
        if (joint == top) {
            return true;
        }
        joint = ParentOf(joint);
    }
    return false;
}

int CSkeleton::SetParent(int j, int p) {
    if (!IsJoint(j) || !IsJoint(p) || j == p) {
        return -1;
    }
    // Every joint lies below the root, so this test would refuse each move of the root; re-rooting
    // at p makes that move possible instead.
    if (j != m_root && IsInSubtree(p, j)) {
        return -1;
    }
    // Re-rooting comes first and may use up p's last slot, so the tree is kept to be restored
    // when no slot is left afterwards.
    DestroyMarkers();
    CSkeleton saved;
    saved.CopyRecords(*this);
    if (j == m_root && MakeRoot(p) == -1) {
        // A refused MakeRoot has not touched the records, so there is nothing to restore here.
        return -1;
    }
    int o = ParentOf(j);
    int bone = m_joints[j].m_incomingBone;
    int oldSlot = o == -1 ? -1 : m_joints[o].SlotOfBone(bone);
    // The old slot is emptied before a slot of p is looked for, so a joint can be hung under the
    // parent it already has even when all 8 slots there are taken.
    if (oldSlot != -1) {
        m_joints[o].m_childBones[oldSlot] = -1;
    }
    int s = m_joints[p].FirstEmptyChildSlot();
    if (oldSlot == -1 || s == -1) {
        CopyRecords(saved);
        return -1;
    }
    // The bone still names the old parent during MoveJoint, which therefore measures a length to
    // the wrong joint. With o at (10, 0, 0), p at the origin and j at (10, 10, 0), j moves to (0,
    // 10, 0) and the length becomes about 14.14; the saved 10 is put back below.
    const double length = m_bones[bone].m_length;
    MoveJoint(j, m_joints[p].m_position - m_joints[o].m_position);
    m_joints[p].m_childBones[s] = static_cast<std::int16_t>(bone);
    m_bones[bone].m_parentJoint = static_cast<std::int16_t>(p);
    m_bones[bone].m_length = length;
    // The subtree's depths change, and so may the deepest depth of the whole tree.
    m_maxDepth = ComputeDepths(m_root, 0);
    return p;
}

int CSkeleton::CollapseBone(int b) {
    if (!IsBone(b)) {
        return -1;
    }
    const int p = m_bones[b].m_parentJoint;
    const int c = m_bones[b].m_childJoint;
    if (!IsJoint(p) || !IsJoint(c)) {
        return -1;
    }
    // The count includes b itself, which leaves P, hence 7 and not 8.
    if (m_joints[p].UsedChildSlots() + m_joints[c].UsedChildSlots() > JOINT_MAX_CHILDREN - 1) {
        return -1;
    }
    DestroyMarkers();
    // Bringing the child joint onto the parent carries its subtree along, so the bones that change
    // owner keep their direction and length.
    MoveJoint(c, m_joints[p].m_position - m_joints[c].m_position);
    m_joints[p].m_childBones[m_joints[p].SlotOfBone(b)] = -1;
    for (auto child : m_joints[c].m_childBones) {
        if (child != -1) {
            m_joints[p].m_childBones[m_joints[p].FirstEmptyChildSlot()] = child;
        }
    }
    // The slots were handed over above; the bones' own parent index has to follow before c is
    // freed, or they would start at an unused joint.
    for (auto& bone : m_bones) {
        if (bone.IsUsed() && bone.m_parentJoint == c) {
            bone.m_parentJoint = static_cast<std::int16_t>(p);
        }
    }
    m_bones[b].Reset();
    m_joints[c].Reset();
    m_maxDepth = ComputeDepths(m_root, 0);
    return p;
}

int CSkeleton::UsedJoints(JointList* list) const {
    int count = 0;
    // The whole list is filled first, so the entries after the last used joint read -1.
    if (list != nullptr) {
        list->fill(-1);
    }
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        if (m_joints[j].IsUsed()) {
            if (list != nullptr) {
                (*list)[count] = j;
            }
            ++count;
        }
    }
    return count;
}

int CSkeleton::FindJoint(const std::string& name) const {
    if (m_root == -1) {
        return -1;
    }
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        if (m_joints[j].IsUsed() && m_joints[j].m_name == name) {
            return j;
        }
    }
    return -1;
}

int CSkeleton::FindBone(const std::string& name) const {
    if (m_root == -1) {
        return -1;
    }
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        if (m_bones[b].m_childJoint != -1 && m_bones[b].m_name == name) {
            return b;
        }
    }
    return -1;
}

bool CSkeleton::RenameJoint(int joint, const std::string& name) {
    if (!IsJoint(joint)) {
        return false;
    }
    const std::string cut = CutName(name);
    // The search uses the cut name because that is the form stored; two long names that differ
    // only after the cut count as equal. Finding the joint itself is no conflict.
    int other = FindJoint(cut);
    if (other != -1 && other != joint) {
        return false;
    }
    m_joints[joint].m_name = cut;
    return true;
}

bool CSkeleton::ReorderJoints(const std::vector<std::string>& names) {
    // An equal count, together with the refusal of unknown and repeated names below, makes order a
    // complete permutation of the used joints, as Renumber requires.
    if (static_cast<int>(names.size()) != UsedJoints()) {
        return false;
    }
    std::vector<int> order;
    for (const auto& name : names) {
        int old = FindJoint(name);
        // Two joints of one name would both map to the lowest of them; such a list is refused.
        if (old == -1 || std::find(order.begin(), order.end(), old) != order.end()) {
            return false;
        }
        order.push_back(old);
    }
    Renumber(order);
    return true;
}

bool CSkeleton::RootFirst() {
    if (m_root == -1) {
        return false;
    }
    std::vector<int> order{m_root};
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        if (m_joints[j].IsUsed() && j != m_root) {
            order.push_back(j);
        }
    }
    Renumber(order);
    return true;
}

// order[i] is the old index of the joint that becomes joint i; order lists every used joint once.
void CSkeleton::Renumber(const std::vector<int>& order) {
    DestroyMarkers();
    CSkeleton copy;
    // Slots are overwritten in ascending order, so a joint's old record may be gone before its
    // turn comes; reading from the copy avoids that.
    copy.CopyRecords(*this);
    std::array<int, SKELETON_MAX_JOINTS> map;
    map.fill(-1);
    // The map is captured by reference and is complete only after the loop below. An index of -1
    // stays -1, which keeps free bones free.
    auto remap = [&map](int old) { return old >= 0 && old < SKELETON_MAX_JOINTS ? map[old] : -1; };
    for (size_t i = 0; i < order.size(); ++i) {
        const int old = order[i];
        map[old] = static_cast<int>(i);
        CJoint& joint = m_joints[i];
        joint = copy.m_joints[old];
        joint.m_index = static_cast<std::int16_t>(i);
        joint.m_pSkeleton = this;
        // Gaps between the child bones are closed here. The entries themselves need no mapping
        // because bones keep their indices.
        auto end = std::remove(std::begin(joint.m_childBones), std::end(joint.m_childBones), -1);
        std::fill(end, std::end(joint.m_childBones), -1);
    }
    for (size_t i = order.size(); i < SKELETON_MAX_JOINTS; ++i) {
        m_joints[i].Reset();
    }
    m_root = remap(copy.m_root);
    // Only the bones' joint ends hold joint numbers; for order {2, 0, 1}, a bone from joint 2 to
    // joint 0 becomes one from 0 to 1.
    for (auto& bone : m_bones) {
        bone.m_parentJoint = static_cast<std::int16_t>(remap(bone.m_parentJoint));
        bone.m_childJoint = static_cast<std::int16_t>(remap(bone.m_childJoint));
    }
}

void CSkeleton::CopySkeleton(const CSkeleton& other) {
    // Without this test the reset below would erase the very records to be copied.
    if (&other == this) {
        return;
    }
    ResetSkeleton();
    CopyRecords(other);
}

void CSkeleton::CopyRecords(const CSkeleton& other) {
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        // Assigning a record also copies its owner and marker pointers. Both are put back, since
        // otherwise two skeletons would hold, and both try to delete, the same marker.
        CBodyShape* marker = m_joints[j].m_pMarker;
        m_joints[j] = other.m_joints[j];
        m_joints[j].m_pSkeleton = this;
        m_joints[j].m_pMarker = marker;
    }
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        CBodyShape* marker = m_bones[b].m_pMarker;
        m_bones[b] = other.m_bones[b];
        m_bones[b].m_pSkeleton = this;
        m_bones[b].m_pMarker = marker;
    }
    m_root = other.m_root;
    m_maxDepth = other.m_maxDepth;
}

bool CSkeleton::NextByDepth(int& joint) const {
    if (joint == -1) {
        joint = m_root;
        return joint != -1;
    }
    if (!IsJoint(joint)) {
        joint = -1;
        return false;
    }
    const int depth = m_joints[joint].m_depth;
    for (int j = joint + 1; j < SKELETON_MAX_JOINTS; ++j) {
        if (m_joints[j].m_depth == depth) {
            joint = j;
            return true;
        }
    }
    // The search restarts at 0 because a deeper joint may have a lower index. Joints 0 to 3 with
    // depths 0, 1, 2, 1 are visited as 0, 1, 3, 2.
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        if (m_joints[j].m_depth == depth + 1) {
            joint = j;
            return true;
        }
    }
    // The walk ends on the value that starts it, so a further call would begin again at the root;
    // callers have to stop on false.
    joint = -1;
    return false;
}
