#include "formats/CScmFile.h"

#include "formats/CPackedTransform.h"
#include "formats/ScmLayout.h"
#include "formats/ScmLodRecords.h"
#include "kit/C3dImage.h"
#include "mesh/CMesh.h"
#include "platform/PathNames.h"
#include "skeleton/CAnimation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

std::string FrameName(const std::string& animation, std::uint32_t frame) {
    char number[16];
    std::snprintf(number, sizeof number, "_%03u", static_cast<unsigned>(frame));
    return animation + number;
}

} // namespace

bool CScmFile::Fail(const std::string& reason) {
    m_error = reason;
    return false;
}

bool CScmFile::Need(std::uint64_t bytes) {
    return bytes <= static_cast<std::uint64_t>(BytesLeft());
}

// A skip that falls short marks the end as reached (SkipTo refuses a target past the end), so
// the HitEnd check after a record also catches a skip inside it.
bool CScmFile::Skip(std::uint64_t bytes) {
    if (bytes == 0) {
        return true;
    }
    const std::int64_t target =
        Need(bytes) ? GetPosition() + static_cast<std::int64_t>(bytes) : GetLength() + 1;
    return SkipTo(target);
}

// A count whose elements, bytesEach at least, must all lie in what is left of the file.
bool CScmFile::ReadCount(std::uint32_t& count, std::uint64_t bytesEach, const char* what) {
    count = ReadUInt32();
    if (HitEnd()) {
        return Fail(std::string("the file ends before its ") + what);
    }
    if (!Need(std::uint64_t{count} * bytesEach)) {
        return Fail(std::string("the file ends inside its ") + what);
    }
    return true;
}

std::string CScmFile::ReadName(int width) {
    std::array<char, SCM_EVENT_WIDTH> field{};
    ReadFixedString(width, field.data());
    return field.data();
}

bool CScmFile::CheckHeader() {
    m_error.clear();
    if (!IsOpen() || !Seek(0)) {
        return Fail("the file could not be read");
    }
    char magic[4];
    for (char& c : magic) {
        c = static_cast<char>(ReadByte());
    }
    const std::uint32_t version = ReadUInt32();
    const std::uint32_t subversion = ReadUInt32();
    if (HitEnd() || std::memcmp(magic, "SCM", 4) != 0) {
        return Fail("the file is not an SCM model");
    }
    // Only the low half of the subversion is compared: the high half varies between writers.
    if (version != SCM_VERSION || (subversion & 0xFFFFu) != SCM_SUBVERSION) {
        return Fail("the file is an SCM model of another version");
    }
    return true;
}

bool CScmFile::SkipMeshBody() {
    std::uint32_t triangles = 0;
    std::uint32_t vertices = 0;
    return (Skip(SCM_NAME_WIDTH) && ReadCount(triangles, SCM_TRIANGLE_BYTES, "meshes") &&
            Skip(std::uint64_t{triangles} * SCM_TRIANGLE_BYTES) &&
            ReadCount(vertices, SCM_VERTEX_BYTES, "meshes") &&
            Skip(std::uint64_t{vertices} * SCM_VERTEX_BYTES) &&
            Skip(SCM_GROUP_RECORDS * SCM_GROUP_BYTES)) ||
           Fail("the file ends inside its meshes");
}

bool CScmFile::SkipTexture() {
    Skip(SCM_NAME_WIDTH + SCM_PALETTE_BYTES);
    const std::uint64_t width = ReadUInt32();
    const std::uint64_t height = ReadUInt32();
    return (!HitEnd() && Skip(width * height)) || Fail("the file ends inside its textures");
}

bool CScmFile::SkipAnimation() {
    Skip(SCM_ANIMATION_HEADER_BYTES - 4);
    const std::uint32_t size = ReadUInt32();
    return (!HitEnd() && Skip(size)) || Fail("the file ends inside its animations");
}

bool CScmFile::SkipLodBlock() {
    Skip(4);
    const std::uint32_t size = ReadUInt32();
    return (!HitEnd() && Skip(size)) || Fail("the file ends inside its collapse records");
}

// A count, then count elements: each of the given size, or (size 0) skipped by skipOne.
bool CScmFile::SkipCounted(const char* what, std::uint64_t bytesEach, bool (CScmFile::*skipOne)(),
                           std::uint32_t& count) {
    if (!ReadCount(count, bytesEach, what)) {
        return false;
    }
    if (skipOne == nullptr) {
        return Skip(std::uint64_t{count} * bytesEach);
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        if (!(this->*skipOne)()) {
            return false;
        }
    }
    return true;
}

bool CScmFile::SkipSection(int section) {
    std::uint32_t count = 0;
    switch (section) {
    case 0:
        return Skip(SCM_HEADER_BYTES);
    case 1:
        return SkipCounted("textures", SCM_TEXTURE_RECORD_BYTES, &CScmFile::SkipTexture, count);
    case 2:
        return SkipCounted("meshes", SCM_EMPTY_MESH_BYTES, &CScmFile::SkipMeshBody, m_meshCount);
    case 3:
        return SkipCounted("joints", SCM_JOINT_BYTES, nullptr, count);
    case 4:
        return SkipCounted("events", SCM_EVENT_WIDTH, nullptr, count);
    case 5:
        return SkipCounted("animations", SCM_ANIMATION_HEADER_BYTES, &CScmFile::SkipAnimation,
                           count);
    case 6:
        return SkipCounted("bounds", SCM_BOUNDS_BYTES, nullptr, count);
    case 7:
        return Skip(SCM_SCALE_BYTES);
    default:
        // One block per mesh, as many as section 2 counted.
        for (std::uint32_t m = 0; m < m_meshCount; ++m) {
            if (!SkipLodBlock()) {
                return false;
            }
        }
        return true;
    }
}

std::int64_t CScmFile::SeekSection(int n) {
    if (n < 0 || n >= SCM_SECTION_COUNT || !IsOpen() || !Seek(0)) {
        return -1;
    }
    m_meshCount = 0;
    for (int section = 0; section < n; ++section) {
        if (!SkipSection(section) || HitEnd()) {
            if (m_error.empty()) {
                m_error = "the file ends before all of its sections";
            }
            return -1;
        }
    }
    return GetPosition();
}

bool CScmFile::GoToSection(int n, const char* what) {
    if (!CheckHeader()) {
        return false;
    }
    if (SeekSection(n) < 0) {
        return Fail(std::string("the file ends before its ") + what);
    }
    return true;
}

bool CScmFile::ReadTriangles(StoredMesh& stored) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_TRIANGLE_BYTES, "triangles")) {
        return false;
    }
    if (count > SCM_MAX_ELEMENTS) {
        return Fail("the mesh holds more than 8192 triangles");
    }
    stored.triangles.resize(count);
    for (StoredTriangle& triangle : stored.triangles) {
        for (int k = 0; k < 3; ++k) {
            triangle.corner[k] = ReadUInt16();
            triangle.u[k] = ReadByte();
            triangle.v[k] = ReadByte();
        }
        triangle.group = ReadByte();
    }
    return true;
}

bool CScmFile::ReadVertices(StoredMesh& stored) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_VERTEX_BYTES, "vertices")) {
        return false;
    }
    if (count > SCM_MAX_ELEMENTS) {
        return Fail("the mesh holds more than 8192 vertices");
    }
    stored.vertices.resize(count);
    for (StoredVertex& vertex : stored.vertices) {
        for (int slot = 0; slot < 2; ++slot) {
            C3dVector position;
            position.x = ReadFloat();
            position.y = ReadFloat();
            position.z = ReadFloat();
            if (slot == 0) {
                vertex.position = position;
            }
            vertex.joint[slot] = ReadByte();
            vertex.weight[slot] = ReadByte();
        }
    }
    return true;
}

void CScmFile::ReadGroupRecords(StoredMesh& stored) {
    stored.groups.resize(SCM_GROUP_RECORDS);
    for (StoredGroup& group : stored.groups) {
        group.material = ReadUInt16() & 0xFF;
        group.attributes = ReadInt32();
        group.damageJoint = ReadByte();
        group.name = ReadName(SCM_NAME_WIDTH);
    }
}

bool CScmFile::ReadTextureEntries(std::vector<ScmTextureEntry>& entries) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_TEXTURE_RECORD_BYTES, "textures")) {
        return false;
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        ScmTextureEntry entry;
        entry.name = ReadName(SCM_NAME_WIDTH);
        Skip(SCM_PALETTE_BYTES);
        const std::uint32_t width = ReadUInt32();
        const std::uint32_t height = ReadUInt32();
        if (HitEnd() || width > C3D_IMAGE_MAX_SIDE || height > C3D_IMAGE_MAX_SIDE) {
            return Fail("a texture of the file is larger than 16384 pixels a side");
        }
        if (!Skip(std::uint64_t{width} * height)) {
            return Fail("the file ends inside its textures");
        }
        entry.width = static_cast<int>(width);
        entry.height = static_cast<int>(height);
        entries.push_back(std::move(entry));
    }
    return true;
}

bool CScmFile::ReadJointNames(StoredMesh& stored) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_JOINT_BYTES, "joints")) {
        return false;
    }
    if (count > SCM_MAX_JOINTS) {
        return Fail("the file holds more than 64 joints");
    }
    for (std::uint32_t j = 0; j < count; ++j) {
        stored.joints.push_back(ReadName(SCM_NAME_WIDTH));
        Skip(SCM_JOINT_BYTES - SCM_NAME_WIDTH);
    }
    return true;
}

// Everything the mesh needs, read into plain tables first: the mesh is only built from a file
// that was read in full.
bool CScmFile::ReadStoredMesh(int meshIndex, StoredMesh& stored) {
    if (!GoToSection(2, "meshes")) {
        return false;
    }
    std::uint32_t meshes = 0;
    if (!ReadCount(meshes, SCM_EMPTY_MESH_BYTES, "meshes")) {
        return false;
    }
    if (meshIndex < 0 || static_cast<std::uint32_t>(meshIndex) >= meshes) {
        return Fail("the file has no mesh " + std::to_string(meshIndex));
    }
    for (int m = 0; m < meshIndex; ++m) {
        if (!SkipMeshBody()) {
            return false;
        }
    }
    const std::string name = ReadName(SCM_NAME_WIDTH);
    if (!ReadTriangles(stored) || !ReadVertices(stored)) {
        return false;
    }
    ReadGroupRecords(stored);
    if (HitEnd()) {
        return Fail("the file ends inside its meshes");
    }
    stored.joints.clear();
    if (!GoToSection(3, "joints") || !ReadJointNames(stored) || HitEnd()) {
        return m_error.empty() ? Fail("the file ends inside its joints") : false;
    }
    if (!GoToSection(1, "textures") || !ReadTextureEntries(stored.textures)) {
        return false;
    }
    stored.name = name;
    return true;
}

bool CScmFile::BuildTriangles(const StoredMesh& stored, CMesh& mesh) {
    const int vertices = static_cast<int>(stored.vertices.size());
    // Texture vertices in the order first met, one per distinct byte pair, as a search of the
    // ones made so far would give them.
    std::vector<int> texVertexOf(256 * 256, -1);
    for (const StoredTriangle& triangle : stored.triangles) {
        int tex[3];
        for (int k = 0; k < 3; ++k) {
            if (triangle.corner[k] >= vertices) {
                return Fail("a triangle names a vertex the mesh does not hold");
            }
            int& index = texVertexOf[std::size_t{triangle.u[k]} * 256 + triangle.v[k]];
            if (index < 0) {
                index = mesh.AddTexVertex(
                    {ScmCoordinate(triangle.u[k]), ScmCoordinate(triangle.v[k]), 0.0f});
                if (index < 0) {
                    return Fail("the mesh holds more than 8192 texture coordinates");
                }
            }
            tex[k] = index;
        }
        const int t = mesh.AddTriangle(triangle.corner[0], triangle.corner[1], triangle.corner[2]);
        mesh.SetTexTriangle(t, tex[0], tex[1], tex[2]);
        mesh.SetNormalTriangle(t, triangle.corner[0], triangle.corner[1], triangle.corner[2]);
        mesh.SetTriangleGroup(t, triangle.group < SCM_GROUP_LIMIT ? triangle.group : MESH_NONE);
    }
    return mesh.SetTriangleCount(static_cast<int>(stored.triangles.size()));
}

// A material for each texture that some group uses, in texture order; the groups get its
// index. With more textures than a mesh has materials the groups keep none.
void CScmFile::BuildMaterials(const StoredMesh& stored, CMesh& mesh) {
    if (stored.textures.size() > SCM_MAX_TEXTURES) {
        return;
    }
    for (std::size_t k = 0; k < stored.textures.size(); ++k) {
        int material = -1;
        for (int g = 0; g < SCM_GROUP_RECORDS; ++g) {
            if (stored.groups[static_cast<std::size_t>(g)].material != static_cast<int>(k)) {
                continue;
            }
            if (material < 0) {
                const ScmTextureEntry& texture = stored.textures[k];
                material = mesh.AddMaterial(texture.name, texture.width, texture.height);
            }
            mesh.SetTriGroupMaterial(g, material < 0 ? MESH_NONE : material);
        }
    }
}

bool CScmFile::BuildMesh(const StoredMesh& stored, CMesh& mesh) {
    mesh.SetMeshName(stored.name);
    for (int g = 0; g < SCM_GROUP_RECORDS; ++g) {
        const StoredGroup& record = stored.groups[static_cast<std::size_t>(g)];
        const int group =
            mesh.CreateTriGroup(record.name.empty() ? ScmDefaultGroupName(g) : record.name);
        mesh.SetTriGroupAttributes(group, record.attributes);
        mesh.SetTriGroupDamageJoint(group, record.damageJoint);
        mesh.SetTriGroupMaterial(group, MESH_NONE);
    }
    for (const std::string& joint : stored.joints) {
        mesh.CreateVertexGroup(joint);
    }
    const int joints = static_cast<int>(stored.joints.size());
    auto groupOf = [joints](std::uint8_t joint, std::uint8_t weight) {
        return weight != 0 && joint < joints ? int{joint} : MESH_NONE;
    };
    for (const StoredVertex& vertex : stored.vertices) {
        const int v = mesh.AddVertex(vertex.position);
        const int group2 = groupOf(vertex.joint[1], vertex.weight[1]);
        mesh.SetVertexGroups(v, groupOf(vertex.joint[0], vertex.weight[0]), group2,
                             group2 == MESH_NONE ? 0 : vertex.weight[1]);
    }
    if (!BuildTriangles(stored, mesh)) {
        return false;
    }
    BuildMaterials(stored, mesh);
    // SCM stores each vertex relative to the joint of its first group.
    mesh.SetJointRelative(true);
    return true;
}

bool CScmFile::ReadLodRecord(std::uint32_t& left, CLodRecordList& records) {
    if (left < SCM_LOD_HEADER_BYTES) {
        return false;
    }
    ReadUInt32(); // the previous record's size: the list keeps its own links
    int header[6];
    for (int& value : header) {
        value = ReadUInt16();
    }
    const int removed = header[4];
    const int changes = header[5];
    const std::uint32_t bytes = static_cast<std::uint32_t>(
        SCM_LOD_HEADER_BYTES + SCM_LOD_TEX_CHANGE_BYTES * changes + 2 * removed);
    if (bytes > left || !records.AddRecord(header[0], header[1], header[2], header[3])) {
        return false;
    }
    left -= bytes;
    for (int i = 0; i < changes; ++i) {
        const int triangle = ReadUInt16();
        const int corner = ReadUInt16();
        float uv[4];
        for (float& value : uv) {
            value = ScmCoordinate(ReadByte());
        }
        if (!records.AddTexChange(triangle, corner, uv[0], uv[1], uv[2], uv[3])) {
            return false;
        }
    }
    for (int i = 0; i < removed; ++i) {
        if (!records.AddRemovedTriangle(ReadUInt16())) {
            return false;
        }
    }
    return !HitEnd();
}

// The block of the mesh read. Records that do not fit it (a size beyond the block, an element
// the mesh does not hold) are dropped as a whole; the mesh itself is still read.
bool CScmFile::ReadLodBlock(int meshIndex, CMesh& mesh) {
    if (!GoToSection(8, "collapse records")) {
        return false;
    }
    for (int m = 0; m < meshIndex; ++m) {
        if (!SkipLodBlock()) {
            return false;
        }
    }
    const std::uint32_t count = ReadUInt32();
    std::uint32_t left = ReadUInt32();
    if (HitEnd() || !Need(left)) {
        return Fail("the file ends inside its collapse records");
    }
    CLodRecordList& records = mesh.LodRecords();
    records.Clear();
    records.SetBaseVertexCount(mesh.VertexCount());
    bool whole = std::uint64_t{count} * SCM_LOD_HEADER_BYTES <= left;
    for (std::uint32_t r = 0; whole && r < count; ++r) {
        whole = ReadLodRecord(left, records);
    }
    if (!whole || !ScmLodRecordsFit(records, mesh.VertexCount(), mesh.TriangleCount())) {
        records.Clear();
    }
    return true;
}

bool CScmFile::ReadMeshBody(CMesh& mesh, int meshIndex) {
    StoredMesh stored;
    return ReadStoredMesh(meshIndex, stored) && BuildMesh(stored, mesh) &&
           ReadLodBlock(meshIndex, mesh);
}

bool CScmFile::ReadMesh(CMesh& mesh, int meshIndex) {
    mesh.Clear();
    if (!ReadMeshBody(mesh, meshIndex)) {
        mesh.Clear();
        if (m_error.empty()) {
            m_error = "the file ends inside its meshes";
        }
        return false;
    }
    return true;
}

int CScmFile::ReadJointCount() {
    if (!GoToSection(3, "joints")) {
        return -1;
    }
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_JOINT_BYTES, "joints")) {
        return -1;
    }
    if (count > SCM_MAX_JOINTS) {
        Fail("the file holds more than 64 joints");
        return -1;
    }
    return static_cast<int>(count);
}

bool CScmFile::ReadSkeletonRecords(CSkeleton& skeleton) {
    const int count = ReadJointCount();
    if (count < 0) {
        return false;
    }
    if (count == 0) {
        return Fail("the file holds no skeleton");
    }
    std::vector<std::array<std::int32_t, SCM_JOINT_CHILDREN>> children(
        static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        const std::string name = ReadName(SCM_NAME_WIDTH);
        const std::int32_t parent = ReadInt32();
        for (std::int32_t& child : children[static_cast<std::size_t>(j)]) {
            child = ReadInt32();
        }
        const std::int32_t group = ReadInt32();
        const std::uint32_t attributes = ReadUInt32();
        Skip(SCM_PLANES * 16);
        if (HitEnd()) {
            return Fail("the file ends inside its joints");
        }
        // Record 0 alone is the root, and every parent comes before its child, so the tree is
        // built in one pass and each joint lands in the slot of its record.
        const bool root = j == 0;
        if (root != (parent == -1) || (!root && (parent < 0 || parent >= j))) {
            return Fail("joint " + std::to_string(j) + " of the file has no parent before it");
        }
        const int added =
            root ? skeleton.CreateRoot(name) : skeleton.AddJoint(parent, name + "_b", name);
        if (added != j) {
            return Fail("joint " + std::to_string(j) + " of the file does not fit the skeleton");
        }
        skeleton.Joint(j).m_group = group;
        skeleton.Joint(j).m_attributes = attributes;
    }
    for (int j = 0; j < count; ++j) {
        OrderChildSlots(skeleton, j, children[static_cast<std::size_t>(j)]);
    }
    return true;
}

// The joints were added in record order, which fills the child slots in ascending order; the
// file's child list gives the order the user had, so that a loaded skeleton saves back the same.
// Only children that are the joint's own move; the rest keep their order behind them.
void CScmFile::OrderChildSlots(CSkeleton& skeleton, int joint,
                               const std::array<std::int32_t, SCM_JOINT_CHILDREN>& children) {
    std::vector<std::int16_t> slots;
    for (std::int32_t child : children) {
        if (skeleton.IsJoint(child) && skeleton.ParentOf(child) == joint) {
            const std::int16_t bone = skeleton.Joint(child).m_incomingBone;
            if (std::find(slots.begin(), slots.end(), bone) == slots.end()) {
                slots.push_back(bone);
            }
        }
    }
    std::int16_t* own = skeleton.Joint(joint).m_childBones;
    for (int slot = 0; slot < JOINT_MAX_CHILDREN; ++slot) {
        if (own[slot] != -1 && std::find(slots.begin(), slots.end(), own[slot]) == slots.end()) {
            slots.push_back(own[slot]);
        }
    }
    slots.resize(JOINT_MAX_CHILDREN, -1);
    std::copy(slots.begin(), slots.end(), own);
}

bool CScmFile::ReadSkeleton(CSkeleton& skeleton) {
    skeleton.ResetSkeleton();
    if (!ReadSkeletonRecords(skeleton)) {
        skeleton.ResetSkeleton();
        return false;
    }
    return true;
}

bool CScmFile::ScanFrames(const StoredAnimation& animation, std::uint32_t frames, int joints,
                          std::int64_t dataEnd) {
    for (std::uint32_t f = 0; f < frames; ++f) {
        if (!AddObject(FrameName(animation.name, f + 1), GetPosition())) {
            return false;
        }
        m_rowAnimation.push_back(static_cast<int>(m_animations.size()));
        for (int j = 0; j < joints; ++j) {
            const std::uint8_t flags = ReadByte();
            if (HitEnd() || GetPosition() > dataEnd || !Skip(CPackedTransform::ValueBytes(flags)) ||
                GetPosition() > dataEnd) {
                m_scanFailure = "the animation '" + animation.name + "' ends inside a frame";
                return false;
            }
        }
    }
    return true;
}

bool CScmFile::ScanAnimations(int joints) {
    if (!GoToSection(5, "animations")) {
        return false;
    }
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_ANIMATION_HEADER_BYTES, "animations")) {
        return false;
    }
    for (std::uint32_t a = 0; a < count; ++a) {
        StoredAnimation animation;
        animation.name = ReadName(SCM_NAME_WIDTH);
        ReadUInt32();
        const std::uint32_t frames = ReadUInt32();
        animation.rate = ReadFloat();
        ReadByte();
        const std::uint32_t size = ReadUInt32();
        const std::int64_t dataEnd = GetPosition() + std::int64_t{size};
        if (HitEnd() || !Need(size)) {
            return Fail("the file ends inside its animations");
        }
        // Frames of no joints hold nothing to play, so a file without joints lists none.
        if (joints > 0 && !ScanFrames(animation, frames, joints, dataEnd)) {
            return Fail(m_scanFailure.empty() ? "there is not enough memory" : m_scanFailure);
        }
        m_animations.push_back(animation);
        Seek(dataEnd);
    }
    return true;
}

void CScmFile::ScanObjects() {
    ClearObjects();
    m_rowAnimation.clear();
    m_animations.clear();
    m_scanFailure.clear();
    const int joints = ReadJointCount();
    if (joints < 0 || !ScanAnimations(joints)) {
        m_scanFailure = m_error.empty() ? "the file ends inside its animations" : m_error;
        ClearObjects();
        m_rowAnimation.clear();
        m_animations.clear();
    }
    SetScanned();
}

bool CScmFile::RefuseFrames(CAnimation& animation, bool skeletonGiven, const std::string& reason) {
    if (skeletonGiven) {
        animation.AllocJointFrames(0, 0);
    } else {
        animation.ClearAnimation();
    }
    return Fail(reason);
}

bool CScmFile::ReadFrameRows(CAnimation& animation, int start, int count, int joints) {
    if (!animation.AllocJointFrames(count, joints)) {
        return Fail("there is not enough memory");
    }
    std::uint8_t values[CPackedTransform::MAX_BYTES];
    for (int i = 0; i < count; ++i) {
        Seek(Object(start + i).offset);
        std::span<JointTransform> elements = animation.GetJointFrame(i);
        for (int j = 0; j < joints; ++j) {
            const std::uint8_t flags = ReadByte();
            const std::size_t bytes = CPackedTransform::ValueBytes(flags);
            for (std::size_t b = 0; b < bytes; ++b) {
                values[b] = ReadByte();
            }
            if (HitEnd()) {
                return Fail("the file ends inside a frame");
            }
            elements[static_cast<std::size_t>(j)] = CPackedTransform::Decode(flags, values);
        }
    }
    return true;
}

bool CScmFile::ReadFrames(CAnimation& animation, bool skeletonGiven, int sequence, int frame) {
    if (!skeletonGiven) {
        animation.ClearAnimation();
    }
    if (!CheckHeader() || (!skeletonGiven && !ReadSkeleton(animation.Skeleton()))) {
        return RefuseFrames(animation, skeletonGiven, m_error);
    }
    const int joints = animation.Skeleton().UsedJoints();
    const int stored = ReadJointCount();
    if (stored < 0) {
        return RefuseFrames(animation, skeletonGiven, m_error);
    }
    if (stored != joints) {
        return RefuseFrames(animation, skeletonGiven,
                            "the file's joints are not those of the skeleton");
    }
    animation.RefreshJointColumns();
    EnsureScanned();
    int count = 0;
    std::vector<std::string> names;
    ListFrameNames(count, names, 0);
    if (names.empty()) {
        return RefuseFrames(animation, skeletonGiven,
                            m_scanFailure.empty() ? "the file holds no animation frames"
                                                  : m_scanFailure);
    }
    int start = 0;
    if (!CAnimation::SelectFrames(start, count, names, sequence, frame) || count < 1 ||
        start + count > ObjectCount()) {
        return RefuseFrames(animation, skeletonGiven, "the file has no such frame or sequence");
    }
    if (!ReadFrameRows(animation, start, count, joints)) {
        return RefuseFrames(animation, skeletonGiven, m_error);
    }
    // The frames read belong to the animation of the first of them, whose rate and name they
    // take: two animations of one name stay apart.
    const StoredAnimation& source =
        m_animations[static_cast<std::size_t>(m_rowAnimation[static_cast<std::size_t>(start)])];
    animation.SetKind(ANIMATION_KIND_SCM);
    animation.SetFrameRate(source.rate);
    animation.SetName(source.name);
    return true;
}

bool CScmFile::ListMeshes(int& count, std::vector<std::string>& names) {
    count = 0;
    names.clear();
    std::uint32_t meshes = 0;
    if (!GoToSection(2, "meshes") || !ReadCount(meshes, SCM_EMPTY_MESH_BYTES, "meshes")) {
        return false;
    }
    for (std::uint32_t m = 0; m < meshes; ++m) {
        const std::int64_t start = GetPosition();
        names.push_back(ReadName(SCM_NAME_WIDTH));
        if (!Seek(start) || !SkipMeshBody()) {
            names.clear();
            return false;
        }
    }
    count = static_cast<int>(names.size());
    return true;
}

bool CScmFile::ListMaterials(int& count, std::vector<std::string>& names, int meshIndex) {
    count = 0;
    names.clear();
    auto mesh = std::unique_ptr<CMesh>(new (std::nothrow) CMesh);
    if (!mesh ||
        !mesh->Allocate(SCM_MAX_ELEMENTS, SCM_MAX_ELEMENTS, SCM_MAX_ELEMENTS, SCM_MAX_ELEMENTS)) {
        return Fail("there is not enough memory");
    }
    if (!ReadMesh(*mesh, meshIndex)) {
        return false;
    }
    count = mesh->ListMaterialNames(names);
    return true;
}

bool CScmFile::ListTextureEntries(std::vector<ScmTextureEntry>& entries) {
    entries.clear();
    if (!GoToSection(1, "textures") || !ReadTextureEntries(entries)) {
        entries.clear();
        return false;
    }
    return true;
}

bool CScmFile::ListTextures(int& count, std::vector<std::string>& names) {
    std::vector<ScmTextureEntry> entries;
    const bool listed = ListTextureEntries(entries);
    names.clear();
    for (const ScmTextureEntry& entry : entries) {
        names.push_back(entry.name);
    }
    count = static_cast<int>(names.size());
    return listed;
}

bool CScmFile::ListEvents(std::vector<std::string>& names) {
    names.clear();
    std::uint32_t count = 0;
    if (!GoToSection(4, "events") || !ReadCount(count, SCM_EVENT_WIDTH, "events")) {
        return false;
    }
    for (std::uint32_t e = 0; e < count; ++e) {
        names.push_back(ReadName(SCM_EVENT_WIDTH));
    }
    return true;
}

bool CScmFile::ReadTexture(C3dImage& image, std::string& name, int index) {
    image.Clear();
    name.clear();
    std::uint32_t count = 0;
    if (!GoToSection(1, "textures") || !ReadCount(count, SCM_TEXTURE_RECORD_BYTES, "textures")) {
        return false;
    }
    if (index < 0 || static_cast<std::uint32_t>(index) >= count) {
        return Fail("the file has no texture " + std::to_string(index));
    }
    for (int k = 0; k < index; ++k) {
        if (!SkipTexture()) {
            return false;
        }
    }
    const std::string stored = ReadName(SCM_NAME_WIDTH);
    std::uint8_t rgb[SCM_PALETTE_BYTES];
    for (std::uint8_t& byte : rgb) {
        byte = ReadByte();
    }
    const std::uint32_t width = ReadUInt32();
    const std::uint32_t height = ReadUInt32();
    if (HitEnd() || width < 1 || height < 1 || width > C3D_IMAGE_MAX_SIDE ||
        height > C3D_IMAGE_MAX_SIDE) {
        return Fail("texture " + std::to_string(index) + " has no size the program can hold");
    }
    if (!Need(std::uint64_t{width} * height)) {
        return Fail("the file ends inside its textures");
    }
    if (!image.Create(static_cast<int>(width), static_cast<int>(height), 8)) {
        return Fail("there is not enough memory");
    }
    for (std::size_t i = 0; i < 256; ++i) {
        image.Palette()[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
    }
    // The file holds the rows of a bottom-up bitmap: its first row is the image's bottom row.
    for (int row = 0; row < static_cast<int>(height); ++row) {
        std::uint8_t* pixels = image.Row(static_cast<int>(height) - 1 - row);
        if (Read(pixels, width) != width) {
            image.Clear();
            return Fail("the file ends inside its textures");
        }
    }
    name = stored;
    return true;
}

std::optional<std::string> CScmFile::WriteMesh(CMesh& mesh, const ScmTextureLookup& textureOf,
                                               const CSkeleton* skeleton, bool withLod,
                                               std::string& notKept) {
    m_error.clear();
    notKept.clear();
    if (mesh.VertexCount() == 0) {
        m_error = "the model has no vertices";
        return std::nullopt;
    }
    // With withLod the collapse records are made complete here, before the first byte is
    // written: they go last into the file, and they must describe the mesh as it is written.
    const std::string target = m_targetPath.empty() ? GetFilePath() : m_targetPath;
    CScmWriter writer(*this, mesh, textureOf, skeleton, withLod);
    if (!IsOpen() || !writer.Write(target)) {
        m_error = "the file could not be written";
        return std::nullopt;
    }
    notKept = writer.NotKept();
    return FullPath(target);
}
