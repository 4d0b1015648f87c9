// fuzz-seeds: tests/data/*.fm
//
// Heretic II models (CFmFile): the first frames of the table as meshes with their mesh nodes as
// vertex groups, and every frame, the first sequence and the second as vertex animations that
// then pose a model.

#include "KeyFrameChecks.h"

#include "formats/CFmFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile input(".fm");
    return FuzzKeyFrameFile<CFmFile>(input, "fm", data, size);
}
