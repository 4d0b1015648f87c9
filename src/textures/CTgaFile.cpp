/*
 * Reads uncompressed TGA files into bitmap parts and writes kit images as true-colour TGA files.
 * Reading follows the stored order: header, identification field, colour map, pixels. CheckLayout
 * settles from the header and the file length that all of these fit, so that the later steps can
 * size their buffers by the header. ReadColourMap and ReadRows read from the current position, so
 * each relies on the step before it to leave the file at the right byte. Writing builds the header
 * and all rows in memory before the first write.
 */
#include "textures/CTgaFile.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int HEADER_BYTES = 18;
constexpr int TYPE_COLOUR_MAPPED = 1;
constexpr int TYPE_TRUE_COLOUR = 2;
// Descriptor bit: the rows are stored top row first.
constexpr int TOP_ROW_FIRST = 0x20;

// Bytes of the colour map the header announces.
std::int64_t MapBytes(int mapLength, int entryBits) {
    // Entry bits round up to whole bytes: a 15-bit entry takes 2, so 256 of them take 512.
    return std::int64_t(mapLength) * ((entryBits + 7) / 8);
}

} // namespace

bool CTgaFile::ReadHeader(Header& header) {
    std::uint8_t bytes[HEADER_BYTES];
    if (!Seek(0) || Read(bytes, HEADER_BYTES) != HEADER_BYTES) {
        return Refuse("the file is shorter than a TGA header");
    }
    header.idLength = bytes[0];
    header.colourMapType = bytes[1];
    header.imageType = bytes[2];
    header.firstEntry = std::uint16_t(GetInt16(bytes + 3));
    header.mapLength = std::uint16_t(GetInt16(bytes + 5));
    header.entryBits = bytes[7];
    header.width = std::uint16_t(GetInt16(bytes + 12));
    header.height = std::uint16_t(GetInt16(bytes + 14));
    header.pixelBits = bytes[16];
    header.descriptor = bytes[17];
    return true;
}

bool CTgaFile::CheckLayout(const Header& header) {
    if (header.imageType == TYPE_COLOUR_MAPPED) {
        if (header.colourMapType == 0 || header.pixelBits != 8 || header.entryBits != 24) {
            return Refuse("a colour-mapped TGA is read only with 8-bit pixels and a colour map "
                          "of 24-bit entries");
        }
    } else if (header.imageType == TYPE_TRUE_COLOUR) {
        if (header.pixelBits != 24) {
            return Refuse("a true-colour TGA is read only with 24-bit pixels, not " +
                          std::to_string(header.pixelBits));
        }
    } else {
        return Refuse("TGA image type " + std::to_string(header.imageType) +
                      " is not read (only uncompressed types 1 and 2)");
    }
    if (header.width < 1 || header.width > TEXTURE_MAX_SIDE || header.height < 1 ||
        header.height > TEXTURE_MAX_SIDE) {
        return Refuse("the image size " + std::to_string(header.width) + " x " +
                      std::to_string(header.height) + " is outside 1 to " +
                      std::to_string(TEXTURE_MAX_SIDE));
    }
    // A true-colour file may carry a map too; its bytes count here because ReadInto skips over
    // them to reach the pixels.
    const std::int64_t map =
        header.colourMapType != 0 ? MapBytes(header.mapLength, header.entryBits) : 0;
    const std::int64_t pixels =
        std::int64_t(header.width) * (header.pixelBits / 8) * std::int64_t(header.height);
    if (HEADER_BYTES + header.idLength + map + pixels > GetLength()) {
        return Refuse("the file is shorter than its header announces");
    }
    return true;
}

// Map entry i gives colour firstEntry + i; the pixels index colours directly.
bool CTgaFile::ReadColourMap(const Header& header, BitmapDescription& image) {
    // The whole map is read, even entries past colour 255 that the loop below drops, so that the
    // file is left at the first pixel.
    std::vector<std::uint8_t> map(std::size_t(header.mapLength) * 3);
    if (Read(map.data(), map.size()) != map.size()) {
        return Refuse("the colour map ends early");
    }
    image.colourTable.assign(4 * TEXTURE_COLOURS, 0);
    for (int i = 0; i < header.mapLength && header.firstEntry + i < TEXTURE_COLOURS; ++i) {
        // Entries are stored as blue, green, red already and need no swap. With firstEntry 16, map
        // entry 0 goes to bytes 64 to 66, and byte 67 stays 0.
        std::copy_n(map.begin() + 3 * i, 3,
                    image.colourTable.begin() + 4 * (header.firstEntry + i));
    }
    return true;
}

bool CTgaFile::ReadRows(std::size_t storedLength, BitmapDescription& image) {
    image.rowLength = PaddedRowLength(storedLength);
    image.rows.assign(image.rowLength * std::size_t(image.height), 0);
    // Rows that need no padding lie in the file just as in memory, so one read takes them all.
    // Otherwise each row is read to its own start: 5 pixels of 24 bits are 15 stored bytes in a
    // row of 16, whose last byte stays 0.
    if (image.rowLength == storedLength) {
        if (Read(image.rows.data(), image.rows.size()) != image.rows.size()) {
            return Refuse("the pixels end early");
        }
        return true;
    }
    for (int y = 0; y < image.height; ++y) {
        if (Read(image.rows.data() + std::size_t(y) * image.rowLength, storedLength) !=
            storedLength) {
            return Refuse("the pixels end early");
        }
    }
    return true;
}

bool CTgaFile::ReadInto(BitmapDescription& image) {
    Header header;
    if (!ReadHeader(header) || !CheckLayout(header)) {
        return false;
    }
    if (!Seek(HEADER_BYTES + header.idLength)) {
        return Refuse("the file could not be read");
    }
    const bool palette = header.imageType == TYPE_COLOUR_MAPPED;
    if (palette) {
        if (!ReadColourMap(header, image)) {
            return false;
        }
    } else if (header.colourMapType != 0 &&
               !Seek(MapBytes(header.mapLength, header.entryBits), SEEK_CUR)) {
        return Refuse("the file could not be read");
    }
    // ReadRows takes the height from image, so it must be set before that call.
    image.width = header.width;
    image.height = header.height;
    image.bitCount = palette ? 8 : 24;
    if (!ReadRows(std::size_t(header.width) * (palette ? 1 : 3), image)) {
        return false;
    }
    // The rows stay in file order; the flag leaves the reversing to BuildImage.
    image.flip = (header.descriptor & TOP_ROW_FIRST) != 0;
    image.name = "TGA File Image";
    return true;
}

bool CTgaFile::WriteImage(const C3dImage& image) {
    if (image.IsEmpty() || (image.Depth() != 8 && image.Depth() != 24)) {
        return Refuse("only 8-bit and 24-bit images are written");
    }
    // The bytes left at zero announce no identification field, no colour map and, in the
    // descriptor, bottom row first.
    std::uint8_t header[HEADER_BYTES] = {};
    header[2] = TYPE_TRUE_COLOUR;
    PutUInt16(header + 12, unsigned(image.Width()));
    PutUInt16(header + 14, unsigned(image.Height()));
    header[16] = 24;
    // Bottom row first, each pixel blue, green, red, no fill bytes.
    const std::size_t rowLength = std::size_t(image.Width()) * 3;
    std::vector<std::uint8_t> rows(rowLength * std::size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        // With a height of 4, y = 0 fills stored row 3 and y = 3 fills stored row 0.
        std::uint8_t* row = rows.data() + std::size_t(image.Height() - 1 - y) * rowLength;
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t colour = image.PixelColor(x, y);
            row[3 * x] = std::uint8_t(colour);
            row[3 * x + 1] = std::uint8_t(colour >> 8);
            row[3 * x + 2] = std::uint8_t(colour >> 16);
        }
    }
    if (!Write(header, sizeof header) || !Write(rows.data(), rows.size())) {
        return Refuse("the file could not be written");
    }
    return true;
}
