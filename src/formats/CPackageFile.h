#pragma once
// Unreal (".u"), Rune (".ums") and texture (".utx") packages: a header, a name table, an export
// table and an import table, then each object's data at its serial offset. The program reads
// three classes of object from them: SkelModel (meshes, a joint hierarchy and animation
// sequences with events), Texture and Palette. Packages are only read, little-endian.
//
// Objects are addressed by 1-based export numbers (the raw positive object reference). The
// tables are read once, on first use; the file position is kept across that read.
//
// The file is hostile until checked: every count is checked against its limit and against the
// bytes left before anything is read or allocated, and every name index against the name
// table. A read that fails leaves its target empty and says why in Error().

#include "formats/CScmFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CAnimation;
struct BitmapDescription;
class CKvrTexture;
class CMesh;
class CPrompter;
class CSkeleton;

// What FindExport looks for.
enum PackageClass {
    PACKAGE_ANY = 0,
    PACKAGE_TEXTURE = 1,
    PACKAGE_PALETTE = 2,
    PACKAGE_SKELMODEL = 3
};

// The section starts SeekModelSection finds in a SkelModel's data.
enum PackageModelSection {
    MODEL_FILE_START = 0,
    MODEL_DATA = 1,
    MODEL_MESHES = 2,    // after the header: the meshes' compact count
    MODEL_JOINTS = 3,    // after the meshes: the joints' compact count
    MODEL_SEQUENCES = 4, // after the joints: the sequences' compact count
};

struct PackageHeader {
    std::uint32_t tag = 0;
    std::uint32_t version = 0;
    std::uint32_t flags = 0;
    std::uint32_t nameCount = 0;
    std::uint32_t nameOffset = 0;
    std::uint32_t exportCount = 0;
    std::uint32_t exportOffset = 0;
    std::uint32_t importCount = 0;
    std::uint32_t importOffset = 0;
};

// An object reference split up: kind 0 none, -1 an import, +1 an export; number counted from 0.
struct PackageReference {
    int kind = 0;
    int number = 0;
};

struct PackageExport {
    PackageReference objectClass;
    PackageReference super;
    std::uint32_t package = 0;
    int name = 0; // index into the name table
    std::uint32_t flags = 0;
    std::int64_t size = 0;
    std::int64_t offset = 0;
};

struct PackageImport {
    int classPackage = 0;
    int className = 0;
    std::uint32_t package = 0;
    int objectName = 0;
};

// The header of a SkelModel's data: the counts that matter.
struct SkelModelHeader {
    std::uint32_t meshes = 0;
    std::uint32_t joints = 0;
    std::uint32_t sequences = 0;
};

// A sequence header: name, frame count, events (time and name) and rate, and the size of the
// frame data that follows it.
struct PackageSequence {
    std::string name;
    std::int32_t frames = 0;
    std::vector<std::pair<float, std::string>> events;
    float rate = 0.0f;
    std::int64_t dataSize = 0;
};

class CPackageFile : public CScmFile {
public:
    static constexpr std::uint32_t TAG = 0x9E2A83C1u;

    // The reader of signed compact indices, 1 to 5 bytes (up to 35 bits of magnitude); used says
    // how many bytes it took. A read past the end sets HitEnd.
    std::int64_t ReadCompactIndex(int& used);
    std::int64_t ReadCompactIndex();
    // The byte count of the compact index at the position, which stays where it is.
    int PeekCompactIndexLength();

    // Reads the header and the three tables once, keeping the file position. False (with the
    // reason) for a wrong tag, tables that do not fit the file (a package of another engine
    // generation), a name index outside the name table, or a file that ends early.
    bool LoadPackageTables();
    const PackageHeader& Header() const { return m_header; }
    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<PackageExport>& Exports() const { return m_exports; }
    const std::vector<PackageImport>& Imports() const { return m_imports; }
    // The name of export (1-based); "" outside the table.
    std::string ExportName(int exportNumber) const;
    // Whether export (1-based) is of class kind (PACKAGE_TEXTURE, ...).
    bool IsExportOf(int exportNumber, int kind) const;

    // The 1-based export of that exact name and class (PACKAGE_ANY for any), first in table
    // order; 0 when none.
    int FindExport(const std::string& name, int kind);
    // Moves to the serial data of export (1-based); false for 0 or beyond the export count.
    bool SeekExport(int exportNumber);
    // The index of the name "None", which ends property lists and stands for no texture; -1
    // when the package has no such name.
    int NoneName() const { return m_noneName; }

    bool ListSkelModels(int& count, std::vector<std::string>& names);
    // The exports of class Texture.
    bool ListPackageTextures(int& count, std::vector<std::string>& names);

    // Textures and their palettes (CPackageTexture.cpp).
    //
    // Walks the property list at the position up to its "None", leaving the position after it.
    // palette receives the raw object reference a property "Palette" holds (0 when none does).
    // False, with the reason, for a list that names a name outside the table, gives a value that
    // passes the end of the file, or ends early.
    bool ScanProperties(std::int64_t& palette);
    // Export exportNumber (1-based) as an 8-bit image of its pixels with the colours of the
    // Palette export its properties name, top row first, named after the export; the scene
    // texture is not created. A palette of more than 256 colours keeps the first 256. False,
    // the texture empty and the reason given, for no palette, one in another package or one
    // that is no Palette export, a side outside 1 .. 4096, fewer pixel bytes than the sides need,
    // or data of either object that runs past its size in the export table.
    bool ReadPackageTexture(CKvrTexture& texture, int exportNumber);

private:
    bool LoadHeader();
    bool LoadNames();
    bool LoadExports();
    bool LoadImports();
    void DetectClasses();
    bool ReadNameIndex(int& index, const char* what);
    PackageReference ReadReference();

    // Textures and their palettes (CPackageTexture.cpp).
    bool SkipPropertyValue(int name, std::uint8_t info, std::int64_t& palette);
    bool ReadPropertySize(std::uint8_t info, std::uint32_t& size);
    bool SkipArrayIndex();
    bool ReadTexturePixels(int exportNumber, BitmapDescription& description, std::int64_t& palette);
    bool ReadPaletteColours(std::int64_t palette, std::vector<std::uint8_t>& colourTable);
    // Where the data of export (1-based, in the table) ends.
    std::int64_t ObjectEnd(int exportNumber) const;

    bool m_tablesLoaded = false;
    PackageHeader m_header;
    std::vector<std::string> m_names;
    std::vector<PackageExport> m_exports;
    std::vector<PackageImport> m_imports;
    // The name "None" and the imports (counted from 0) of the three classes; -1 when absent, so
    // that a package without, say, a Texture import has no export of that class.
    int m_noneName = -1;
    int m_paletteClass = -1;
    int m_textureClass = -1;
    int m_skelModelClass = -1;
};
