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

#include <array>
#include <cstdint>
#include <functional>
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
    MODEL_END = 5,       // after the sequences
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

// A sequence header: name (cut to 31 characters), frame count, events (time and name) and
// rate, and the size of the frame data that follows it.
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
    // The question of GetDefaultObject when the package holds several SkelModels.
    static constexpr const char* MODEL_PROMPT = "Type or select name of model to load";
    // Error() after the user cancelled the model choice.
    static constexpr const char* NO_MODEL_CHOSEN = "no model was chosen";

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

    // Where GetDefaultObject asks which of several SkelModels to read; without one the first
    // is taken.
    void SetPrompter(CPrompter* prompter) { m_prompter = prompter; }
    // The SkelModel (1-based export): one taken directly, several chosen by name. False when
    // the package holds none, the choice is cancelled or names no SkelModel.
    bool GetDefaultObject(int& object) override;
    // The choice of frame or sequence within the default object (-1: GetDefaultObject, asked
    // through prompter), whose frames become the object table.
    bool ChooseImportOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                            int& sequence, int& object, bool& loadAll, bool framesMode) override;

    // The position where section k (PackageModelSection) of SkelModel model starts, reached by
    // skipping what comes before it; -1 for k out of range, no such SkelModel or a model that
    // cannot be read that far.
    std::int64_t SeekModelSection(int k, int model);
    // The object table becomes the frames of model's sequences, "<sequence>_001" on, each at
    // its packed transforms; empty when the model cannot be read in full.
    bool ScanSkelModel(int model);

    // The meshes of model, named "<model>_mesh001" on.
    bool ListPackageMeshes(int& count, std::vector<std::string>& names, int model);
    // Every event name of every sequence of model, each once, in order of first appearance.
    bool ListPackageEvents(std::vector<std::string>& names, int model);
    // The materials mesh meshIndex of model reads with.
    bool ListPackageMaterials(int& count, std::vector<std::string>& names, int model,
                              int meshIndex);

    // Mesh meshIndex of model (cleared first): 16 triangle groups "TriGroup0" .. "TriGroupF"
    // with the materials their textures name, triangles with their corners reversed, vertices
    // relative to their joints with the weight of the first joint, a vertex group per joint and
    // the collapse records. With poseFrame not -1 the vertices are posed by that frame of the
    // model's sequences (counted over all of them) and come out absolute. False, the mesh
    // empty, for no such mesh or frame, 8192 or more triangles or vertices, 64 or more joints,
    // a corner that names no vertex, a name outside the name table, or a file that ends early.
    bool ReadPackageMesh(CMesh& mesh, int model, int meshIndex, int poseFrame = -1);
    // The joints of model as a skeleton (reset first), as CScmFile::ReadSkeleton builds it: the
    // root first, every parent before its child. False, the skeleton empty, otherwise.
    bool ReadPackageSkeleton(CSkeleton& skeleton, int model);
    // The frames sequence and frame select (as CAnimation::SelectFrames over the frame names)
    // as a joint animation of kind 0, named and timed after sequence (the first one for -1),
    // with the model's skeleton unless skeletonGiven. False, the frames freed (and without
    // skeletonGiven the animation cleared), when the skeleton cannot be read, its joints are
    // not the model's, the choice selects nothing or a frame cannot be read.
    bool ReadPackageFrames(CAnimation& animation, bool skeletonGiven, int model, int sequence,
                           int frame);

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

protected:
    // The frames of the model last chosen (the first SkelModel before any choice).
    void ScanObjects() override;

private:
    // A joint record as the readers need it.
    struct PackageJoint {
        std::string name;
        std::int32_t parent = -1;
        std::array<std::int32_t, SCM_JOINT_CHILDREN> children{};
        std::int32_t group = 0;
        std::uint32_t attributes = 0;
    };

    // A mesh's collapse records: where they start, how many, their bytes.
    struct PackageLodBlock {
        std::int64_t start = 0;
        std::uint32_t count = 0;
        std::uint32_t bytes = 0;
    };
    // What a mesh read keeps besides the SCM tables: each group's texture name ("" for none)
    // and the collapse records.
    struct PackageMeshParts {
        std::vector<std::string> textures;
        PackageLodBlock lod;
    };

    bool ChooseModel(CPrompter* prompter, int& object);
    bool ReadModelHeader(int model, SkelModelHeader& header);
    bool SkipModelSection(int section, const SkelModelHeader& header);
    bool GoToModelSection(int k, int model, SkelModelHeader& header);
    bool ReadCount(std::int64_t& count, std::uint64_t bytesEach, const char* what);
    bool SkipMesh();
    bool SkipJoint();
    bool SkipSequence();
    bool ReadSequenceHeader(PackageSequence& sequence);
    bool ReadJointRecord(PackageJoint& joint);
    bool ReadJointRecords(int model, std::vector<PackageJoint>& joints);
    // Each sequence of model in turn, visit seeing its header with the position at the start of
    // its data, which ends at dataEnd; the walk goes on after that data. False when a header
    // cannot be read or visit fails.
    using SequenceVisit = std::function<bool(const PackageSequence& sequence,
                                             const SkelModelHeader& header, std::int64_t dataEnd)>;
    bool WalkSequences(int model, const SequenceVisit& visit);
    bool ScanSequences(int model);
    bool ReadSkeletonJoints(CSkeleton& skeleton, int model);
    bool ReadStoredPackageMesh(int model, int meshIndex, int poseFrame, StoredMesh& stored,
                               PackageMeshParts& parts);
    bool ReadPackageTriangles(StoredMesh& stored);
    bool ReadPackageVertices(StoredMesh& stored);
    bool ReadPackageLod(PackageLodBlock& lod);
    bool ReadPackageGroups(StoredMesh& stored, std::vector<std::string>& textures);
    bool ReadPoseFrame(int model, int poseFrame, int joints, std::vector<JointTransform>& pose);
    bool PoseVertices(StoredMesh& stored, const std::vector<PackageJoint>& joints,
                      const std::vector<JointTransform>& pose);
    bool ReadMeshInto(CMesh& mesh, int model, int meshIndex, int poseFrame);
    bool ReadFramesInto(CAnimation& animation, bool skeletonGiven, int model, int sequence,
                        int frame);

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

    CPrompter* m_prompter = nullptr;
    // The SkelModel the object table lists (0: none chosen yet).
    int m_model = 0;
};
