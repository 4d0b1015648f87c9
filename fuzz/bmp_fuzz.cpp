// fuzz-seeds: ../shared/testdata/bmp/*
//
// The kit's bitmap reader on bytes in memory, as the texture loading gives it a file's bytes. A
// read gives an image of a depth the reader keeps, whose rows hold its width, and an 8-bit image
// a palette of at most 256 entries; a refusal leaves the image empty.

#include "kit/C3dBmpFile.h"
#include "kit/C3dImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

void Fault(const char* what) {
    std::fprintf(stderr, "bmp: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    C3dImage image;
    if (!C3dBmpFile::Read(std::span<const std::uint8_t>(data, size), image)) {
        if (!image.IsEmpty()) {
            Fault("a refused file left pixels behind");
        }
        return 0;
    }
    if (image.Depth() != 8 && image.Depth() != 24) {
        Fault("an image of a depth the reader does not keep");
    }
    if (image.Width() < 1 || image.Height() < 1 ||
        image.BytesPerLine() < std::size_t(image.Width()) * std::size_t(image.Depth() / 8) ||
        image.Pixels().size() != image.BytesPerLine() * std::size_t(image.Height())) {
        Fault("rows that do not hold the image");
    }
    if (image.Depth() == 8 && (image.Palette().empty() || image.Palette().size() > 256)) {
        Fault("an 8-bit image without a palette of at most 256 entries");
    }
    return 0;
}
