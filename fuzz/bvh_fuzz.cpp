// fuzz-seeds: ../shared/testdata/bvh/*
//
// BVH files (CBvhFile) through the three imports that read them, chosen by the input's length:
// every frame as an animation, one frame with the skeleton, or the bones as body parts. An import
// either succeeds with a sound result or is refused with a reason and leaves its target as it was.

#include "FuzzFile.h"

#include "cli/CCliPrompter.h"
#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

void Fault(const char* what) {
    std::fprintf(stderr, "bvh: %s\n", what);
    std::abort();
}

bool Finite(const C3dVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Frames for every used joint, finite values, a usable rate, and a pose of every frame.
bool IsSound(CAnimation& animation) {
    if (animation.FrameCount() < 1 ||
        animation.JointsPerFrame() != animation.Skeleton().UsedJoints() ||
        !(animation.FrameRate() > 0.0f && animation.FrameRate() <= ANIMATION_MAX_RATE)) {
        return false;
    }
    for (int f = 0; f < animation.FrameCount(); ++f) {
        for (const JointTransform& element : animation.GetJointFrame(f)) {
            if (!Finite(element.m_position) || !Finite(element.m_rotation)) {
                return false;
            }
        }
    }
    return animation.ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr,
                               animation.FrameCount() - 1, false);
}

void ImportFrames(const std::string& path, CPrompter& prompter, bool skeleton) {
    auto animation = std::make_unique<CAnimation>();
    MeshIoFailure failure;
    const bool read = skeleton ? ImportSkeleton(*animation, path, prompter, failure).has_value()
                               : ImportAnimation(*animation, path, prompter, failure).has_value();
    if (read ? !failure.reason.empty() || !IsSound(*animation)
             : failure.reason.empty() || animation->FrameCount() != 0 ||
                   !animation->Skeleton().IsEmpty()) {
        Fault(read ? "the import succeeded with frames that are not sound"
                   : "the import was refused without a reason or changed the animation");
    }
}

void ImportBodyParts(const std::string& path, CPrompter& prompter) {
    CMesh mesh;
    MeshIoFailure failure;
    const bool read = ImportMesh(mesh, path, prompter, failure).has_value();
    if (read ? mesh.VertexCount() == 0 || mesh.TriGroupCount() == 0
             : failure.reason.empty() || mesh.VertexCount() != 0) {
        Fault(read ? "the body parts import succeeded without solids"
                   : "the body parts import was refused without a reason or changed the mesh");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile file(".bvh");
    const std::string& path = file.Write(data, size);
    std::ostringstream messages;
    CliAnswers answers;
    answers.frame = 1;
    CCliPrompter prompter(answers, messages);
    switch (size % 3) {
    case 0:
        ImportFrames(path, prompter, false);
        break;
    case 1:
        ImportFrames(path, prompter, true);
        break;
    default:
        ImportBodyParts(path, prompter);
        break;
    }
    return 0;
}
