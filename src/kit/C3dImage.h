#pragma once
// A picture of 8-bit palette indices or 24-bit pixels, kept top row first. Each row is padded to
// BytesPerLine, (depth × width + 31) / 32 × 4 bytes; a 24-bit pixel is stored blue, green, red.
// An 8-bit image has a palette of 256 entries; a 24-bit one has none.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Larger sides are refused: no image of the program comes near, and the limit keeps every
// size computation far from overflow.
constexpr int C3D_IMAGE_MAX_SIDE = 16384;

struct C3dPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;

    constexpr bool operator==(const C3dPaletteEntry& o) const = default;
};

class C3dImage {
public:
    bool IsEmpty() const { return m_pixels.empty(); }
    // Frees the rows and the palette.
    void Clear();
    // A zeroed image (palette entries black for 8-bit). False, leaving the image empty, for a
    // depth other than 8 or 24 or a side outside 1 .. C3D_IMAGE_MAX_SIDE.
    bool Create(int width, int height, int depth);
    // Builds the image from the parts of a Windows device-independent bitmap: rows last row
    // first, each rowLength bytes (at least the row's pixel bytes) and rows holding height of
    // them; for 8-bit a colour table of up to 256 entries of blue, green, red and a spare byte
    // (missing entries are black). False, leaving the image empty, when a size does not fit.
    bool SetFromDib(int width, int height, int depth, std::span<const std::uint8_t> colourTable,
                    std::span<const std::uint8_t> rows, std::size_t rowLength);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Depth() const { return m_depth; }
    bool IsRgb() const { return m_depth > 8; }
    std::size_t BytesPerLine() const { return m_bytesPerLine; }
    // Row y counted from the top; y must be below Height().
    std::uint8_t* Row(int y) { return m_pixels.data() + std::size_t(y) * m_bytesPerLine; }
    const std::uint8_t* Row(int y) const {
        return m_pixels.data() + std::size_t(y) * m_bytesPerLine;
    }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    std::vector<C3dPaletteEntry>& Palette() { return m_palette; }
    const std::vector<C3dPaletteEntry>& Palette() const { return m_palette; }
    // The colour of the pixel at (x, y) from the top as 0xRRGGBB; both must be in range.
    std::uint32_t PixelColor(int x, int y) const;

    // Colour masks kept with the image for those who describe it to others.
    void SetColorMasks(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                       std::uint32_t alpha);
    std::uint32_t RedMask() const { return m_redMask; }
    std::uint32_t GreenMask() const { return m_greenMask; }
    std::uint32_t BlueMask() const { return m_blueMask; }
    std::uint32_t AlphaMask() const { return m_alphaMask; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    std::size_t m_bytesPerLine = 0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<C3dPaletteEntry> m_palette;
    std::uint32_t m_redMask = 0;
    std::uint32_t m_greenMask = 0;
    std::uint32_t m_blueMask = 0;
    std::uint32_t m_alphaMask = 0;
};
