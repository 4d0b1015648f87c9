#pragma once
// SCM model files, which are also the program's project files (".kvr"): textures, meshes, a
// joint hierarchy, event names, animations, bounds, a scale and per-mesh collapse records, in
// ten sections of fixed order, little-endian, names in NUL-padded fields.
//
// The object table lists the frames of every animation, "<animation>_001" on, each at the
// offset of its packed joint transforms. Reading opens the file with OpenBinaryRead, writing
// with OpenBinaryWrite; the caller closes it.
//
// The file is hostile until checked: every count is checked against its limit and against the
// bytes left before anything is read or allocated, and every index against its table. A read
// that fails leaves its target empty and says why in Error().

#include "formats/CScmWriter.h"
#include "formats/ScmLayout.h"
#include "kit/C3dVector.h"
#include "platform/CDataFile.h"
#include "skeleton/JointTransform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class C3dImage;
class CAnimation;
class CLodRecordList;
class CMesh;
class CSkeleton;

// A texture of section 1 as the listing gives it.
struct ScmTextureEntry {
    std::string name;
    int width = 0;
    int height = 0;
};

class CScmFile : public CDataFile {
public:
    // The position where section n (0 .. 9) starts, reached by skipping the sections before it;
    // -1 for n out of range or a file that ends before it.
    std::int64_t SeekSection(int n);

    // Reads mesh meshIndex into mesh (cleared first): its name, triangles with their texture
    // coordinates and groups, vertices stored relative to their joints with their two joints and
    // weight, 16 triangle groups (material, attributes, damage joint, name; an empty name gives
    // "TriGroup<hex digit>"), one vertex group per joint of the file named after the joint, a
    // material per texture that a group uses, and the collapse records, which are dropped when
    // one of them names an element the mesh does not hold. Group bytes at or above 16 and joint
    // bytes at or above the joint count read as none. False, the mesh empty, for a wrong header,
    // no such mesh, more than 8192 triangles, vertices or texture coordinates, more than 64
    // joints, a corner that names no vertex, or a file that ends early.
    bool ReadMesh(CMesh& mesh, int meshIndex);
    // The joints as a skeleton (reset first): record 0 is the root, every other record hangs
    // under its stored parent by a bone "<joint>_b", with the stored attributes and group.
    // Joint positions are not stored; they stay where the joints are added. False, the skeleton
    // empty, for a wrong header, no joints or more than 64, a root anywhere but in record 0, a
    // parent that does not come before its child, or a joint the skeleton cannot take.
    bool ReadSkeleton(CSkeleton& skeleton);
    // Reads the frames that sequence and frame select (as CAnimation::SelectFrames over the
    // frame names) as a joint animation of kind 0, with the file's skeleton unless skeletonGiven
    // (then the given skeleton must have as many used joints as the file). The name and rate
    // are those of the animation the first frame read belongs to. False, the frames freed (and
    // without skeletonGiven the animation cleared), when the skeleton cannot be read, the joint
    // counts differ, the choice selects nothing or a frame cannot be read.
    bool ReadFrames(CAnimation& animation, bool skeletonGiven, int sequence, int frame);

    // Whether the file starts with the header of an SCM model of the version read: false, with
    // the reason in Error(), for a file of another kind or version.
    bool CheckHeader();

    // The number of joints stored, -1 when the header or the section cannot be read or the
    // count exceeds 64.
    int ReadJointCount();

    // Names of the meshes; of the materials mesh meshIndex reads with; of the textures; of the
    // events. False (lists empty) when the file cannot be read that far.
    bool ListMeshes(int& count, std::vector<std::string>& names);
    bool ListMaterials(int& count, std::vector<std::string>& names, int meshIndex);
    bool ListTextures(int& count, std::vector<std::string>& names);
    bool ListTextureEntries(std::vector<ScmTextureEntry>& entries);
    bool ListEvents(std::vector<std::string>& names);
    // Texture index as an 8-bit image (top row first, as the kit keeps it) with the stored
    // palette, and its stored name. False, the image empty, for an index outside the section,
    // a side outside 1 .. 16384 or a file that ends early.
    bool ReadTexture(C3dImage& image, std::string& name, int index);

    // The path the header names as the file's own (the user's target when the file is written
    // under a temporary name first); without one, the path the file was opened with.
    void SetTargetPath(std::string path) { m_targetPath = std::move(path); }
    // Writes mesh with its textures (textureOf), the skeleton's joints (none: a joint count of
    // 0) and, with withLod, its collapse records. notKept receives a short text of what the file
    // could not keep (empty when nothing). The full target path, or none when the mesh has no
    // vertices or writing failed.
    std::optional<std::string> WriteMesh(CMesh& mesh, const ScmTextureLookup& textureOf,
                                         const CSkeleton* skeleton, bool withLod,
                                         std::string& notKept);

    // Why the last read or write failed; never empty after a failure.
    const std::string& Error() const { return m_error; }

protected:
    // One row per frame of every animation; a file whose animations cannot be read in full, or
    // that stores no joints, scans as an empty table.
    void ScanObjects() override;

    // The material names of the mesh read reads into a working mesh of full capacity.
    bool ListMaterialsOf(const std::function<bool(CMesh&)>& read, int& count,
                         std::vector<std::string>& names);
    // For the readers of the file family built on this one: they read their own layouts into
    // the plain tables below and build, pose and fill through the same steps as this reader.
    bool Fail(const std::string& reason);
    bool Need(std::uint64_t bytes);
    bool Skip(std::uint64_t bytes);

    struct StoredTriangle {
        std::uint16_t corner[3];
        std::uint8_t u[3];
        std::uint8_t v[3];
        std::uint8_t group;
    };
    struct StoredVertex {
        C3dVector position;
        std::uint8_t joint[2];
        std::uint8_t weight[2];
    };
    struct StoredGroup {
        int material;
        std::int32_t attributes;
        int damageJoint;
        std::string name;
    };
    struct StoredMesh {
        std::string name;
        std::vector<StoredTriangle> triangles;
        std::vector<StoredVertex> vertices;
        std::vector<StoredGroup> groups;
        std::vector<std::string> joints;
        std::vector<ScmTextureEntry> textures;
    };

    // The mesh from the tables: name, 16 triangle groups, a vertex group per joint, vertices
    // (stored relative to their joints), triangles and the materials of the textures.
    bool BuildMesh(const StoredMesh& stored, CMesh& mesh);
    // Rebuilds the mesh's collapse records from count records in the next `bytes` bytes; a
    // block that does not fit the mesh leaves it without records.
    void ReadLodRecords(std::uint32_t count, std::uint32_t bytes, CMesh& mesh);
    static void OrderChildSlots(CSkeleton& skeleton, int joint,
                                const std::array<std::int32_t, SCM_JOINT_CHILDREN>& children);
    // One packed joint transform; HitEnd tells of a record cut short.
    JointTransform ReadPackedTransform();
    // Skips count packed transforms, none of which may pass dataEnd.
    bool SkipPackedTransforms(std::uint64_t count, std::int64_t dataEnd);
    // Rows start .. start + count - 1 of the object table as frames of `joints` transforms.
    bool ReadFrameRows(CAnimation& animation, int start, int count, int joints);
    // Frees the frames (without skeletonGiven clears the animation) and fails with reason.
    bool RefuseFrames(CAnimation& animation, bool skeletonGiven, const std::string& reason);

private:
    struct StoredAnimation {
        std::string name;
        float rate = 0.0f;
    };

    bool ReadCount(std::uint32_t& count, std::uint64_t bytesEach, const char* what);
    // The same, refused with tooMany when the count passes most.
    bool ReadCount(std::uint32_t& count, std::uint64_t bytesEach, const char* what,
                   std::uint32_t most, const char* tooMany);
    std::string ReadName(int width);
    bool SkipSection(int section);
    bool SkipCounted(const char* what, std::uint64_t bytesEach, bool (CScmFile::*skipOne)(),
                     std::uint32_t& count);
    bool SkipTexture();
    bool SkipMeshBody();
    bool SkipAnimation();
    bool SkipLodBlock();
    bool GoToSection(int n, const char* what);
    bool ReadStoredMesh(int meshIndex, StoredMesh& stored);
    bool ReadTriangles(StoredMesh& stored);
    bool ReadVertices(StoredMesh& stored);
    void ReadGroupRecords(StoredMesh& stored);
    bool ReadTextureEntries(std::vector<ScmTextureEntry>& entries);
    bool ReadJointNames(StoredMesh& stored);
    bool BuildTriangles(const StoredMesh& stored, CMesh& mesh);
    void BuildMaterials(const StoredMesh& stored, CMesh& mesh);
    bool ReadLodBlock(int meshIndex, CMesh& mesh);
    bool ReadLodRecord(std::uint32_t& left, CLodRecordList& records);
    bool ReadMeshBody(CMesh& mesh, int meshIndex);
    bool ReadSkeletonRecords(CSkeleton& skeleton);
    bool ScanAnimations(int joints);
    bool ScanFrames(const StoredAnimation& animation, std::uint32_t frames, int joints,
                    std::int64_t dataEnd);

    std::string m_error;
    std::string m_targetPath;
    // Meshes counted when section 2 was last skipped: section 8 holds one block per mesh.
    std::uint32_t m_meshCount = 0;
    // From the scan: each row's animation, the animations' names and rates, why it failed.
    std::vector<int> m_rowAnimation;
    std::vector<StoredAnimation> m_animations;
    std::string m_scanFailure;
};
