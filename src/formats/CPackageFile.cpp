// CPackageFile: compact indices, the header and the name, export and import tables, and the
// look-ups over them.
#include "formats/CPackageFile.h"

#include <array>
#include <new>

namespace {

// Names are kept in a 64-character field: at most 63 characters of a longer name stay.
constexpr std::size_t NAME_FIELD = 64;
// A version below this stores names NUL-terminated, otherwise after a length byte.
constexpr std::uint32_t COUNTED_NAMES_VERSION = 64;
// The fewest bytes an entry of each table takes, to check a count against the file.
constexpr std::uint64_t MIN_NAME_BYTES = 1 + 4;
constexpr std::uint64_t MIN_EXPORT_BYTES = 1 + 1 + 4 + 1 + 4 + 1;
constexpr std::uint64_t MIN_IMPORT_BYTES = 1 + 1 + 4 + 1;
constexpr std::uint64_t HEADER_BYTES = 9 * 4;

std::string CutName(std::string name) {
    const std::size_t end = name.find('\0');
    if (end != std::string::npos) {
        name.resize(end);
    }
    if (name.size() >= NAME_FIELD) {
        name.resize(NAME_FIELD - 1);
    }
    return name;
}

} // namespace

std::int64_t CPackageFile::ReadCompactIndex(int& used) {
    const std::uint8_t first = ReadByte();
    used = 1;
    std::int64_t magnitude = first & 0x3F;
    bool more = (first & 0x40) != 0;
    for (int shift = 6; more && used < 5; shift += 7) {
        const std::uint8_t next = ReadByte();
        ++used;
        if (used == 5) {
            magnitude |= std::int64_t{next} << 27;
            break;
        }
        magnitude |= std::int64_t{next & 0x7F} << shift;
        more = (next & 0x80) != 0;
    }
    return (first & 0x80) != 0 ? -magnitude : magnitude;
}

std::int64_t CPackageFile::ReadCompactIndex() {
    int used = 0;
    return ReadCompactIndex(used);
}

int CPackageFile::PeekCompactIndexLength() {
    const std::int64_t position = GetPosition();
    const bool ended = HitEnd();
    int used = 0;
    ReadCompactIndex(used);
    Seek(position);
    if (ended) {
        // Seek forgets an end reached before; a peek must not.
        ReadByte();
        Seek(position);
    }
    return used;
}

PackageReference CPackageFile::ReadReference() {
    const std::int64_t raw = ReadCompactIndex();
    PackageReference reference;
    if (raw < 0) {
        reference = {-1, static_cast<int>(-raw - 1)};
    } else if (raw > 0) {
        reference = {1, static_cast<int>(raw - 1)};
    }
    return reference;
}

bool CPackageFile::ReadNameIndex(int& index, const char* what) {
    const std::int64_t raw = ReadCompactIndex();
    if (HitEnd()) {
        return Fail(std::string("the file ends inside its ") + what);
    }
    if (raw < 0 || raw >= static_cast<std::int64_t>(m_names.size())) {
        return Fail(std::string("a name index of its ") + what + " is outside the name table");
    }
    index = static_cast<int>(raw);
    return true;
}

bool CPackageFile::LoadHeader() {
    if (!IsOpen() || !Seek(0)) {
        return Fail("the file could not be read");
    }
    std::uint32_t* fields[] = {
        &m_header.tag,          &m_header.version,     &m_header.flags,
        &m_header.nameCount,    &m_header.nameOffset,  &m_header.exportCount,
        &m_header.exportOffset, &m_header.importCount, &m_header.importOffset};
    for (std::uint32_t* field : fields) {
        *field = ReadUInt32();
    }
    if (HitEnd() || m_header.tag != TAG) {
        return Fail("the file is not an Unreal or Rune package");
    }
    // A package of another engine generation stores other fields here: its counts and offsets
    // do not describe tables that fit the file.
    const std::uint64_t length = static_cast<std::uint64_t>(GetLength());
    const auto fits = [length](std::uint32_t offset, std::uint32_t count, std::uint64_t each) {
        return offset >= HEADER_BYTES && offset <= length &&
               std::uint64_t{count} * each <= length - offset;
    };
    if (!fits(m_header.nameOffset, m_header.nameCount, MIN_NAME_BYTES) ||
        !fits(m_header.exportOffset, m_header.exportCount, MIN_EXPORT_BYTES) ||
        !fits(m_header.importOffset, m_header.importCount, MIN_IMPORT_BYTES)) {
        return Fail("the package's tables do not fit the file (a package of another engine "
                    "generation?)");
    }
    return true;
}

bool CPackageFile::LoadNames() {
    Seek(m_header.nameOffset);
    m_names.reserve(m_header.nameCount);
    for (std::uint32_t n = 0; n < m_header.nameCount; ++n) {
        std::string name;
        if (m_header.version < COUNTED_NAMES_VERSION) {
            std::array<char, NAME_FIELD> field{};
            ReadCString(int(NAME_FIELD), field.data());
            name = field.data();
        } else {
            // Every byte of a name longer than the field is consumed; the kept part is cut.
            const std::uint8_t length = ReadByte();
            for (std::uint8_t c = 0; c < length && !HitEnd(); ++c) {
                name.push_back(static_cast<char>(ReadByte()));
            }
        }
        ReadUInt32(); // flags, used by nothing here
        if (HitEnd()) {
            return Fail("the file ends inside its name table");
        }
        m_names.push_back(CutName(std::move(name)));
    }
    return true;
}

bool CPackageFile::LoadExports() {
    Seek(m_header.exportOffset);
    m_exports.reserve(m_header.exportCount);
    for (std::uint32_t e = 0; e < m_header.exportCount; ++e) {
        PackageExport entry;
        entry.objectClass = ReadReference();
        entry.super = ReadReference();
        entry.package = ReadUInt32();
        if (!ReadNameIndex(entry.name, "export table")) {
            return false;
        }
        entry.flags = ReadUInt32();
        entry.size = ReadCompactIndex();
        entry.offset = entry.size != 0 ? ReadCompactIndex() : 0;
        if (HitEnd()) {
            return Fail("the file ends inside its export table");
        }
        if (entry.size < 0 || entry.offset < 0 || entry.offset > GetLength() ||
            entry.size > GetLength() - entry.offset) {
            return Fail("an object of the package lies outside the file");
        }
        m_exports.push_back(entry);
    }
    return true;
}

bool CPackageFile::LoadImports() {
    Seek(m_header.importOffset);
    m_imports.reserve(m_header.importCount);
    for (std::uint32_t i = 0; i < m_header.importCount; ++i) {
        PackageImport entry;
        if (!ReadNameIndex(entry.classPackage, "import table") ||
            !ReadNameIndex(entry.className, "import table")) {
            return false;
        }
        entry.package = ReadUInt32();
        if (!ReadNameIndex(entry.objectName, "import table")) {
            return false;
        }
        m_imports.push_back(entry);
    }
    return true;
}

void CPackageFile::DetectClasses() {
    const auto firstName = [this](const char* name) {
        for (std::size_t n = 0; n < m_names.size(); ++n) {
            if (m_names[n] == name) {
                return static_cast<int>(n);
            }
        }
        return -1;
    };
    const auto firstImport = [this](int name) {
        for (std::size_t i = 0; name >= 0 && i < m_imports.size(); ++i) {
            if (m_imports[i].objectName == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    m_noneName = firstName("None");
    m_paletteClass = firstImport(firstName("Palette"));
    m_textureClass = firstImport(firstName("Texture"));
    m_skelModelClass = firstImport(firstName("SkelModel"));
}

bool CPackageFile::LoadPackageTables() {
    if (m_tablesLoaded) {
        return true;
    }
    const std::int64_t position = IsOpen() ? GetPosition() : 0;
    m_names.clear();
    m_exports.clear();
    m_imports.clear();
    bool loaded = false;
    try {
        loaded = LoadHeader() && LoadNames() && LoadExports() && LoadImports();
    } catch (const std::bad_alloc&) {
        loaded = Fail("there is not enough memory for the package's tables");
    }
    if (!loaded) {
        m_names.clear();
        m_exports.clear();
        m_imports.clear();
    } else {
        DetectClasses();
    }
    m_tablesLoaded = loaded;
    Seek(position);
    return loaded;
}

std::string CPackageFile::ExportName(int exportNumber) const {
    if (exportNumber < 1 || exportNumber > static_cast<int>(m_exports.size())) {
        return "";
    }
    return m_names[std::size_t(m_exports[std::size_t(exportNumber - 1)].name)];
}

bool CPackageFile::IsExportOf(int exportNumber, int kind) const {
    if (exportNumber < 1 || exportNumber > static_cast<int>(m_exports.size())) {
        return false;
    }
    const PackageReference& objectClass = m_exports[std::size_t(exportNumber - 1)].objectClass;
    int classImport = -1;
    switch (kind) {
    case PACKAGE_TEXTURE:
        classImport = m_textureClass;
        break;
    case PACKAGE_PALETTE:
        classImport = m_paletteClass;
        break;
    case PACKAGE_SKELMODEL:
        classImport = m_skelModelClass;
        break;
    default:
        return true;
    }
    return classImport >= 0 && objectClass.kind < 0 && objectClass.number == classImport;
}

int CPackageFile::FindExport(const std::string& name, int kind) {
    if (!LoadPackageTables()) {
        return 0;
    }
    for (int e = 1; e <= static_cast<int>(m_exports.size()); ++e) {
        if (ExportName(e) == name && IsExportOf(e, kind)) {
            return e;
        }
    }
    return 0;
}

bool CPackageFile::SeekExport(int exportNumber) {
    if (!LoadPackageTables()) {
        return false;
    }
    if (exportNumber < 1 || exportNumber > static_cast<int>(m_exports.size())) {
        return Fail("the package has no object " + std::to_string(exportNumber));
    }
    return Seek(m_exports[std::size_t(exportNumber - 1)].offset);
}

namespace {

bool ListExportsOf(CPackageFile& file, int kind, int& count, std::vector<std::string>& names) {
    count = 0;
    names.clear();
    if (!file.LoadPackageTables()) {
        return false;
    }
    for (int e = 1; e <= static_cast<int>(file.Exports().size()); ++e) {
        if (file.IsExportOf(e, kind)) {
            names.push_back(file.ExportName(e));
        }
    }
    count = static_cast<int>(names.size());
    return true;
}

} // namespace

bool CPackageFile::ListSkelModels(int& count, std::vector<std::string>& names) {
    return ListExportsOf(*this, PACKAGE_SKELMODEL, count, names);
}

bool CPackageFile::ListPackageTextures(int& count, std::vector<std::string>& names) {
    return ListExportsOf(*this, PACKAGE_TEXTURE, count, names);
}
