#pragma once
// Small PCX, TGA and bitmap files built by the tests, and reading a file through its codec into a
// kit image.

#include "kit/C3dImage.h"
#include "textures/BitmapDescription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace texture_fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void PutWord(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

inline std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A PCX header of the given layout (xmin and ymin 0).
inline Bytes PcxHeader(int width, int height, int planes, int bytesPerLine, int version = 5,
                       int bitsPerPlane = 8) {
    Bytes header(128, 0);
    header[0] = 10;
    header[1] = std::uint8_t(version);
    header[2] = 1;
    header[3] = std::uint8_t(bitsPerPlane);
    PutWord(header, 8, unsigned(width - 1));
    PutWord(header, 10, unsigned(height - 1));
    header[65] = std::uint8_t(planes);
    PutWord(header, 66, unsigned(bytesPerLine));
    return header;
}

// Run-length codes the bytes, a run of one stored bare unless it has both top bits set.
inline Bytes PcxRuns(const Bytes& plain) {
    Bytes coded;
    for (std::size_t i = 0; i < plain.size();) {
        std::size_t run = 1;
        while (i + run < plain.size() && plain[i + run] == plain[i] && run < 63) {
            ++run;
        }
        if (run > 1 || (plain[i] & 0xC0) == 0xC0) {
            coded.push_back(std::uint8_t(0xC0 | run));
        }
        coded.push_back(plain[i]);
        i += run;
    }
    return coded;
}

// The marker and a palette whose entry i is (i, 255 - i, i / 2).
inline Bytes PcxPalette() {
    Bytes palette{12};
    for (int i = 0; i < 256; ++i) {
        palette.insert(palette.end(),
                       {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
    }
    return palette;
}

inline Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A TGA header; the colour map fields as given.
inline Bytes TgaHeader(int type, int width, int height, int pixelBits, int descriptor = 0,
                       int idLength = 0, int mapType = 0, int firstEntry = 0, int mapLength = 0,
                       int entryBits = 0) {
    Bytes header(18, 0);
    header[0] = std::uint8_t(idLength);
    header[1] = std::uint8_t(mapType);
    header[2] = std::uint8_t(type);
    PutWord(header, 3, unsigned(firstEntry));
    PutWord(header, 5, unsigned(mapLength));
    header[7] = std::uint8_t(entryBits);
    PutWord(header, 12, unsigned(width));
    PutWord(header, 14, unsigned(height));
    header[16] = std::uint8_t(pixelBits);
    header[17] = std::uint8_t(descriptor);
    return header;
}

// A width x height 24-bit TGA of one colour, stored bottom-up as blue, green, red.
inline Bytes Tga24(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Bytes bytes = TgaHeader(2, width, height, 24);
    for (int i = 0; i < width * height; ++i) {
        bytes.insert(bytes.end(), {blue, green, red});
    }
    return bytes;
}

// A width x height uncompressed 24-bit Windows bitmap of one colour, rows padded to 4 bytes.
inline Bytes Bmp24(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::size_t rowLength = (std::size_t(width) * 3 + 3) / 4 * 4;
    const std::size_t pixelStart = 14 + 40;
    Bytes bytes(pixelStart + rowLength * std::size_t(height), 0);
    auto put32 = [&bytes](std::size_t at, std::uint32_t value) {
        PutWord(bytes, at, value & 0xFFFF);
        PutWord(bytes, at + 2, value >> 16);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, std::uint32_t(bytes.size()));
    put32(10, std::uint32_t(pixelStart));
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    PutWord(bytes, 26, 1);
    PutWord(bytes, 28, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = pixelStart + std::size_t(y) * rowLength + std::size_t(x) * 3;
            bytes[at] = blue;
            bytes[at + 1] = green;
            bytes[at + 2] = red;
        }
    }
    return bytes;
}

struct Read {
    bool ok = false;
    std::string error;
    BitmapDescription description;
    C3dImage image;
};

// Opens path with the codec File, reads it and builds the kit image.
template <class File>
Read ReadWith(const std::string& path) {
    Read read;
    File file;
    if (!file.OpenBinaryRead(path)) {
        read.error = "cannot open " + path;
        return read;
    }
    read.ok = file.ReadImage(read.description);
    read.error = file.Error();
    if (read.ok && !read.description.BuildImage(read.image)) {
        read.ok = false;
        read.error = "the description does not build an image";
    }
    return read;
}

// Every pixel's colour (0xRRGGBB), rows from the top.
inline std::vector<std::uint32_t> Colours(const C3dImage& image) {
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            colours.push_back(image.PixelColor(x, y));
        }
    }
    return colours;
}

} // namespace texture_fixtures
