#pragma once
// An image as the texture loaders hand it over: the parts of a Windows device-independent bitmap
// (width, height, bit count 8 or 24, for 8-bit a colour table of 256 entries of blue, green, red
// and a spare byte) and the pixel rows, each rowLength bytes, last row first unless flip says
// they were given top row first.

#include "kit/C3dImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Sides read from image files lie in 1 .. TEXTURE_MAX_SIDE; larger claims are refused before
// anything is allocated.
constexpr int TEXTURE_MAX_SIDE = 4096;

// Entries of an 8-bit image's colour table, 4 bytes each.
constexpr int TEXTURE_COLOURS = 256;

struct BitmapDescription {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<std::uint8_t> colourTable;
    std::vector<std::uint8_t> rows;
    std::size_t rowLength = 0;
    bool flip = false;
    std::string name;

    bool IsEmpty() const { return rows.empty(); }
    void Clear() { *this = BitmapDescription(); }
    // The kit image of these parts; false, leaving the image empty, when they do not fit.
    bool BuildImage(C3dImage& image) const;
};

// Row length padded to a multiple of 4 bytes, as bitmap rows are stored.
constexpr std::size_t PaddedRowLength(std::size_t bytes) {
    return (bytes + 3) / 4 * 4;
}

// Reverses the order of rowCount rows of rowLength bytes in place.
void FlipRows(std::uint8_t* buffer, std::size_t rowLength, int rowCount);
