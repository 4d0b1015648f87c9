#pragma once
// One joint slot of a skeleton: a used joint carries a depth of 0 or more, a free slot -1.

#include "kit/C3dVector.h"

#include <cstdint>
#include <string>

constexpr int JOINT_MAX_CHILDREN = 8;

class CBodyShape;
class CSkeleton;

class CJoint {
public:
    std::string m_name;               // at most 31 characters, unique among used joints
    C3dVector m_position;             // rest position in skeleton space (absolute)
    std::int16_t m_depth = -1;        // bones between the root and this joint; -1 marks a free slot
    std::int16_t m_incomingBone = -1; // bone whose child is this joint; -1 for the root
    std::int16_t m_childBones[JOINT_MAX_CHILDREN] = {-1, -1, -1, -1,
                                                     -1, -1, -1, -1}; // may have gaps
    std::int16_t m_index = 0;                                         // the slot's own index
    std::uint32_t m_attributes = 0;
    std::int32_t m_group = 0;
    CBodyShape* m_pMarker = nullptr; // shown marker, owned by the skeleton; not a record field
    CSkeleton* m_pSkeleton = nullptr;

    bool IsUsed() const { return m_depth != -1; }
    // Back to the values of a free slot; the index, the owner and the marker stay.
    void Reset();
    // Lowest child slot holding -1, or -1 when all 8 are taken.
    int FirstEmptyChildSlot() const;
    int UsedChildSlots() const;
    // Child slot holding bone, or -1.
    int SlotOfBone(int bone) const;
};
