// fuzz-seeds: tests/data/*.spz
//
// Pose files (CSpzFile), chosen by the input's length: every pose as an animation, one pose with
// the fixed skeleton, or a sequence read over a skeleton the caller gives. An import either
// succeeds with sound frames or is refused with a reason and leaves its target empty; a given
// skeleton is never changed.

#include "FuzzFile.h"
#include "JointFrameChecks.h"

#include "cli/CCliPrompter.h"
#include "formats/CSpzFile.h"
#include "skeleton/CAnimation.h"
#include "skeleton/SpzSkeleton.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

void ReadOverGivenSkeleton(const std::string& path) {
    auto animation = std::make_unique<CAnimation>();
    if (!BuildSpzSkeleton(animation->Skeleton())) {
        std::abort();
    }
    CSpzFile file;
    const bool read = file.OpenBinaryRead(path) && file.ReadFrames(*animation, true, 0, -2);
    const bool sound = read ? IsSoundJointAnimation(*animation)
                            : animation->FrameCount() == 0 && !file.Error().empty();
    if (!sound || animation->Skeleton().UsedJoints() != SPZ_JOINT_COUNT) {
        std::fprintf(stderr, "spz: %s\n",
                     read ? "frames over a given skeleton are not sound"
                          : "a refused read gave no reason, kept frames or lost the skeleton");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile file(".spz");
    const std::string& path = file.Write(data, size);
    std::ostringstream messages;
    CliAnswers answers;
    answers.frame = 1;
    CCliPrompter prompter(answers, messages);
    switch (size % 3) {
    case 0:
        FuzzJointFrames("spz", path, prompter, false);
        break;
    case 1:
        FuzzJointFrames("spz", path, prompter, true);
        break;
    default:
        ReadOverGivenSkeleton(path);
        break;
    }
    return 0;
}
