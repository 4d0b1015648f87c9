// fuzz-seeds: ../shared/testdata/bvh/*
//
// BVH files (CBvhFile) through the three imports that read them, chosen by the input's length:
// every frame as an animation, one frame with the skeleton, or the bones as body parts. An import
// either succeeds with a sound result or is refused with a reason and leaves its target as it was.
// The flat Biovision (BVA) reader, which refuses every file, reads each input too.

#include "FuzzFile.h"
#include "JointFrameChecks.h"

#include "cli/CCliPrompter.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"
#include "skeleton/CBvaFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

void Fault(const char* what) {
    std::fprintf(stderr, "bvh: %s\n", what);
    std::abort();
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

// The flat Biovision reader takes the same text and must refuse every one of them, with its
// reason and no frames.
void RefuseAsBva(const std::string& path) {
    CBvaFile file;
    auto animation = std::make_unique<CAnimation>();
    if (file.OpenTextRead(path) && (file.ReadFrames(*animation, -1, -2) || file.Error().empty() ||
                                    animation->FrameCount() != 0)) {
        Fault("a flat Biovision read did not refuse with a reason");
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
    RefuseAsBva(path);
    switch (size % 3) {
    case 0:
        FuzzJointFrames("bvh", path, prompter, false);
        break;
    case 1:
        FuzzJointFrames("bvh", path, prompter, true);
        break;
    default:
        ImportBodyParts(path, prompter);
        break;
    }
    return 0;
}
