#pragma once
// The 64-joint skeleton the posing benchmarks bind the full-capacity model to: eight limbs of
// eight joints below a root, with a vertex group named after every joint.

#include "mesh/CMesh.h"
#include "skeleton/CSkeleton.h"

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
