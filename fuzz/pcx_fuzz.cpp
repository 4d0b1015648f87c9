// fuzz-seeds: ../shared/testdata/pcx/*
//
// PCX images (CPcxFile, through the CImageFile read) read from a file as the texture loading opens
// them. A read gives a description that holds its image and builds a kit image of the same size; a
// refusal leaves it empty and says why.

#include "FuzzFile.h"
#include "TextureChecks.h"

#include "textures/CPcxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CFuzzFile input(".pcx");
    CPcxFile file;
    TextureCheck(file.OpenBinaryRead(input.Write(data, size)), "pcx", "the input cannot be opened");
    BitmapDescription description;
    C3dImage image;
    if (CheckTextureRead("pcx", file.ReadImage(description), file.Error(), description, image)) {
        TextureCheck(image.Width() == description.width && image.Height() == description.height,
                     "pcx", "an image of another size than the file's");
    }
    return 0;
}
