// fuzz-seeds: tests/data/*.md2
//
// Quake 2 models (CMd2File): the first frames of the table as meshes, and every frame, the
// first sequence and the second as vertex animations that then pose a model.

#include "KeyFrameChecks.h"

#include "formats/CMd2File.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile input(".md2");
    return FuzzKeyFrameFile<CMd2File>(input, "md2", data, size);
}
