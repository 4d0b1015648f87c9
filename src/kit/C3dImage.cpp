/*
 * Holds a picture as padded rows plus, at 8 bits, a palette, and fills it from a
 * device-independent bitmap. SetFromDib goes through Create, which starts with Clear, so a refused
 * call drops the previous picture too. PixelColor reads either layout back as one packed value.
 */
#include "kit/C3dImage.h"

#include <algorithm>

void C3dImage::Clear() {
    m_width = m_height = m_depth = 0;
    m_bytesPerLine = 0;
    m_pixels = {};
    m_palette = {};
}

bool C3dImage::Create(int width, int height, int depth) {
    Clear();
    if ((depth != 8 && depth != 24) || width < 1 || height < 1 || width > C3D_IMAGE_MAX_SIDE ||
        height > C3D_IMAGE_MAX_SIDE) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_depth = depth;
    // Rounds the row's bits up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) /
    // 32 gives 3 units, so 12 bytes hold 9 bytes of pixels.
    m_bytesPerLine = (std::size_t(depth) * width + 31) / 32 * 4;
    m_pixels.assign(m_bytesPerLine * height, 0);
    if (depth == 8) {
        m_palette.assign(256, C3dPaletteEntry{});
    }
    return true;
}

bool C3dImage::SetFromDib(int width, int height, int depth,
                          std::span<const std::uint8_t> colourTable,
                          std::span<const std::uint8_t> rows, std::size_t rowLength) {
    if (!Create(width, height, depth)) {
        return false;
    }
    std::size_t pixelBytes = std::size_t(width) * (depth / 8);
    // Create has refused widths below 1, so pixelBytes is at least 1 and the first test keeps a
    // zero rowLength away from the division.
    if (rowLength < pixelBytes || rows.size() / rowLength < std::size_t(height)) {
        Clear();
        return false;
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = rows.data() + std::size_t(height - 1 - y) * rowLength;
        std::copy(source, source + pixelBytes, Row(y));
    }
    // A 24-bit image has an empty palette, so the count becomes 0 and its colour table is ignored.
    std::size_t entries = std::min<std::size_t>(colourTable.size() / 4, m_palette.size());
    for (std::size_t i = 0; i < entries; ++i) {
        m_palette[i] = {colourTable[4 * i + 2], colourTable[4 * i + 1], colourTable[4 * i], 0};
    }
    return true;
}

std::uint32_t C3dImage::PixelColor(int x, int y) const {
    const std::uint8_t* row = Row(y);
    if (m_depth == 8) {
        const C3dPaletteEntry& entry = m_palette[row[x]];
        return std::uint32_t(entry.red) << 16 | std::uint32_t(entry.green) << 8 | entry.blue;
    }
    const std::uint8_t* pixel = row + 3 * std::size_t(x);
    return std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[0];
}

void C3dImage::SetColorMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                             std::uint32_t alpha) {
    m_redMask = red;
    m_greenMask = green;
    m_blueMask = blue;
    m_alphaMask = alpha;
}
