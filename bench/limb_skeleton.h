#pragma once
// The 64-joint skeleton the posing benchmarks bind the full-capacity model to (eight limbs of
// eight joints below a root, with a vertex group named after every joint) and its frames.

#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"
#include "skeleton/CSkeleton.h"

#include <cmath>
#include <string>

inline void BuildLimbs(CSkeleton& skeleton, CMesh& model) {
    skeleton.CreateRoot("root");
    model.CreateVertexGroup("root");
    for (int limb = 0; limb < 8; ++limb) {
        int parent = skeleton.Root();
        for (int k = 0; k < 8 && skeleton.UsedJoints() < SKELETON_MAX_JOINTS; ++k) {
            std::string name = "limb" + std::to_string(limb) + "_" + std::to_string(k);
            parent = skeleton.AddJoint(parent, name + "_b", name);
            model.CreateVertexGroup(name);
        }
    }
}

// Frames of joint transforms in which every joint turns, a little differently in each frame,
// each joint but the root standing 10 units out from its parent.
inline void FillTurningFrames(CAnimation& animation, int frames, int joints) {
    for (int f = 0; f < frames; ++f) {
        auto frame = animation.GetJointFrame(f);
        for (int j = 0; j < joints; ++j) {
            frame[j].m_position = j == 0 ? C3dVector() : C3dVector(10, 0, 0);
            frame[j].m_rotation = {std::sin(f * 0.2f + j) * 30, std::cos(f * 0.1f + j) * 20,
                                   f * 3.0f};
        }
    }
}
