/*
 * Returns a joint slot to its free state and searches its eight child slots, where -1 marks an
 * empty one and gaps may lie between used ones.
 */
#include "skeleton/CJoint.h"

void CJoint::Reset() {
    m_name.clear();
    m_position = {};
    m_depth = -1;
    m_incomingBone = -1;
    for (auto& child : m_childBones) {
        child = -1;
    }
    m_attributes = 0;
    m_group = 0;
}

int CJoint::FirstEmptyChildSlot() const {
    // -1 is the empty mark, so looking it up finds the first gap.
    return SlotOfBone(-1);
}

int CJoint::UsedChildSlots() const {
    int used = 0;
    for (auto child : m_childBones) {
        used += child != -1 ? 1 : 0;
    }
    return used;
}

int CJoint::SlotOfBone(int bone) const {
    for (int s = 0; s < JOINT_MAX_CHILDREN; ++s) {
        if (m_childBones[s] == bone) {
            return s;
        }
    }
    return -1;
}
