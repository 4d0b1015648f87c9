/*
 * Turns the bytes of a bitmap into a C3dImage, or refuses them and returns false. ReadFile loads a
 * whole file into memory and passes it to Read, which parses the headers, checks the format and
 * locates the pixel rows. Reads of header fields go through CheckedBytes and come back empty when
 * bytes are missing, so a truncated file ends in a refusal. Both entry points clear the image
 * first, so an early return leaves no earlier picture behind. Rows reach SetFromDib bottom row
 * first, whichever way the file stores them.
 */
#include "kit/C3dBmpFile.h"

#include "platform/CStdioFile.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::uint32_t CORE_HEADER_BYTES = 12;
constexpr std::uint32_t COMPRESSION_NONE = 0;

// Little-endian fields at absolute offsets, each checked against the bytes present.
class CheckedBytes {
public:
    explicit CheckedBytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Size() const { return m_bytes.size(); }
    // Compares count with the space left after offset instead of adding the two, because a sum of
    // large values from the file could wrap round and pass. The first test keeps the subtraction
    // from going below zero.
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    std::optional<std::uint32_t> U16(std::size_t offset) const {
        if (!Has(offset, 2)) {
            return std::nullopt;
        }
        return std::uint32_t(m_bytes[offset]) | std::uint32_t(m_bytes[offset + 1]) << 8;
    }
    std::optional<std::uint32_t> U32(std::size_t offset) const {
        if (!Has(offset, 4)) {
            return std::nullopt;
        }
        return std::uint32_t(m_bytes[offset]) | std::uint32_t(m_bytes[offset + 1]) << 8 |
               std::uint32_t(m_bytes[offset + 2]) << 16 | std::uint32_t(m_bytes[offset + 3]) << 24;
    }
    // Does no check of its own, unlike U16 and U32: the caller must already know that the range
    // lies inside the bytes.
    std::span<const std::uint8_t> At(std::size_t offset, std::size_t count) const {
        return m_bytes.subspan(offset, count);
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows stored top row first
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = COMPRESSION_NONE;
    std::uint32_t coloursUsed = 0;
    // Size of one stored colour: 3 bytes after the 12-byte header, 4 after the longer ones.
    std::size_t paletteEntryBytes = 4;
};

bool KnownHeaderSize(std::uint32_t size) {
    // OS/2 1.x, Windows 3 (40), the two bit-field extensions (52, 56), OS/2 2.x (64), V4, V5.
    return size == CORE_HEADER_BYTES || size == 40 || size == 52 || size == 56 || size == 64 ||
           size == 108 || size == 124;
}

// Offsets count from the start of the info header, which follows the 14-byte file header. Empty
// when a field lies beyond the bytes.
std::optional<BmpHeader> ReadInfoHeader(const CheckedBytes& file, std::uint32_t headerSize) {
    const std::size_t at = FILE_HEADER_BYTES;
    BmpHeader header;
    if (headerSize == CORE_HEADER_BYTES) {
        // The short header holds unsigned 16-bit sizes, so its height cannot be negative, and it
        // has no compression or colour count; those keep their defaults.
        auto width = file.U16(at + 4), height = file.U16(at + 6);
        auto planes = file.U16(at + 8), bitCount = file.U16(at + 10);
        if (!width || !height || !planes || !bitCount) {
            return std::nullopt;
        }
        header.width = *width;
        header.height = *height;
        header.planes = *planes;
        header.bitCount = *bitCount;
        header.paletteEntryBytes = 3;
        return header;
    }
    auto width = file.U32(at + 4), height = file.U32(at + 8);
    auto planes = file.U16(at + 12), bitCount = file.U16(at + 14);
    auto compression = file.U32(at + 16), coloursUsed = file.U32(at + 32);
    if (!width || !height || !planes || !bitCount || !compression || !coloursUsed) {
        return std::nullopt;
    }
    // The cast to a signed 32-bit value must come before widening: 0xFFFFFFFE has to become -2, a
    // top-down image of two rows, not 4294967294.
    header.width = std::int32_t(*width);
    header.height = std::int32_t(*height);
    header.planes = *planes;
    header.bitCount = *bitCount;
    header.compression = *compression;
    header.coloursUsed = *coloursUsed;
    return header;
}

bool Supported(const BmpHeader& header) {
    // Negating in 64 bits is well defined even for the lowest 32-bit height, whose positive value
    // does not fit in 32 bits.
    std::int64_t rows = header.height < 0 ? -header.height : header.height;
    return header.planes == 1 && (header.bitCount == 8 || header.bitCount == 24) &&
           header.compression == COMPRESSION_NONE && header.width >= 1 &&
           header.width <= C3D_IMAGE_MAX_SIDE && rows >= 1 && rows <= C3D_IMAGE_MAX_SIDE &&
           header.coloursUsed <= 256;
}

// The colour table as blue, green, red, spare entries, however the file stores them. Only the
// entries that lie between the header and the pixels are taken; the rest stay black.
std::vector<std::uint8_t> ReadColourTable(const CheckedBytes& file, const BmpHeader& header,
                                          std::size_t tableStart, std::size_t pixelStart) {
    std::vector<std::uint8_t> table;
    if (header.bitCount != 8 || pixelStart < tableStart) {
        return table;
    }
    // A colour count of 0 means the full 256 entries. With 256 wanted but only 64 bytes before the
    // pixels, 4-byte entries leave room for 16, so 16 are taken.
    std::size_t wanted = header.coloursUsed == 0 ? 256 : header.coloursUsed;
    std::size_t room = (pixelStart - tableStart) / header.paletteEntryBytes;
    std::size_t count = std::min(wanted, room);
    // Entries are widened to 4 bytes here; the loop copies three of them and the fourth stays 0.
    table.resize(4 * count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = file.At(tableStart + i * header.paletteEntryBytes, 3);
        std::copy(entry.begin(), entry.end(), table.begin() + 4 * i);
    }
    return table;
}

} // namespace

namespace C3dBmpFile {

bool Read(std::span<const std::uint8_t> bytes, C3dImage& image) {
    image.Clear();
    CheckedBytes file(bytes);
    auto pixelOffset = file.U32(10);
    auto headerSize = file.U32(FILE_HEADER_BYTES);
    // bytes[0] and bytes[1] may be read only because the earlier tests in this chain have shown
    // that the 32-bit fields at 10 and 14 are present.
    if (!pixelOffset || !headerSize || bytes[0] != 'B' || bytes[1] != 'M' ||
        !KnownHeaderSize(*headerSize) || !file.Has(FILE_HEADER_BYTES, *headerSize)) {
        return false;
    }
    auto header = ReadInfoHeader(file, *headerSize);
    if (!header || !Supported(*header)) {
        return false;
    }
    std::size_t tableStart = FILE_HEADER_BYTES + *headerSize;
    std::size_t pixelStart = *pixelOffset;
    std::int64_t rows = header->height < 0 ? -header->height : header->height;
    // Rows are padded to a multiple of 4 bytes. At 24 bits a width of 3 gives (72 + 31) / 32 * 4 =
    // 12 bytes for 9 bytes of colour.
    std::uint64_t rowLength = (std::uint64_t(header->bitCount) * header->width + 31) / 32 * 4;
    // The pixels may not overlap the headers, and every padded row must be present.
    if (pixelStart < tableStart || !file.Has(pixelStart, rowLength * rows)) {
        return false;
    }
    std::vector<std::uint8_t> table = ReadColourTable(file, *header, tableStart, pixelStart);
    auto pixels = file.At(pixelStart, rowLength * rows);
    if (header->height > 0) {
        return image.SetFromDib(int(header->width), int(rows), int(header->bitCount), table, pixels,
                                rowLength);
    }
    // Top-down rows: hand them over last row first, as a bottom-up file holds them.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (std::int64_t y = 0; y < rows; ++y) {
        auto row = pixels.subspan(y * rowLength, rowLength);
        // With 3 rows, stored row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::copy(row.begin(), row.end(), flipped.begin() + (rows - 1 - y) * rowLength);
    }
    return image.SetFromDib(int(header->width), int(rows), int(header->bitCount), table, flipped,
                            rowLength);
}

bool ReadFile(const std::string& path, C3dImage& image) {
    image.Clear();
    CStdioFile file;
    if (!file.Open(path, CStdioFile::modeRead)) {
        return false;
    }
    std::int64_t length = file.GetLength();
    // The size is tested before the buffer is allocated, so a huge file costs no memory; an empty
    // one is refused here too.
    if (length <= 0 || length > MAX_FILE_BYTES) {
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    return Read(bytes, image);
}

} // namespace C3dBmpFile
