#pragma once
// One joint's element of a joint-animation frame.

#include "kit/C3dVector.h"

struct JointTransform {
    // Offset of the joint from its parent joint, in the parent's rotated frame; for the root,
    // its position.
    C3dVector m_position;
    // Euler angles in degrees, combined in the order the animation's kind says.
    C3dVector m_rotation;
    // Carried with the element; posing does not use it.
    C3dVector m_scale{1.0f, 1.0f, 1.0f};
};
