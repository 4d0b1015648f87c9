#pragma once
// Truevision TGA images, uncompressed only: 8-bit colour-mapped with 24-bit map entries, and
// 24-bit true colour, rows bottom row first unless the descriptor's bit 5 puts the top row first.
// Written images are always 24-bit true colour, bottom row first. A colour map is read as its
// header gives it (its first entry and its length); colours it lacks are black. The file is
// hostile: sizes are bounded and checked against the bytes present before anything is allocated.

#include "kit/C3dImage.h"
#include "textures/CImageFile.h"

#include <cstdint>
#include <string>

// ReadImage names the image "TGA File Image".
class CTgaFile : public CImageFile {
public:
    // Writes image (8-bit ones as their palette colours) to the open file.
    bool WriteImage(const C3dImage& image);

private:
    struct Header {
        int idLength = 0;
        int colourMapType = 0;
        int imageType = 0;
        int firstEntry = 0;
        int mapLength = 0;
        int entryBits = 0;
        int width = 0;
        int height = 0;
        int pixelBits = 0;
        int descriptor = 0;
    };

    bool ReadInto(BitmapDescription& image) override;
    bool ReadHeader(Header& header);
    bool CheckLayout(const Header& header);
    bool ReadColourMap(const Header& header, BitmapDescription& image);
    bool ReadRows(std::size_t storedLength, BitmapDescription& image);
};
