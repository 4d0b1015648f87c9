/*
 * Decodes a PCX file into bitmap rows and, for one plane, a colour table. ReadInto drives the
 * steps: the header is parsed and its sizes are checked against the file length, a one-plane
 * palette is fetched from the end of the file, then the coded bytes are read and expanded into one
 * buffer of scan lines, which is rearranged into padded rows. The order matters, since the buffer
 * sizes rest on the checked header. A step that fails leaves its reason through Refuse, and
 * ReadInto stops there.
 */
#include "textures/CPcxFile.h"

#include <algorithm>

namespace {

constexpr int HEADER_BYTES = 128;
constexpr int PALETTE_BYTES = 3 * TEXTURE_COLOURS;
// The byte that stands just before the palette of a one-plane file.
constexpr std::uint8_t PALETTE_MARKER = 12;
// The longest run a single pair of bytes codes.
constexpr std::int64_t LONGEST_RUN = 63;
// Scan lines longer than this are no padding of any width the reader takes.
constexpr int MAX_BYTES_PER_LINE = 2 * TEXTURE_MAX_SIDE;

// Rows of blue, green, red pixels taken from each decoded line's red, green and blue planes.
void BuildRgbRows(const std::vector<std::uint8_t>& decoded, int width, int height,
                  std::size_t bytesPerLine, std::vector<std::uint8_t>& rows,
                  std::size_t rowLength) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* red = decoded.data() + std::size_t(y) * 3 * bytesPerLine;
        const std::uint8_t* green = red + bytesPerLine;
        const std::uint8_t* blue = green + bytesPerLine;
        std::uint8_t* row = rows.data() + std::size_t(y) * rowLength;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = blue[x];
            row[3 * x + 1] = green[x];
            row[3 * x + 2] = red[x];
        }
    }
}

// The first width bytes of each decoded line.
void BuildIndexRows(const std::vector<std::uint8_t>& decoded, int width, int height,
                    std::size_t bytesPerLine, std::vector<std::uint8_t>& rows,
                    std::size_t rowLength) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = decoded.data() + std::size_t(y) * bytesPerLine;
        // Bytes past width are filler and stay behind; the row's own padding keeps the zeros it
        // was assigned.
        std::copy(line, line + width, rows.data() + std::size_t(y) * rowLength);
    }
}

// The palette's red, green, blue entries as blue, green, red, 0.
std::vector<std::uint8_t> ColourTable(const std::uint8_t* palette) {
    std::vector<std::uint8_t> table(4 * TEXTURE_COLOURS);
    for (int i = 0; i < TEXTURE_COLOURS; ++i) {
        table[4 * i] = palette[3 * i + 2];
        table[4 * i + 1] = palette[3 * i + 1];
        table[4 * i + 2] = palette[3 * i];
    }
    return table;
}

} // namespace

bool CPcxFile::ReadHeader(Header& header) {
    std::uint8_t bytes[HEADER_BYTES];
    if (!Seek(0) || Read(bytes, HEADER_BYTES) != HEADER_BYTES) {
        return Refuse("the file is shorter than a PCX header");
    }
    header.version = bytes[1];
    header.bitsPerPlane = bytes[3];
    // Both corners are inclusive, hence the + 1: 0 to 319 gives 320. The unsigned values become
    // int before the subtraction, so reversed corners give zero or less, which CheckLayout
    // refuses.
    header.width = std::uint16_t(GetInt16(bytes + 8)) - std::uint16_t(GetInt16(bytes + 4)) + 1;
    header.height = std::uint16_t(GetInt16(bytes + 10)) - std::uint16_t(GetInt16(bytes + 6)) + 1;
    header.planes = bytes[65];
    header.bytesPerLine = std::uint16_t(GetInt16(bytes + 66));
    return true;
}

bool CPcxFile::CheckLayout(const Header& header, std::int64_t dataBytes) {
    if (header.version < 5) {
        return Refuse("PCX version " + std::to_string(header.version) +
                      " is not read (5 or later)");
    }
    if (header.bitsPerPlane != 8 || (header.planes != 1 && header.planes != 3)) {
        return Refuse("only 8 bits per plane in 1 or 3 planes are read, not " +
                      std::to_string(header.bitsPerPlane) + " in " + std::to_string(header.planes));
    }
    if (header.width < 1 || header.width > TEXTURE_MAX_SIDE || header.height < 1 ||
        header.height > TEXTURE_MAX_SIDE) {
        return Refuse("the image size " + std::to_string(header.width) + " x " +
                      std::to_string(header.height) + " is outside 1 to " +
                      std::to_string(TEXTURE_MAX_SIDE));
    }
    // The row builders take width bytes from each plane's line; with shorter lines they would run
    // into the next one or past the buffer.
    if (header.bytesPerLine < header.width || header.bytesPerLine > MAX_BYTES_PER_LINE) {
        return Refuse("bytes per line (" + std::to_string(header.bytesPerLine) +
                      ") do not fit the width " + std::to_string(header.width));
    }
    const std::int64_t decoded =
        std::int64_t(header.bytesPerLine) * header.planes * std::int64_t(header.height);
    // Counting a full run for every data byte is a generous bound: 640 x 480 in one plane decodes
    // to 307200 bytes, so fewer than 4877 data bytes are refused before the buffer is allocated.
    if (decoded > LONGEST_RUN * dataBytes) {
        return Refuse("the file is too short for an image of its size");
    }
    return true;
}

bool CPcxFile::Decode(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& decoded) {
    std::size_t in = 0;
    std::size_t out = 0;
    while (out < decoded.size()) {
        if (in >= data.size()) {
            return Refuse("the image data ends early");
        }
        std::uint8_t value = data[in++];
        std::size_t count = 1;
        // Two set top bits mark a run and the low six bits count it: C5 07 gives 07 five times. A
        // plain value of C0 or more must therefore be coded as a run, FF as C1 FF. A count of 0
        // uses up its two bytes and writes nothing.
        if ((value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (in >= data.size()) {
                return Refuse("the image data ends early");
            }
            value = data[in++];
        }
        // out never passes the size, so this subtraction cannot wrap. The buffer is filled as one
        // stream, so a run may cross from one scan line into the next.
        if (count > decoded.size() - out) {
            return Refuse("a run passes the end of the image");
        }
        std::fill_n(decoded.begin() + std::ptrdiff_t(out), count, value);
        out += count;
    }
    return true;
}

bool CPcxFile::ReadPalette(std::int64_t dataBytes, std::vector<std::uint8_t>& palette) {
    palette.assign(PALETTE_BYTES + 1, 0);
    // The length is tested first, so that going back 769 bytes cannot land inside the header.
    if (dataBytes < std::int64_t(palette.size()) ||
        !Seek(-std::int64_t(palette.size()), SEEK_END) ||
        Read(palette.data(), palette.size()) != palette.size() || palette[0] != PALETTE_MARKER) {
        return Refuse("a one-plane PCX without its 256-colour palette at the end");
    }
    palette.erase(palette.begin());
    return true;
}

bool CPcxFile::ReadInto(BitmapDescription& image) {
    Header header;
    if (!ReadHeader(header)) {
        return false;
    }
    const std::int64_t dataBytes = GetLength() - HEADER_BYTES;
    if (!CheckLayout(header, dataBytes)) {
        return false;
    }
    const bool palette = header.planes == 1;
    std::vector<std::uint8_t> colours;
    if (palette && !ReadPalette(dataBytes, colours)) {
        return false;
    }
    const std::size_t bytesPerLine = std::size_t(header.bytesPerLine);
    std::vector<std::uint8_t> decoded(bytesPerLine * header.planes * std::size_t(header.height));
    // No coding of the image takes more than two bytes for each byte it gives.
    std::vector<std::uint8_t> data(
        std::size_t(std::min<std::int64_t>(dataBytes, 2 * std::int64_t(decoded.size()))));
    // ReadPalette leaves the file at its end, so the position is set afresh here.
    if (!Seek(HEADER_BYTES) || Read(data.data(), data.size()) != data.size()) {
        return Refuse("the file could not be read");
    }
    if (!Decode(data, decoded)) {
        return false;
    }
    image.width = header.width;
    image.height = header.height;
    image.bitCount = palette ? 8 : 24;
    // A width of 5 gives rows of 8 bytes with a palette, and of 16 bytes (15 padded) in 24-bit
    // colour.
    image.rowLength = PaddedRowLength(std::size_t(header.width) * (palette ? 1 : 3));
    image.rows.assign(image.rowLength * std::size_t(header.height), 0);
    if (palette) {
        BuildIndexRows(decoded, header.width, header.height, bytesPerLine, image.rows,
                       image.rowLength);
        image.colourTable = ColourTable(colours.data());
    } else {
        BuildRgbRows(decoded, header.width, header.height, bytesPerLine, image.rows,
                     image.rowLength);
    }
    image.flip = true;
    image.name = "PCX File Image";
    return true;
}
