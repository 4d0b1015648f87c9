// CPackageFile: Texture objects and the Palette objects they name, and the property lists both
// begin with.
#include "formats/CPackageFile.h"

#include "textures/BitmapDescription.h"
#include "textures/CKvrTexture.h"

#include <algorithm>
#include <new>

namespace {

// The low four bits of a property's info byte give its type.
constexpr std::uint8_t PROPERTY_TYPE = 0x0F;
constexpr std::uint8_t BOOL_PROPERTY = 0x03;
constexpr std::uint8_t STRUCT_PROPERTY = 0x0A;
constexpr std::uint8_t PROPERTY_SIZE = 0x70;
// Set on a property of an array; on a boolean it is the value instead.
constexpr std::uint8_t PROPERTY_ARRAY = 0x80;

// A package older than this stores no uint32 between a texture's mipmap count and its pixels.
constexpr std::uint32_t MIPMAP_POSITION_VERSION = 63;
// Width and height follow the pixels of the first mipmap.
constexpr std::uint64_t TEXTURE_SIZE_BYTES = 8;
constexpr std::uint64_t PALETTE_ENTRY_BYTES = 4;

// Whether bytes more lie between the position and end, the end of the object being read. An
// object is read only from its own data: bytes past it belong to another object or the tables,
// and taken for this one's they would make a texture of whatever follows.
bool FitsObject(const CPackageFile& file, std::int64_t end, std::uint64_t bytes) {
    const std::int64_t position = file.GetPosition();
    return position <= end && bytes <= static_cast<std::uint64_t>(end - position);
}

} // namespace

std::int64_t CPackageFile::ObjectEnd(int exportNumber) const {
    const PackageExport& entry = m_exports[std::size_t(exportNumber - 1)];
    return entry.offset + entry.size;
}

bool CPackageFile::ReadPropertySize(std::uint8_t info, std::uint32_t& size) {
    switch (info & PROPERTY_SIZE) {
    case 0x00:
        size = 1;
        break;
    case 0x10:
        size = 2;
        break;
    case 0x20:
        size = 4;
        break;
    case 0x30:
        size = 12;
        break;
    case 0x40:
        size = 16;
        break;
    case 0x50:
        size = ReadByte();
        break;
    case 0x60:
        size = ReadUInt16();
        break;
    default:
        size = ReadUInt32();
        break;
    }
    return !HitEnd() || Fail("the file ends inside a property list");
}

// One byte below 128; with bit 7 a second byte, and with bit 6 as well two more, as the index
// grows. Bit 6 alone is part of a one-byte index from 64 to 127.
bool CPackageFile::SkipArrayIndex() {
    const std::uint8_t first = ReadByte();
    if ((first & 0x80) != 0) {
        ReadByte();
        if ((first & 0x40) != 0) {
            ReadUInt16();
        }
    }
    return !HitEnd() || Fail("the file ends inside a property list");
}

bool CPackageFile::SkipPropertyValue(int name, std::uint8_t info, std::int64_t& palette) {
    const std::uint8_t type = info & PROPERTY_TYPE;
    int structName = 0;
    if (type == STRUCT_PROPERTY && !ReadNameIndex(structName, "property list")) {
        return false;
    }
    std::uint32_t size = 0;
    if (!ReadPropertySize(info, size)) {
        return false;
    }
    if (type == BOOL_PROPERTY) {
        return true; // the value is the array bit of the info byte
    }
    if ((info & PROPERTY_ARRAY) != 0 && !SkipArrayIndex()) {
        return false;
    }
    if (!Need(size)) {
        return Fail("the file ends inside a property's value");
    }
    const std::int64_t end = GetPosition() + static_cast<std::int64_t>(size);
    if (m_names[std::size_t(name)] == "Palette") {
        int used = 0;
        palette = ReadCompactIndex(used);
        if (static_cast<std::uint32_t>(used) > size) {
            return Fail("a texture's palette reference is longer than its property");
        }
    }
    return Seek(end);
}

bool CPackageFile::ScanProperties(std::int64_t& palette) {
    palette = 0;
    if (!LoadPackageTables()) {
        return false;
    }
    // Each property takes at least two bytes and a read past the end fails, so the walk ends.
    for (;;) {
        int name = 0;
        if (!ReadNameIndex(name, "property list")) {
            return false;
        }
        if (name == m_noneName) {
            return true;
        }
        const std::uint8_t info = ReadByte();
        if (HitEnd()) {
            return Fail("the file ends inside a property list");
        }
        if (!SkipPropertyValue(name, info, palette)) {
            return false;
        }
    }
}

// The texture's first mipmap: the pixels are checked against the sides that follow them before
// any of them is taken, and only width × height of them are kept. Everything read lies in the
// texture's own data.
bool CPackageFile::ReadTexturePixels(int exportNumber, BitmapDescription& description,
                                     std::int64_t& palette) {
    if (!SeekExport(exportNumber) || !ScanProperties(palette)) {
        return false;
    }
    const std::string name = ExportName(exportNumber);
    const std::int64_t end = ObjectEnd(exportNumber);
    if (!FitsObject(*this, end, 0)) {
        return Fail("the properties of texture '" + name + "' run past its data");
    }
    if (palette == 0) {
        return Fail("texture '" + name + "' names no palette");
    }
    if (palette < 0) {
        return Fail("the palette of texture '" + name + "' lies in another package");
    }
    if (palette > static_cast<std::int64_t>(m_exports.size()) ||
        !IsExportOf(static_cast<int>(palette), PACKAGE_PALETTE)) {
        return Fail("the palette of texture '" + name + "' is not a Palette object");
    }
    ReadByte(); // the mipmap count: only the first mipmap is shown
    if (m_header.version >= MIPMAP_POSITION_VERSION) {
        ReadUInt32(); // where the next mipmap starts
    }
    const std::int64_t bytes = ReadCompactIndex();
    if (HitEnd() || bytes < 0 ||
        !FitsObject(*this, end, static_cast<std::uint64_t>(bytes) + TEXTURE_SIZE_BYTES)) {
        return Fail("texture '" + name + "' runs past its data");
    }
    const std::int64_t pixels = GetPosition();
    Seek(pixels + bytes);
    const std::uint32_t width = ReadUInt32();
    const std::uint32_t height = ReadUInt32();
    if (width < 1 || height < 1 || width > TEXTURE_MAX_SIDE || height > TEXTURE_MAX_SIDE) {
        return Fail("texture '" + name + "' has no size the program can hold");
    }
    const std::uint64_t area = std::uint64_t{width} * height;
    if (area > static_cast<std::uint64_t>(bytes)) {
        return Fail("texture '" + name + "' holds fewer pixels than its size needs");
    }
    description.rows.resize(area);
    Seek(pixels);
    if (Read(description.rows.data(), area) != area) {
        return Fail("the file ends inside texture '" + name + "'");
    }
    description.width = static_cast<int>(width);
    description.height = static_cast<int>(height);
    description.bitCount = 8;
    description.rowLength = width;
    description.flip = true; // the rows are stored top row first
    description.name = name;
    return true;
}

bool CPackageFile::ReadPaletteColours(std::int64_t palette,
                                      std::vector<std::uint8_t>& colourTable) {
    std::int64_t unused = 0;
    const int exportNumber = static_cast<int>(palette);
    if (!SeekExport(exportNumber) || !ScanProperties(unused)) {
        return false;
    }
    const std::int64_t colours = ReadCompactIndex();
    if (HitEnd() || colours < 0 ||
        !FitsObject(*this, ObjectEnd(exportNumber),
                    static_cast<std::uint64_t>(colours) * PALETTE_ENTRY_BYTES)) {
        return Fail("palette '" + ExportName(exportNumber) + "' runs past its data");
    }
    // Colours past the 256 an 8-bit image can index are left unread.
    colourTable.assign(std::size_t(4 * TEXTURE_COLOURS), 0);
    const int kept = static_cast<int>(std::min<std::int64_t>(colours, TEXTURE_COLOURS));
    for (int c = 0; c < kept; ++c) {
        const std::uint8_t red = ReadByte();
        const std::uint8_t green = ReadByte();
        const std::uint8_t blue = ReadByte();
        ReadByte(); // alpha, which an 8-bit image does not keep
        colourTable[std::size_t(4 * c)] = blue;
        colourTable[std::size_t(4 * c + 1)] = green;
        colourTable[std::size_t(4 * c + 2)] = red;
    }
    return true;
}

bool CPackageFile::ReadPackageTexture(CKvrTexture& texture, int exportNumber) {
    texture.Release();
    BitmapDescription description;
    std::int64_t palette = 0;
    bool read = false;
    try {
        read = LoadPackageTables() && ReadTexturePixels(exportNumber, description, palette) &&
               ReadPaletteColours(palette, description.colourTable);
    } catch (const std::bad_alloc&) {
        read = Fail("there is not enough memory for the texture");
    }
    if (!read) {
        return false;
    }
    if (!texture.SetImage(description)) {
        return Fail("there is not enough memory for the texture");
    }
    return true;
}
