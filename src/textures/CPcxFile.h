#pragma once
// ZSoft PCX images: version 5 or later, 8 bits per plane, either one plane with the 256-colour
// palette at the end of the file or three planes (red, green, blue scan lines) of 24-bit colour,
// all run-length coded. The file is hostile: every size is bounded and checked against the bytes
// present before anything is allocated, and a run that would pass the end of the image refuses
// the file rather than being cut off.

#include "textures/CImageFile.h"

#include <cstdint>
#include <string>
#include <vector>

// ReadImage gives the rows top row first (so flip is set), named "PCX File Image".
class CPcxFile : public CImageFile {
private:
    struct Header {
        int version = 0;
        int bitsPerPlane = 0;
        int width = 0;
        int height = 0;
        int planes = 0;
        int bytesPerLine = 0;
    };

    bool ReadInto(BitmapDescription& image) override;
    bool ReadHeader(Header& header);
    bool CheckLayout(const Header& header, std::int64_t dataBytes);
    // The marker byte and the 768 bytes after it, at the end of the file; palette gets the 768.
    bool ReadPalette(std::int64_t dataBytes, std::vector<std::uint8_t>& palette);
    bool Decode(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& decoded);
};
