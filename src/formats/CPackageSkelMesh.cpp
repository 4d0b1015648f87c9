// CPackageFile: a SkelModel's mesh, read into the SCM reader's tables and built by it, posed by
// one frame of the model's sequences when asked.
#include "formats/CPackageFile.h"

#include "formats/ScmLayout.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// Turns one stored mesh into a CMesh and lists a model's meshes and materials. ReadPackageMesh
// goes through ReadMeshInto to ReadStoredPackageMesh, which fills a StoredMesh, and only then is
// the CMesh built, given its materials and its collapse records. The methods share one file
// position, and joints and sequences lie outside the mesh being read, so a detour to them notes
// the position first and seeks back after. SkipMesh and the reading methods walk the same layout
// and have to change together.
constexpr std::uint64_t TRIANGLE_BYTES = 13;
// A vertex is a position (12), a second position (12), two joint numbers (4 each) and a weight
// (4). ReadPackageVertices consumes exactly this much, and SkipMesh steps by it.
constexpr std::uint64_t VERTEX_BYTES = 36;
constexpr std::uint64_t SECOND_POSITION_BYTES = 12;

// The mesh number is zero-based and the name one-based: mesh 0 of model "Orc" is "Orc_mesh001". A
// number of more than three digits widens the name and still fits the buffer.
std::string MeshName(const std::string& model, int mesh) {
    char number[24];
    std::snprintf(number, sizeof number, "_mesh%03d", mesh + 1);
    return model + number;
}

// The weight byte of joint 1: weights outside [0, 1] (or not numbers) are held at its ends.
std::uint8_t WeightByte(float weight) {
    // A NaN fails the comparison and becomes 0, so the cast below only sees 0.5 to 255.5. A weight
    // of 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
    const float held = weight > 0.0f ? std::min(weight, 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(held * 255.0f + 0.5f);
}

// Positions are stored with z pointing the other way.
C3dVector ReadPosition(CDataFile& file) {
    C3dVector position;
    position.x = file.ReadFloat();
    position.y = file.ReadFloat();
    // The z of pose translations is negated in ReadPoseFrame too; vertices and joints have to
    // agree on it or a posed mesh comes apart.
    position.z = -file.ReadFloat();
    return position;
}

} // namespace

// The block's header; the position moves past its records, which are read once the mesh they
// describe is built.
bool CPackageFile::ReadPackageLod(PackageLodBlock& lod) {
    std::int64_t records = ReadInt32();
    std::int64_t size = ReadCompactIndex();
    // With 0 bytes each, the record count is only checked for the file's end and a negative value;
    // the byte size that follows is what bounds the block.
    if (!ReadCount(records, 0, "collapse records") || !ReadCount(size, 1, "collapse records")) {
        return false;
    }
    // Checked before the size is narrowed to the 32 bits PackageLodBlock keeps, where a larger one
    // would wrap.
    if (size > UINT32_MAX) {
        return Fail("the file ends inside its collapse records");
    }
    lod.start = GetPosition();
    lod.count = static_cast<std::uint32_t>(records);
    lod.bytes = static_cast<std::uint32_t>(size);
    return Skip(lod.bytes);
}

// Leaves the position at the next mesh. The counts are unsigned in the file and widened to 64
// bits, so a huge one is caught by ReadCount as too large for the file and never looks negative.
bool CPackageFile::SkipMesh() {
    std::int64_t vertices = ReadUInt32();
    std::int64_t triangles = ReadUInt32();
    // Compact indexes vary in length, so this one has to be decoded to get past it although its
    // value is not used.
    ReadCompactIndex();
    if (!ReadCount(triangles, TRIANGLE_BYTES, "triangles")) {
        return false;
    }
    Skip(static_cast<std::uint64_t>(triangles) * TRIANGLE_BYTES);
    ReadCompactIndex();
    if (!ReadCount(vertices, VERTEX_BYTES, "vertices")) {
        return false;
    }
    Skip(static_cast<std::uint64_t>(vertices) * VERTEX_BYTES);
    PackageLodBlock lod;
    if (!ReadPackageLod(lod)) {
        return false;
    }
    // A group record is 4 bytes and a name index of varying length, so the records cannot be
    // skipped as one block.
    for (int r = 0; r < SCM_GROUP_RECORDS; ++r) {
        int texture = 0;
        ReadUInt32();
        if (!ReadNameIndex(texture, "meshes")) {
            return false;
        }
    }
    return true;
}

// The corners are stored in the other winding: (a, b, c) becomes (c, b, a).
bool CPackageFile::ReadPackageTriangles(StoredMesh& stored) {
    // The caller has already sized stored.triangles from the mesh's header; that size, not the
    // compact count read here, drives the loop.
    ReadCompactIndex();
    std::int64_t count = static_cast<std::int64_t>(stored.triangles.size());
    if (!ReadCount(count, TRIANGLE_BYTES, "triangles")) {
        return false;
    }
    for (StoredTriangle& triangle : stored.triangles) {
        for (int k = 2; k >= 0; --k) {
            triangle.corner[k] = ReadUInt16();
        }
        // The texture coordinates run backwards like the corners, so a corner keeps its own u and
        // v after the winding is turned.
        for (int k = 2; k >= 0; --k) {
            triangle.u[k] = ReadByte();
            triangle.v[k] = ReadByte();
        }
        triangle.group = ReadByte();
    }
    return !HitEnd() || Fail("the file ends inside its triangles");
}

bool CPackageFile::ReadPackageVertices(StoredMesh& stored) {
    ReadCompactIndex();
    std::int64_t count = static_cast<std::int64_t>(stored.vertices.size());
    if (!ReadCount(count, VERTEX_BYTES, "vertices")) {
        return false;
    }
    // As with the triangles, the vector's size was set by the caller, and a vertex must consume
    // VERTEX_BYTES in full.
    for (StoredVertex& vertex : stored.vertices) {
        vertex.position = ReadPosition(*this);
        Skip(SECOND_POSITION_BYTES);
        // Only the low byte of a joint number is used.
        vertex.joint[0] = static_cast<std::uint8_t>(ReadUInt32());
        vertex.joint[1] = static_cast<std::uint8_t>(ReadUInt32());
        const std::uint8_t weight = WeightByte(ReadFloat());
        // The second weight is what is left of 255, so the pair sums to 255 whatever the rounding:
        // 0.25 gives 64 and 191.
        vertex.weight[0] = weight;
        vertex.weight[1] = static_cast<std::uint8_t>(255 - weight);
    }
    return !HitEnd() || Fail("the file ends inside its vertices");
}

// Each group's texture name goes into textures, empty for "None".
bool CPackageFile::ReadPackageGroups(StoredMesh& stored, std::vector<std::string>& textures) {
    stored.groups.clear();
    textures.clear();
    for (int r = 0; r < SCM_GROUP_RECORDS; ++r) {
        const std::int32_t attributes = ReadInt32();
        int texture = 0;
        if (!ReadNameIndex(texture, "meshes")) {
            return false;
        }
        // The material stays MESH_NONE here; ReadMeshInto sets it from the name at the same index
        // in textures, once the mesh exists.
        stored.groups.push_back({MESH_NONE, attributes, MESH_NONE, ""});
        textures.push_back(texture == NoneName() ? "" : m_names[std::size_t(texture)]);
    }
    return true;
}

// Moves the file position to the model's joints, past its meshes; a caller in the middle of a mesh
// has to save its place before and seek back after.
bool CPackageFile::ReadJointRecords(int model, std::vector<PackageJoint>& joints) {
    SkelModelHeader header;
    if (!GoToModelSection(MODEL_JOINTS, model, header)) {
        return false;
    }
    ReadCompactIndex();
    // ReadModelHeader has already refused SCM_MAX_JOINTS joints or more, so the file cannot ask
    // for a large allocation here.
    joints.resize(header.joints);
    for (PackageJoint& joint : joints) {
        if (!ReadJointRecord(joint)) {
            return false;
        }
    }
    return true;
}

// Frame poseFrame, counted over all the model's sequences: one transform per joint.
bool CPackageFile::ReadPoseFrame(int model, int poseFrame, int joints,
                                 std::vector<JointTransform>& pose) {
    SkelModelHeader header;
    if (!GoToModelSection(MODEL_SEQUENCES, model, header)) {
        return false;
    }
    ReadCompactIndex();
    // The number of frames in the sequences already passed. With sequences of 10 and 5 frames,
    // frame 12 passes the first (12 >= 10), first becomes 10, and the frame is number 2 of the
    // second.
    std::int64_t first = 0;
    // A negative frame never enters the loop and is refused at the end, like one past the last
    // sequence.
    for (std::uint32_t s = 0; poseFrame >= 0 && s < header.sequences; ++s) {
        PackageSequence sequence;
        if (!ReadSequenceHeader(sequence)) {
            return false;
        }
        const std::int64_t dataEnd = GetPosition() + sequence.dataSize;
        if (poseFrame >= first + sequence.frames) {
            first += sequence.frames;
            Seek(dataEnd);
            continue;
        }
        pose.clear();
        const auto before = static_cast<std::uint64_t>(poseFrame - first);
        // Packed transforms differ in length, so the frames before the wanted one have to be
        // walked transform by transform.
        bool whole = SkipPackedTransforms(before * static_cast<std::uint64_t>(joints), dataEnd);
        for (int j = 0; whole && j < joints; ++j) {
            pose.push_back(ReadPackedTransform());
            pose.back().m_position.z = -pose.back().m_position.z;
            // The check against dataEnd keeps a damaged frame from taking its transforms out of
            // the next sequence.
            whole = !HitEnd() && GetPosition() <= dataEnd;
        }
        return whole || Fail("the sequence '" + sequence.name + "' ends inside a frame");
    }
    return Fail("the model has no frame " + std::to_string(poseFrame));
}

// The rotation and translation passes of a kind-0 pose over the joint records' own child
// links, from the root: a vertex v of joint b goes to M_b v + P_b. The links are the file's, so
// a joint reached twice (a cycle, or a joint under two parents) refuses the pose.
bool CPackageFile::PoseVertices(StoredMesh& stored, const std::vector<PackageJoint>& joints,
                                const std::vector<JointTransform>& pose) {
    // The first joint without a parent is the start; a model with no joints ends here as well.
    const auto root = std::find_if(joints.begin(), joints.end(),
                                   [](const PackageJoint& joint) { return joint.parent == -1; });
    if (root == joints.end()) {
        return Fail("the model's joints have no root");
    }
    const int count = static_cast<int>(joints.size());
    std::vector<C3dMatrix> rotation(joints.size());
    std::vector<C3dVector> position(joints.size());
    std::vector<bool> reached(joints.size(), false);
    struct Step {
        int joint;
        int parent;
    };
    // A stack in place of recursion. A joint is pushed only after its parent's rotation and
    // position are computed, which the loop below reads back.
    std::vector<Step> pending = {{static_cast<int>(root - joints.begin()), -1}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        if (reached[std::size_t(step.joint)]) {
            return Fail("the child links of the model's joints reach joint " +
                        std::to_string(step.joint) + " twice");
        }
        reached[std::size_t(step.joint)] = true;
        const C3dMatrix parentRotation =
            step.parent < 0 ? C3dMatrix::Identity() : rotation[std::size_t(step.parent)];
        const C3dVector parentPosition =
            step.parent < 0 ? C3dVector() : position[std::size_t(step.parent)];
        // Relies on pose having one transform per joint record, as ReadPoseFrame leaves it.
        const JointTransform& element = pose[std::size_t(step.joint)];
        // The joint's translation is given in its parent's frame: under an unrotated parent at (0,
        // 0, 5), a translation of (1, 0, 0) puts the joint at (1, 0, 5).
        position[std::size_t(step.joint)] =
            parentPosition + parentRotation.Transform(element.m_position);
        rotation[std::size_t(step.joint)] =
            parentRotation * CAnimation::PoseRotation(ANIMATION_KIND_SCM, element.m_rotation);
        for (std::int32_t child : joints[std::size_t(step.joint)].children) {
            // Links outside the joint records are passed over, not refused.
            if (child >= 0 && child < count) {
                pending.push_back({child, step.joint});
            }
        }
    }
    for (StoredVertex& vertex : stored.vertices) {
        const int joint = vertex.joint[0];
        // The vertex follows its first joint alone, whatever its share of the weight. With a first
        // weight of 0, or a joint the links did not reach, it stays as stored.
        if (vertex.weight[0] != 0 && joint < count && reached[std::size_t(joint)]) {
            vertex.position = rotation[std::size_t(joint)].Transform(vertex.position) +
                              position[std::size_t(joint)];
        }
    }
    return true;
}

bool CPackageFile::ReadStoredPackageMesh(int model, int meshIndex, int poseFrame,
                                         StoredMesh& stored, PackageMeshParts& parts) {
    SkelModelHeader header;
    if (!GoToModelSection(MODEL_MESHES, model, header)) {
        return false;
    }
    if (meshIndex < 0 || static_cast<std::uint32_t>(meshIndex) >= header.meshes) {
        return Fail("the model has no mesh " + std::to_string(meshIndex));
    }
    ReadCompactIndex();
    for (int m = 0; m < meshIndex; ++m) {
        if (!SkipMesh()) {
            return false;
        }
    }
    const std::uint32_t vertices = ReadUInt32();
    const std::uint32_t triangles = ReadUInt32();
    if (HitEnd()) {
        return Fail("the file ends inside its meshes");
    }
    // Both limits are tested before the vectors are resized, so that counts from the file cannot
    // demand memory without bound.
    if (triangles >= SCM_MAX_ELEMENTS) {
        return Fail("the mesh holds 8192 triangles or more");
    }
    if (vertices >= SCM_MAX_ELEMENTS) {
        return Fail("the mesh holds 8192 vertices or more");
    }
    stored.name = MeshName(ExportName(model), meshIndex);
    stored.triangles.resize(triangles);
    stored.vertices.resize(vertices);
    if (!ReadPackageTriangles(stored)) {
        return false;
    }
    // The joint names are needed in the StoredMesh, and reading them leaves this mesh; the
    // vertices start here.
    const std::int64_t afterTriangles = GetPosition();
    std::vector<PackageJoint> joints;
    if (!ReadJointRecords(model, joints)) {
        return false;
    }
    stored.joints.clear();
    for (const PackageJoint& joint : joints) {
        stored.joints.push_back(joint.name);
    }
    Seek(afterTriangles);
    if (!ReadPackageVertices(stored) || !ReadPackageLod(parts.lod)) {
        return false;
    }
    const std::int64_t afterLod = GetPosition();
    // -1 asks for the mesh as stored. Posing needs the vertices already read, and the groups still
    // follow the collapse records, hence the second saved position.
    if (poseFrame != -1) {
        std::vector<JointTransform> pose;
        if (!ReadPoseFrame(model, poseFrame, static_cast<int>(joints.size()), pose) ||
            !PoseVertices(stored, joints, pose)) {
            return false;
        }
        Seek(afterLod);
    }
    return ReadPackageGroups(stored, parts.textures) &&
           (!HitEnd() || Fail("the file ends inside its meshes"));
}

bool CPackageFile::ReadMeshInto(CMesh& mesh, int model, int meshIndex, int poseFrame) {
    StoredMesh stored;
    PackageMeshParts parts;
    if (!ReadStoredPackageMesh(model, meshIndex, poseFrame, stored, parts) ||
        !BuildMesh(stored, mesh)) {
        return false;
    }
    for (int g = 0; g < SCM_GROUP_RECORDS; ++g) {
        const std::string& texture = parts.textures[std::size_t(g)];
        // A group with an empty texture name keeps what BuildMesh gave it.
        if (!texture.empty()) {
            mesh.SetTriGroupMaterial(g, mesh.FindOrAddMaterial(texture));
        }
    }
    // The position stands after the groups by now, so the reader goes back to the block
    // ReadPackageLod noted.
    Seek(parts.lod.start);
    ReadLodRecords(parts.lod.count, parts.lod.bytes, mesh);
    // A posed mesh holds where its vertices are, no longer where they lie from their joints.
    mesh.SetJointRelative(poseFrame == -1);
    return true;
}

// Clearing again on failure matters because ReadMeshInto can fail with the mesh already partly
// built.
bool CPackageFile::ReadPackageMesh(CMesh& mesh, int model, int meshIndex, int poseFrame) {
    mesh.Clear();
    if (!ReadMeshInto(mesh, model, meshIndex, poseFrame)) {
        mesh.Clear();
        return false;
    }
    return true;
}

bool CPackageFile::ListPackageMeshes(int& count, std::vector<std::string>& names, int model) {
    count = 0;
    names.clear();
    SkelModelHeader header;
    if (!GoToModelSection(MODEL_MESHES, model, header)) {
        return false;
    }
    ReadCompactIndex();
    for (std::uint32_t m = 0; m < header.meshes; ++m) {
        // There is no table of mesh positions, so listing walks the meshes. One that cannot be
        // walked empties the list, with count still 0.
        if (!SkipMesh()) {
            names.clear();
            return false;
        }
        names.push_back(MeshName(ExportName(model), static_cast<int>(m)));
    }
    count = static_cast<int>(names.size());
    return true;
}

bool CPackageFile::ListPackageMaterials(int& count, std::vector<std::string>& names, int model,
                                        int meshIndex) {
    // The callback reads the mesh in full and gives no pose frame, so the default in the
    // declaration applies.
    return ListMaterialsOf(
        [this, model, meshIndex](CMesh& mesh) { return ReadPackageMesh(mesh, model, meshIndex); },
        count, names);
}
