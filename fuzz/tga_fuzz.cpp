// fuzz-seeds: ../shared/testdata/tga/*
//
// TGA images (CTgaFile, through the CImageFile read) read from a file as the texture loading opens
// them, and every image that reads written back and read again: a read gives a description that
// holds its image, a refusal leaves it empty and says why, and the written copy reads back with the
// same pixels.

#include "FuzzFile.h"
#include "TextureChecks.h"

#include "textures/CTgaFile.h"

namespace {

bool SamePixels(const C3dImage& a, const C3dImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.PixelColor(x, y) != b.PixelColor(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Writes image to the copy's path and reads it back.
void CheckWrittenCopy(const CFuzzFile& copy, const C3dImage& image) {
    const std::string& path = copy.Write(nullptr, 0);
    {
        CTgaFile out;
        TextureCheck(out.OpenBinaryWrite(path) && out.WriteImage(image), "tga",
                     "a read image could not be written");
    }
    CTgaFile in;
    TextureCheck(in.OpenBinaryRead(path), "tga", "the written copy cannot be opened");
    BitmapDescription description;
    C3dImage back;
    TextureCheck(CheckTextureRead("tga", in.ReadImage(description), in.Error(), description, back),
                 "tga", "the written copy is refused");
    TextureCheck(SamePixels(image, back), "tga", "the written copy has other pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile input(".tga");
    static const CFuzzFile copy("-copy.tga");
    CTgaFile file;
    TextureCheck(file.OpenBinaryRead(input.Write(data, size)), "tga", "the input cannot be opened");
    BitmapDescription description;
    C3dImage image;
    if (CheckTextureRead("tga", file.ReadImage(description), file.Error(), description, image)) {
        CheckWrittenCopy(copy, image);
    }
    return 0;
}
