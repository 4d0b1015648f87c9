// fuzz-seeds: tests/data/*.kvr tests/data/*.scm
//
// SCM model and project files (CScmFile) through every read: each mesh the listing names, the
// skeleton, the frames of the object table, the material, texture and event lists and each
// texture; then the whole-project read of "Load..." (ReadProjectFile), which also turns the
// meshes back into absolute positions. A read either succeeds with a sound result or fails with
// a reason and leaves its target empty.

#include "FuzzFile.h"

#include "formats/CProjectFile.h"
#include "formats/CScmFile.h"
#include "kit/C3dImage.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Prints the broken rule and aborts, which the fuzzer records as a crash together with the input.
// Unlike assert, it stays in force when NDEBUG is defined.
void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "scm: %s\n", what);
        std::abort();
    }
}

// Negative indices fail too, so callers that accept MESH_NONE have to test for it before calling
// this.
bool Below(int index, int count) {
    return index >= 0 && index < count;
}

// Every corner names an element, every group and material index a table entry.
bool IsSound(const CMesh& mesh) {
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int v[3], tex[3];
        if (!mesh.GetTriangle(t, v[0], v[1], v[2]) ||
            !mesh.GetTexTriangle(t, tex[0], tex[1], tex[2])) {
            return false;
        }
        // Position and texture corners index separate tables, so each is held against its own
        // count: with 4 vertices and 3 texture vertices, index 3 passes as a position corner and
        // fails as a texture corner.
        for (int k = 0; k < 3; ++k) {
            if (!Below(v[k], mesh.VertexCount()) || !Below(tex[k], mesh.TexVertexCount())) {
                return false;
            }
        }
        // A triangle may belong to no group here; only a group index that names no table entry is
        // unsound.
        const int group = mesh.TriangleGroup(t);
        if (group != MESH_NONE && !Below(group, mesh.TriGroupCount())) {
            return false;
        }
    }
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        for (int group : {mesh.VertexGroup1(v), mesh.VertexGroup2(v)}) {
            if (group != MESH_NONE && !Below(group, mesh.VertexGroupCount())) {
                return false;
            }
        }
    }
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        const int material = mesh.TriGroupMaterial(g);
        if (material != MESH_NONE && !Below(material, mesh.MaterialCount())) {
            return false;
        }
    }
    // The records form a chain that is followed by index until a negative one ends it. Both
    // vertices a record names must exist in this mesh.
    const CLodRecordList& records = mesh.LodRecords();
    for (int r = records.FirstRecord(); r >= 0; r = records.NextRecord(r)) {
        if (!Below(records.From(r), mesh.VertexCount()) ||
            !Below(records.To(r), mesh.VertexCount())) {
            return false;
        }
    }
    return true;
}

void ReadMeshes(CScmFile& file) {
    int count = 0;
    std::vector<std::string> names;
    if (!file.ListMeshes(count, names)) {
        Check(!file.Error().empty(), "a refused mesh list gave no reason");
        return;
    }
    // One mesh takes every read in turn, so its capacity is made once, and whatever a read fails
    // to clear shows up in the next one.
    auto mesh = std::make_unique<CMesh>();
    Check(mesh->Allocate(8192, 8192, 8192, 8192), "no memory for the mesh");
    for (int m = 0; m < count; ++m) {
        if (file.ReadMesh(*mesh, m)) {
            Check(IsSound(*mesh), "a mesh read with an index outside its table");
            Check(mesh->TriGroupCount() == 16, "a mesh read without its 16 triangle groups");
        } else {
            // If mesh 0 read with 100 vertices and mesh 1 is refused, the count must be 0 here,
            // not the 100 of the read before.
            Check(mesh->VertexCount() == 0 && mesh->TriangleCount() == 0,
                  "a refused mesh left elements behind");
            Check(!file.Error().empty(), "a refused mesh gave no reason");
        }
        std::vector<std::string> materials;
        int materialCount = 0;
        // The materials are asked for even when the mesh itself was refused. A refused list is
        // accepted as it is; only a list that succeeds has its count compared with its names.
        if (file.ListMaterials(materialCount, materials, m)) {
            Check(materialCount == static_cast<int>(materials.size()),
                  "a material list miscounted");
        }
    }
}

void ReadSkeletonAndFrames(CScmFile& file) {
    auto skeleton = std::make_unique<CSkeleton>();
    if (file.ReadSkeleton(*skeleton)) {
        Check(skeleton->Root() == 0, "a skeleton read with its root elsewhere than joint 0");
    } else {
        Check(skeleton->IsEmpty(), "a refused skeleton left joints behind");
    }
    auto animation = std::make_unique<CAnimation>();
    // The same animation is filled for each of the three values, so a refusal after a success must
    // also clear the earlier frames and their skeleton.
    for (int sequence : {-1, 0, 1}) {
        if (file.ReadFrames(*animation, false, sequence, -2)) {
            // At least one frame is required before the pose below, which asks for index
            // FrameCount() - 1: one frame gives index 0, none would give -1.
            Check(animation->FrameCount() >= 1 &&
                      animation->JointsPerFrame() == animation->Skeleton().UsedJoints(),
                  "frames read that do not fit their skeleton");
            // Poses the last frame without a target mesh, so only the frames and their skeleton
            // are exercised. The cast gives the null pointer the mesh type that a bare nullptr
            // lacks.
            Check(animation->ApplyPose(static_cast<CMesh*>(nullptr), {}, nullptr,
                                       animation->FrameCount() - 1, false),
                  "frames read that cannot be posed");
        } else {
            Check(animation->FrameCount() == 0 && animation->Skeleton().IsEmpty(),
                  "refused frames left the animation filled");
        }
    }
}

void ReadLists(CScmFile& file) {
    std::vector<ScmTextureEntry> textures;
    if (file.ListTextureEntries(textures)) {
        C3dImage image;
        std::string name;
        for (int k = 0; k < static_cast<int>(textures.size()); ++k) {
            // The index k counts both the listed entries and the textures read, which is why entry
            // k must give the size of image k. The image is reused, so a refusal has to empty it.
            if (file.ReadTexture(image, name, k)) {
                Check(image.Width() == textures[static_cast<std::size_t>(k)].width &&
                          image.Height() == textures[static_cast<std::size_t>(k)].height,
                      "a texture read at another size than listed");
            } else {
                Check(image.IsEmpty(), "a refused texture left pixels behind");
            }
        }
    }
    std::vector<std::string> events;
    // The result is ignored: the call only runs the event parsing on the input, and either answer
    // is accepted.
    file.ListEvents(events);
}

void ReadProject(const std::string& path) {
    auto contents = std::make_unique<ProjectContents>();
    MeshIoFailure failure;
    if (!ReadProjectFile(path, *contents, failure)) {
        // Meshes read before the failure must be dropped as well; a partly filled list counts as a
        // broken refusal.
        Check(contents->meshes.empty(), "a refused project left meshes behind");
        Check(!failure.reason.empty(), "a refused project gave no reason");
        return;
    }
    for (const std::unique_ptr<CMesh>& mesh : contents->meshes) {
        Check(IsSound(*mesh), "a project mesh read with an index outside its table");
        Check(!mesh->IsJointRelative(), "a project mesh left relative to its joints");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made on the first call and kept for the whole run; each input is written through it anew.
    static const CFuzzFile input(".kvr");
    const std::string& path = input.Write(data, size);
    CScmFile file;
    // Only opening has to succeed, whatever the bytes are. The reads that follow share this one
    // open file, so each must work after an earlier one was refused.
    Check(file.OpenBinaryRead(path), "the input file does not open");
    ReadMeshes(file);
    ReadSkeletonAndFrames(file);
    ReadLists(file);
    // The project read is given the path rather than this object, so the file is closed first.
    file.Close();
    ReadProject(path);
    return 0;
}
