#pragma once
// One bone slot of a skeleton: a used bone leaves from its parent joint, a free slot has -1 there.

#include "kit/C3dVector.h"

#include <cstdint>
#include <string>

constexpr double BONE_DEFAULT_LENGTH = 10.0;

class CBodyShape;
class CSkeleton;

class CBone {
public:
    bool m_rigid = true;                   // keeps its length when its child joint is dragged
    std::string m_name;                    // at most 31 characters, unique among used bones
    double m_length = BONE_DEFAULT_LENGTH; // distance between the parent and the child joint
    C3dVector m_up{0.0f, 1.0f, 0.0f};      // roll reference that orients the bone marker
    std::int16_t m_parentJoint = -1;       // -1 marks a free slot
    std::int16_t m_childJoint = -1;
    std::int16_t m_index = 0;
    CBodyShape* m_pMarker = nullptr; // shown marker, owned by the skeleton; not a record field
    CSkeleton* m_pSkeleton = nullptr;

    bool IsUsed() const { return m_parentJoint != -1; }
    // Back to the values of a free slot; the index, the owner and the marker stay.
    void Reset();
};
