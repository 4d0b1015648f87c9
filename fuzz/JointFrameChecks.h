#pragma once
// What the readers of joint animations owe the program for any input, through the animation
// and skeleton imports: either frames for every used joint with finite values and a usable rate
// that pose without fault, or a refusal with a reason that leaves the target animation empty.

#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"
#include "skeleton/CAnimation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

inline bool JointFrameFinite(const C3dVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Frames for every used joint, finite values, a usable rate, and a pose of the last frame.
inline bool IsSoundJointAnimation(CAnimation& animation) {
    if (animation.FrameCount() < 1 ||
        animation.JointsPerFrame() != animation.Skeleton().UsedJoints() ||
        !(animation.FrameRate() > 0.0f && animation.FrameRate() <= ANIMATION_MAX_RATE)) {
        return false;
    }
    for (int f = 0; f < animation.FrameCount(); ++f) {
        for (const JointTransform& element : animation.GetJointFrame(f)) {
            if (!JointFrameFinite(element.m_position) || !JointFrameFinite(element.m_rotation)) {
                return false;
            }
        }
    }
    return animation.ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr,
                               animation.FrameCount() - 1, false);
}

// Imports path as an animation (or, with skeleton, as a skeleton with one pose) and aborts,
// naming format, when the result breaks the promise above.
inline void FuzzJointFrames(const char* format, const std::string& path, CPrompter& prompter,
                            bool skeleton) {
    auto animation = std::make_unique<CAnimation>();
    MeshIoFailure failure;
    const bool read = skeleton ? ImportSkeleton(*animation, path, prompter, failure).has_value()
                               : ImportAnimation(*animation, path, prompter, failure).has_value();
    if (read ? !failure.reason.empty() || !IsSoundJointAnimation(*animation)
             : failure.reason.empty() || animation->FrameCount() != 0 ||
                   !animation->Skeleton().IsEmpty()) {
        std::fprintf(stderr, "%s: %s\n", format,
                     read ? "the import succeeded with frames that are not sound"
                          : "the import was refused without a reason or changed the animation");
        std::abort();
    }
}
