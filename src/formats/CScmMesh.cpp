// CScmFile: the mesh section read into a mesh, with its materials and collapse records.
#include "formats/CScmFile.h"

#include "formats/ScmLayout.h"
#include "formats/ScmLodRecords.h"
#include "mesh/CMesh.h"

#include <cstdint>
#include <vector>

// Reads one mesh in two stages: the sections are first copied into a StoredMesh, and BuildMesh
// then makes the mesh from those tables. The collapse records come last, because they are checked
// against the vertex and triangle counts of the built mesh. Group and joint numbers of the file
// serve directly as indices in the mesh, so the build keeps the file's order. ReadMesh runs the
// whole chain and clears the mesh when any step returns false.
bool CScmFile::ReadTriangles(StoredMesh& stored) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_TRIANGLE_BYTES, "triangles", SCM_MAX_ELEMENTS,
                   "the mesh holds more than 8192 triangles")) {
        return false;
    }
    stored.triangles.resize(count);
    for (StoredTriangle& triangle : stored.triangles) {
        for (int k = 0; k < 3; ++k) {
            triangle.corner[k] = ReadUInt16();
            triangle.u[k] = ReadByte();
            triangle.v[k] = ReadByte();
        }
        // Kept as stored; BuildTriangles decides whether the number names a group.
        triangle.group = ReadByte();
    }
    return true;
}

// A vertex is two slots of position, joint and weight, 28 bytes read in all. Only the first slot's
// position is kept, but the second must still be read to reach its joint and weight.
bool CScmFile::ReadVertices(StoredMesh& stored) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_VERTEX_BYTES, "vertices", SCM_MAX_ELEMENTS,
                   "the mesh holds more than 8192 vertices")) {
        return false;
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

// No count precedes these records, and a file that ends early is not reported here: ReadStoredMesh
// tests for the end right after the call.
void CScmFile::ReadGroupRecords(StoredMesh& stored) {
    stored.groups.resize(SCM_GROUP_RECORDS);
    for (StoredGroup& group : stored.groups) {
        // Only the low byte is the texture index, so 0x0103 gives 3.
        group.material = ReadUInt16() & 0xFF;
        group.attributes = ReadInt32();
        group.damageJoint = ReadByte();
        group.name = ReadName(SCM_NAME_WIDTH);
    }
}

// Only the names are needed. Their order matters, since the vertices' joint bytes index this list.
bool CScmFile::ReadJointNames(StoredMesh& stored) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_JOINT_BYTES, "joints", SCM_MAX_JOINTS,
                   "the file holds more than 64 joints")) {
        return false;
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
    // Meshes vary in length, so the wanted one is reached by stepping over each one before it.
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
        // A reason already recorded is kept; the general one is for an end of file that no step
        // reported.
        return m_error.empty() ? Fail("the file ends inside its joints") : false;
    }
    if (!GoToSection(1, "textures") || !ReadTextureEntries(stored.textures)) {
        return false;
    }
    stored.name = name;
    return true;
}

// Needs the vertices in the mesh already. One corner out of range refuses the whole mesh.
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
            // The pair u = 2, v = 5 has entry 2 * 256 + 5 = 517. The reference lets the new index
            // be stored in the table, so the next corner with this pair reuses it.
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
        // Normals use the same indices as the vertices, so triangles that share a vertex share its
        // normal.
        mesh.SetNormalTriangle(t, triangle.corner[0], triangle.corner[1], triangle.corner[2]);
        // A group number beyond the limit does not refuse the mesh; the triangle just belongs to
        // no group.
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
    // If the groups use textures 0 and 2 of three, texture 0 gives the first material, texture 2
    // the next, and texture 1 none.
    for (std::size_t k = 0; k < stored.textures.size(); ++k) {
        int material = -1;
        for (int g = 0; g < SCM_GROUP_RECORDS; ++g) {
            if (stored.groups[static_cast<std::size_t>(g)].material != static_cast<int>(k)) {
                continue;
            }
            // The first group that uses the texture makes the material; later groups share it.
            if (material < 0) {
                const ScmTextureEntry& texture = stored.textures[k];
                material = mesh.AddMaterial(texture.name, texture.width, texture.height);
            }
            mesh.SetTriGroupMaterial(g, material < 0 ? MESH_NONE : material);
        }
    }
}

// The groups are made first and in file order, because BuildTriangles and BuildMaterials pass the
// file's group numbers to the mesh unchanged.
bool CScmFile::BuildMesh(const StoredMesh& stored, CMesh& mesh) {
    mesh.SetMeshName(stored.name);
    for (int g = 0; g < SCM_GROUP_RECORDS; ++g) {
        const StoredGroup& record = stored.groups[static_cast<std::size_t>(g)];
        const int group =
            mesh.CreateTriGroup(record.name.empty() ? ScmDefaultGroupName(g) : record.name);
        mesh.SetTriGroupAttributes(group, record.attributes);
        mesh.SetTriGroupDamageJoint(group, record.damageJoint);
        // This stays in place for a group whose index matches no texture.
        mesh.SetTriGroupMaterial(group, MESH_NONE);
    }
    // One vertex group per joint, in joint order, lets a joint byte serve as the group index.
    for (const std::string& joint : stored.joints) {
        mesh.CreateVertexGroup(joint);
    }
    const int joints = static_cast<int>(stored.joints.size());
    // With 20 joints, joint 19 at weight 100 gives group 19; joint 20, or any joint at weight 0,
    // gives no group.
    auto groupOf = [joints](std::uint8_t joint, std::uint8_t weight) {
        return weight != 0 && joint < joints ? int{joint} : MESH_NONE;
    };
    for (const StoredVertex& vertex : stored.vertices) {
        const int v = mesh.AddVertex(vertex.position);
        const int group2 = groupOf(vertex.joint[1], vertex.weight[1]);
        // Only the second weight is handed on, as 0 when there is no second group. The first
        // weight merely decides whether the first group counts.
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

// The caller's left is the number of block bytes not yet claimed. A false return may leave a
// partly filled record in the list, so the caller must clear it.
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
    // Each texture change takes 8 bytes and each removed triangle 2, so 3 changes and 5 removals
    // add 24 + 10 = 34 bytes to the header.
    const std::uint32_t bytes = static_cast<std::uint32_t>(
        SCM_LOD_HEADER_BYTES + SCM_LOD_TEX_CHANGE_BYTES * changes + 2 * removed);
    if (bytes > left || !records.AddRecord(header[0], header[1], header[2], header[3])) {
        return false;
    }
    left -= bytes;
    // The changes come before the removed triangles, although the header gives the number of
    // removals first.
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
    // The blocks follow the order of the meshes, one for each, so the same index finds both.
    for (int m = 0; m < meshIndex; ++m) {
        if (!SkipLodBlock()) {
            return false;
        }
    }
    const std::uint32_t count = ReadUInt32();
    const std::uint32_t bytes = ReadUInt32();
    if (HitEnd() || !Need(bytes)) {
        return Fail("the file ends inside its collapse records");
    }
    // Records that do not fit give no error here, whereas a block cut off by the end of the file
    // has already failed above and costs the whole mesh.
    ReadLodRecords(count, bytes, mesh);
    return true;
}

void CScmFile::ReadLodRecords(std::uint32_t count, std::uint32_t bytes, CMesh& mesh) {
    CLodRecordList& records = mesh.LodRecords();
    records.Clear();
    records.SetBaseVertexCount(mesh.VertexCount());
    std::uint32_t left = bytes;
    // A count whose headers alone exceed the block is turned down before any record is read. The
    // product needs 64 bits: 268435456 headers of 16 bytes make 4294967296, which would wrap to 0
    // in 32.
    bool whole = std::uint64_t{count} * SCM_LOD_HEADER_BYTES <= left;
    for (std::uint32_t r = 0; whole && r < count; ++r) {
        whole = ReadLodRecord(left, records);
    }
    // The fit is tested only on a list read in full, and one bad record empties the list.
    if (!whole || !ScmLodRecordsFit(records, mesh.VertexCount(), mesh.TriangleCount())) {
        records.Clear();
    }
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
        // Some steps can return false without a reason, so a general one is set and a failed read
        // always has a message.
        if (m_error.empty()) {
            m_error = "the file ends inside its meshes";
        }
        return false;
    }
    return true;
}
