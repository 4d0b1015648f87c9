/*
 * Turns the decoded parts of a bitmap into a kit image, first reversing a copy of the rows when
 * they were given top row first.
 */
#include "textures/BitmapDescription.h"

#include <algorithm>

bool BitmapDescription::BuildImage(C3dImage& image) const {
    if (!flip) {
        return image.SetFromDib(width, height, bitCount, colourTable, rows, rowLength);
    }
    // FlipRows checks no bounds, so rows must hold height whole rows; dividing keeps the test free
    // of overflow.
    if (rowLength == 0 || rows.size() / rowLength < std::size_t(std::max(height, 0))) {
        image.Clear();
        return false;
    }
    std::vector<std::uint8_t> bottomUp(rows);
    FlipRows(bottomUp.data(), rowLength, height);
    return image.SetFromDib(width, height, bitCount, colourTable, bottomUp, rowLength);
}

void FlipRows(std::uint8_t* buffer, std::size_t rowLength, int rowCount) {
    for (int top = 0, bottom = rowCount - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(buffer + std::size_t(top) * rowLength,
                         buffer + std::size_t(top + 1) * rowLength,
                         buffer + std::size_t(bottom) * rowLength);
    }
}
