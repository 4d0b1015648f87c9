/*
 * Writes a mesh in a single pass as nested 3D Studio chunks: versions, materials and scale first,
 * then one object with its vertices, mapping and faces. Chunks of known size get their length at
 * once through FixedChunk; the others are opened by BeginChunk and have their length filled in by
 * EndChunk, which seeks back, so the file must be seekable. Chunks must be closed innermost first.
 * Write errors are not tested along the way but once at the end of Write.
 */
#include "formats/C3dsWriter.h"

#include "formats/C3dsLayout.h"
#include "mesh/CMesh.h"
#include "platform/CDataFile.h"

#include <algorithm>

namespace {

// Keeping the end rather than the start preserves a file extension: wall_brick_old.png cut to 12
// characters gives rick_old.png.
std::string LastCharacters(const std::string& text, std::size_t count) {
    return text.size() > count ? text.substr(text.size() - count) : text;
}

// Accepts both kinds of slash whatever the platform. A path without one comes back whole, and one
// that ends in a slash gives an empty name.
std::string AfterLastSeparator(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

float Clamped(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

C3dsWriter::C3dsWriter(CDataFile& file, const CMesh& mesh) : m_file(file), m_mesh(mesh) {}

std::string C3dsWriter::MaterialName(const std::string& name) {
    return LastCharacters(name, C3DS_MATERIAL_NAME_CHARS);
}

std::string C3dsWriter::MapFileName(const std::string& name) {
    return LastCharacters(AfterLastSeparator(name), C3DS_MAP_NAME_CHARS);
}

// The length is patched by EndChunk once the chunk's content is written.
std::int64_t C3dsWriter::BeginChunk(std::uint16_t id) {
    const std::int64_t start = m_file.GetPosition();
    m_file.WriteUInt16(id);
    m_file.WriteUInt32(0);
    return start;
}

void C3dsWriter::EndChunk(std::int64_t start) {
    const std::int64_t end = m_file.GetPosition();
    // The length sits just after the 2-byte id. A chunk from offset 16 to 32 gets the value 16
    // written at offset 18, header included, and the position then returns to 32 so that writing
    // goes on after the chunk.
    m_file.Seek(start + 2);
    m_file.WriteUInt32(static_cast<std::uint32_t>(end - start));
    m_file.Seek(end);
}

// dataBytes leaves out the header, so 4 bytes of data give a length of 10. The caller must write
// exactly that many bytes next, since nothing corrects the length afterwards.
void C3dsWriter::FixedChunk(std::uint16_t id, std::uint32_t dataBytes) {
    m_file.WriteUInt16(id);
    m_file.WriteUInt32(dataBytes + C3DS_HEADER_BYTES);
}

bool C3dsWriter::Write() {
    m_file.Seek(0);
    const std::int64_t main = BeginChunk(C3DS_MAIN);
    FixedChunk(C3DS_VERSION, 4);
    m_file.WriteUInt32(3);
    const std::int64_t editor = BeginChunk(C3DS_EDITOR);
    FixedChunk(C3DS_MESH_VERSION, 4);
    m_file.WriteUInt32(3);
    for (int material = 0; material < m_mesh.MaterialCount(); ++material) {
        WriteMaterial(material);
    }
    FixedChunk(C3DS_MASTER_SCALE, 4);
    m_file.WriteFloat(1.0f);
    const std::int64_t object = BeginChunk(C3DS_NAMED_OBJECT);
    m_file.WriteCString(C3DS_OBJECT_NAME_CHARS + 1, AfterLastSeparator(m_mesh.SourcePath()));
    const std::int64_t triangleMesh = BeginChunk(C3DS_TRIANGLE_MESH);
    WriteVertices();
    WriteMapping();
    WriteFaces();
    EndChunk(triangleMesh);
    EndChunk(object);
    EndChunk(editor);
    EndChunk(main);
    // The flush is tried only when no write has failed, and its own failure counts as well, as
    // bytes still buffered may be refused only then.
    return !m_file.WriteFailed() && m_file.Flush();
}

void C3dsWriter::WriteColor(std::uint16_t id) {
    const std::int64_t start = BeginChunk(id);
    // The same white is given in both colour forms, each a 9-byte chunk, so the colour chunk is 24
    // bytes long.
    for (std::uint16_t kind : {C3DS_COLOR, C3DS_LINEAR_COLOR}) {
        FixedChunk(kind, 3);
        for (int k = 0; k < 3; ++k) {
            m_file.WriteByte(255);
        }
    }
    EndChunk(start);
}

void C3dsWriter::WritePercentage(std::uint16_t id, unsigned percent) {
    const std::int64_t start = BeginChunk(id);
    FixedChunk(C3DS_PERCENTAGE, 2);
    m_file.WriteUInt16(percent);
    EndChunk(start);
}

// The mesh's material name serves twice, as the name of the material and as the file name of its
// texture map, each cut to its own limit.
void C3dsWriter::WriteMaterial(int material) {
    const std::string& name = m_mesh.MaterialName(material);
    const std::int64_t start = BeginChunk(C3DS_MATERIAL);
    const std::int64_t nameChunk = BeginChunk(C3DS_MATERIAL_NAME);
    m_file.WriteCString(C3DS_MATERIAL_NAME_CHARS + 1, MaterialName(name));
    EndChunk(nameChunk);
    for (std::uint16_t id : {C3DS_AMBIENT, C3DS_DIFFUSE, C3DS_SPECULAR}) {
        WriteColor(id);
    }
    for (std::uint16_t id : {C3DS_SHININESS, C3DS_SHININESS_STRENGTH, C3DS_TRANSPARENCY}) {
        WritePercentage(id, 0);
    }
    FixedChunk(C3DS_SHADING, 2);
    m_file.WriteUInt16(2);
    const std::int64_t map = BeginChunk(C3DS_TEXTURE_MAP);
    FixedChunk(C3DS_PERCENTAGE, 2);
    m_file.WriteUInt16(100);
    const std::int64_t fileName = BeginChunk(C3DS_MAP_FILE_NAME);
    m_file.WriteCString(C3DS_MAP_NAME_CHARS + 1, MapFileName(name));
    EndChunk(fileName);
    FixedChunk(C3DS_MAP_TILING, 2);
    m_file.WriteUInt16(256);
    EndChunk(map);
    EndChunk(start);
}

void C3dsWriter::WriteVertices() {
    const int count = m_mesh.VertexCount();
    // The data is the 2-byte count and 12 bytes per position: 8 vertices give 98 bytes and a chunk
    // length of 104.
    FixedChunk(C3DS_VERTEX_LIST, static_cast<std::uint32_t>(count) * 12 + 2);
    m_file.WriteUInt16(static_cast<unsigned>(count));
    for (const C3dVector& position : m_mesh.Vertices()) {
        m_file.WriteFloat(position.x);
        m_file.WriteFloat(position.y);
        m_file.WriteFloat(position.z);
    }
}

// One coordinate per vertex; a mesh without texture vertices writes (0, 1), the stored form of
// (0, 0).
void C3dsWriter::WriteMapping() {
    const int count = m_mesh.VertexCount();
    FixedChunk(C3DS_MAPPING, static_cast<std::uint32_t>(count) * 8 + 2);
    m_file.WriteUInt16(static_cast<unsigned>(count));
    const auto texVertices = m_mesh.TexVertices();
    for (int v = 0; v < count; ++v) {
        const MeshTexVertex tex = v < m_mesh.TexVertexCount()
                                      ? texVertices[static_cast<std::size_t>(v)]
                                      : MeshTexVertex{};
        m_file.WriteFloat(Clamped(tex.u));
        // Undoes the flip made on reading, so 0.75 in the mesh is stored as 0.25. Coordinates
        // outside 0 to 1 are cut to the nearer limit.
        m_file.WriteFloat(Clamped(1.0f - tex.v));
    }
}

// Faces are written in triangle order, so the face number in a material group is simply the
// triangle index. The groups are sub-chunks of the face list and must follow the last face, before
// the list is closed.
void C3dsWriter::WriteFaces() {
    const std::int64_t start = BeginChunk(C3DS_FACE_LIST);
    m_file.WriteUInt16(static_cast<unsigned>(m_mesh.TriangleCount()));
    for (int t = 0; t < m_mesh.TriangleCount(); ++t) {
        int corner[3] = {0, 0, 0};
        m_mesh.GetTriangle(t, corner[0], corner[1], corner[2]);
        for (int index : corner) {
            m_file.WriteUInt16(static_cast<unsigned>(index));
        }
        m_file.WriteUInt16(7); // all three edges visible
    }
    for (int material = 0; material < m_mesh.MaterialCount(); ++material) {
        WriteMaterialGroup(material);
    }
    EndChunk(start);
}

void C3dsWriter::WriteMaterialGroup(int material) {
    const std::int64_t start = BeginChunk(C3DS_MATERIAL_GROUP);
    // The name must be shortened exactly as in WriteMaterial, because the name is all that ties a
    // group to its material.
    m_file.WriteCString(C3DS_MATERIAL_NAME_CHARS + 1, MaterialName(m_mesh.MaterialName(material)));
    int count = 0;
    // The count stands ahead of the face numbers, so the triangles are passed over twice, with the
    // same test both times. A material that no triangle uses still gets a group, with a count of
    // 0.
    for (int t = 0; t < m_mesh.TriangleCount(); ++t) {
        count += m_mesh.TriangleMaterial(t) == material ? 1 : 0;
    }
    m_file.WriteUInt16(static_cast<unsigned>(count));
    for (int t = 0; t < m_mesh.TriangleCount(); ++t) {
        if (m_mesh.TriangleMaterial(t) == material) {
            m_file.WriteUInt16(static_cast<unsigned>(t));
        }
    }
    EndChunk(start);
}
