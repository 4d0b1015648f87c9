/*
 * Parses the nested chunks of a 3D Studio file by recursive descent, from the main chunk through
 * the editor chunk and named objects to triangle meshes, or straight from a known triangle-mesh
 * offset. The mode decides what a triangle mesh yields: a table row, new mesh elements, or
 * positions laid over existing vertices. Indices in the file count from their own object, so the
 * vertex and triangle bases taken at the start of each mesh shift them into the shared mesh. A
 * failure at any depth records its reason and returns false up through each walk. FinishMesh
 * belongs after the last object, once the vertex count is final.
 */
#include "formats/C3dsReader.h"

#include "formats/C3dsLayout.h"
#include "mesh/CMesh.h"
#include "platform/CDataFile.h"

#include <algorithm>
#include <cstdio>

namespace {

// Four hex digits with the prefix and the NUL take 7 of the 8 bytes, as in 0x4110, so no 16-bit id
// is cut short.
std::string Hex(std::uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", id);
    return text;
}

float Clamped(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

C3dsReader::C3dsReader(CDataFile& file, C3dsReadMode mode, CMesh* mesh)
    : m_file(file), m_mode(mode), m_mesh(mesh), m_vertexGroup(MESH_NONE) {}

// Returns false so that a caller can refuse and give the reason in one statement. The first reason
// is kept for the reader's whole life, so a later failure on the same reader doesn't replace it.
bool C3dsReader::Fail(std::string reason) {
    if (m_error.empty()) {
        m_error = std::move(reason);
    }
    return false;
}

// The id has just been read. A chunk shorter than its header or reaching past the chunk that
// holds it would make the walk loop or read another chunk's bytes as its own.
bool C3dsReader::OpenChunk(std::uint16_t id, std::int64_t parentEnd, Chunk& chunk) {
    chunk.id = id;
    // The position is already past the id, so the chunk began 2 bytes earlier. With the id at
    // offset 100 and a length of 20 the chunk ends at 120, and a parent that ends at 118 refuses
    // it. The ends are 64-bit, so a length near the 32-bit limit cannot wrap round to a small
    // offset.
    chunk.start = m_file.GetPosition() - 2;
    const std::uint32_t length = m_file.ReadUInt32();
    chunk.end = chunk.start + length;
    if (m_file.HitEnd() || length < C3DS_HEADER_BYTES || chunk.end > parentEnd) {
        return Fail("the chunk " + Hex(id) + " at offset " + std::to_string(chunk.start) +
                    (m_file.HitEnd() || chunk.end > parentEnd ? " runs past the chunk that holds it"
                                                              : " is shorter than its header"));
    }
    return true;
}

// Calls handle for each sub-chunk between from and the chunk's end, and stops at the first one
// that fails. OpenChunk guarantees a length of at least 6, so position grows on each pass and the
// loop ends.
template <class Handle>
bool C3dsReader::WalkChildren(const Chunk& chunk, std::int64_t from, Handle handle) {
    std::int64_t position = from;
    while (chunk.end - position >= C3DS_HEADER_BYTES) {
        // Seeking by the recorded end, not by where the handler stopped, lets a handler ignore a
        // chunk or read only part of it.
        m_file.Seek(position);
        Chunk child;
        if (!OpenChunk(m_file.ReadUInt16(), chunk.end, child) || !handle(child)) {
            return false;
        }
        position = child.end;
    }
    m_file.Seek(chunk.end);
    return true;
}

// Names end at their NUL, which must lie inside the chunk; characters beyond keep are read and
// dropped, as the names the format's tools write fit in that many.
bool C3dsReader::ReadName(const Chunk& chunk, int keep, const char* empty, std::string& name) {
    name.clear();
    while (m_file.GetPosition() < chunk.end) {
        const std::uint8_t c = m_file.ReadByte();
        if (c == 0) {
            if (name.empty()) {
                name = empty;
            }
            return true;
        }
        // Characters past the limit are still consumed, since what follows the name is read from
        // the position just after its NUL.
        if (static_cast<int>(name.size()) < keep) {
            name += static_cast<char>(c);
        }
    }
    return Fail("the name in the chunk " + Hex(chunk.id) + " at offset " +
                std::to_string(chunk.start) + " has no end");
}

// Checking the room first keeps the item loops inside their chunk: 100 vertices of 12 bytes need
// 1200 bytes after the count. Bytes left over are allowed, because a face list carries its
// sub-chunks there.
bool C3dsReader::ReadCount(const Chunk& chunk, int itemBytes, const char* what, int& count) {
    count = m_file.ReadUInt16();
    const std::int64_t room = chunk.end - m_file.GetPosition();
    if (room < 0 || static_cast<std::int64_t>(count) * itemBytes > room) {
        return Fail("the " + std::string(what) + " of object '" + m_objectName + "' holds " +
                    std::to_string(count) + " items in " +
                    std::to_string(std::max<std::int64_t>(room, 0)) + " bytes");
    }
    return true;
}

bool C3dsReader::ReadFile() {
    m_file.Seek(0);
    const std::int64_t length = m_file.GetLength();
    if (length < C3DS_HEADER_BYTES || m_file.ReadUInt16() != C3DS_MAIN) {
        return Fail("the file does not begin with a 3D Studio main chunk");
    }
    Chunk main;
    return OpenChunk(C3DS_MAIN, length, main) && ReadMain(main);
}

bool C3dsReader::ReadMain(const Chunk& chunk) {
    return WalkChildren(chunk, chunk.start + C3DS_HEADER_BYTES, [this](const Chunk& child) {
        // A sub-chunk with another id counts as handled, so the walk steps over it; only a fault
        // inside a wanted chunk makes this false.
        return child.id != C3DS_EDITOR || ReadEditor(child);
    });
}

bool C3dsReader::ReadEditor(const Chunk& chunk) {
    return WalkChildren(chunk, chunk.start + C3DS_HEADER_BYTES, [this](const Chunk& child) {
        return child.id != C3DS_NAMED_OBJECT || ReadNamedObject(child);
    });
}

bool C3dsReader::ReadNamedObject(const Chunk& chunk) {
    if (!ReadName(chunk, C3DS_OBJECT_NAME_CHARS, "Default", m_objectName)) {
        return false;
    }
    // The name has no fixed length, so the sub-chunks begin wherever ReadName stopped, not at a
    // set distance from the header.
    return WalkChildren(chunk, m_file.GetPosition(), [this](const Chunk& child) {
        if (child.id != C3DS_TRIANGLE_MESH) {
            return true;
        }
        // The scan must return before m_mesh is used, since it may be null in this mode. The
        // recorded offset is that of the chunk's id, which is where ReadTriangleMeshAt starts
        // reading.
        if (m_mode == C3dsReadMode::Scan) {
            m_file.AddObject(m_objectName, child.start);
            return true;
        }
        m_vertexGroup = m_mesh->CreateVertexGroup(m_objectName);
        return ReadTriangleMesh(child);
    });
}

bool C3dsReader::ReadTriangleMeshAt(std::int64_t offset, const std::string& name) {
    m_objectName = name;
    m_file.Seek(offset);
    const std::uint16_t id = m_file.ReadUInt16();
    if (id != C3DS_TRIANGLE_MESH) {
        return Fail("the object '" + name + "' has no triangle mesh at offset " +
                    std::to_string(offset));
    }
    Chunk chunk;
    // The chunks around this one are not walked here, so the end of the file is the only outer
    // bound to hold it to.
    if (!OpenChunk(id, m_file.GetLength(), chunk)) {
        return false;
    }
    if (m_mode == C3dsReadMode::SingleObject) {
        m_vertexGroup = m_mesh->CreateVertexGroup(name);
    }
    return ReadTriangleMesh(chunk);
}

// Reads one object on top of what the mesh already holds. The bases must be taken before any
// sub-chunk is read, as they mark where this object's own elements start. In frames mode the
// mapping and face chunks count as handled without being read, so the first frame's triangles stay
// as they are.
bool C3dsReader::ReadTriangleMesh(const Chunk& chunk) {
    m_vertexBase = m_mesh->VertexCount();
    m_triangleBase = m_mesh->TriangleCount();
    m_frameVertices = 0;
    const bool frames = m_mode == C3dsReadMode::Frames;
    const bool walked =
        WalkChildren(chunk, chunk.start + C3DS_HEADER_BYTES, [this, frames](const Chunk& child) {
            switch (child.id) {
            case C3DS_VERTEX_LIST:
                return frames ? ReadFramePositions(child) : ReadVertexList(child);
            case C3DS_MAPPING:
                return frames || ReadMapping(child);
            case C3DS_FACE_LIST:
                return frames || ReadFaceList(child);
            default:
                return true;
            }
        });
    return walked && EndTriangleMesh();
}

bool C3dsReader::ReadVertexList(const Chunk& chunk) {
    int count = 0;
    if (!ReadCount(chunk, 12, "vertex list", count)) {
        return false;
    }
    // The total is checked before the first vertex is added: with 8000 vertices present, a list of
    // 200 is refused whole.
    if (m_mesh->VertexCount() + count > MESH_MAX_ELEMENTS) {
        return Fail("the file holds more than 8192 vertices");
    }
    for (int i = 0; i < count; ++i) {
        C3dVector position;
        position.x = m_file.ReadFloat();
        position.y = m_file.ReadFloat();
        position.z = m_file.ReadFloat();
        const int vertex = m_mesh->AddVertex(position);
        if (vertex < 0) {
            return Fail("the file holds more vertices than the mesh can take");
        }
        m_mesh->AddGroupToVertex(vertex, m_vertexGroup, MESH_NONE);
    }
    return true;
}

// A frame's positions replace the first frame's, vertex for vertex; an object of another size
// cannot be a frame of the same animation.
bool C3dsReader::ReadFramePositions(const Chunk& chunk) {
    int count = 0;
    if (!ReadCount(chunk, 12, "vertex list", count)) {
        return false;
    }
    // Keeps the writes below inside the vertex array, even when an object holds several vertex
    // lists. Too few positions can only be told at the end of the object, in EndTriangleMesh.
    if (m_frameVertices + count > m_mesh->VertexCount()) {
        return Fail("the object '" + m_objectName + "' has more vertices than the first frame's " +
                    std::to_string(m_mesh->VertexCount()));
    }
    auto vertices = m_mesh->Vertices();
    for (int i = 0; i < count; ++i) {
        C3dVector& position = vertices[static_cast<std::size_t>(m_frameVertices++)];
        position.x = m_file.ReadFloat();
        position.y = m_file.ReadFloat();
        position.z = m_file.ReadFloat();
    }
    return true;
}

// Texture vertex i belongs to vertex i, so an object's coordinates start at its first vertex
// even when an object before it had none.
bool C3dsReader::ReadMapping(const Chunk& chunk) {
    int count = 0;
    if (!ReadCount(chunk, 8, "mapping coordinates", count)) {
        return false;
    }
    PadTexVertices(m_vertexBase);
    if (m_mesh->TexVertexCount() + count > MESH_MAX_ELEMENTS) {
        return Fail("the file holds more than 8192 texture vertices");
    }
    for (int i = 0; i < count; ++i) {
        const float u = m_file.ReadFloat();
        const float v = m_file.ReadFloat();
        // The file's v runs opposite to the mesh's, so a stored 0.25 becomes 0.75. Clamping
        // follows the flip: a stored 1.5 gives -0.5 and ends as 0, so repeats outside 0 to 1 are
        // not kept.
        if (m_mesh->AddTexVertex({Clamped(u), Clamped(1.0f - v), 0.0f}) < 0) {
            return Fail("the file holds more texture vertices than the mesh can take");
        }
    }
    return true;
}

bool C3dsReader::ReadFaceList(const Chunk& chunk) {
    int count = 0;
    if (!ReadCount(chunk, 8, "face list", count)) {
        return false;
    }
    // Material groups number faces from the start of their own face list, so the base is taken
    // again here in case the object had an earlier list.
    m_triangleBase = m_mesh->TriangleCount();
    if (m_triangleBase + count > MESH_MAX_ELEMENTS) {
        return Fail("the file holds more than 8192 triangles");
    }
    // Only vertices read so far for this object count, so a face that comes ahead of its vertex
    // list is refused. With a base of 50 and 8 vertices, corner 7 becomes mesh vertex 57 and
    // corner 8 fails.
    const int vertices = m_mesh->VertexCount() - m_vertexBase;
    for (int f = 0; f < count; ++f) {
        int corner[3];
        for (int& index : corner) {
            index = m_file.ReadUInt16();
        }
        m_file.ReadUInt16(); // edge and wrapping flags: nothing of the mesh keeps them
        const int highest = std::max({corner[0], corner[1], corner[2]});
        if (highest >= vertices) {
            return Fail("face " + std::to_string(f) + " of object '" + m_objectName +
                        "' names vertex " + std::to_string(highest) + " of " +
                        std::to_string(vertices));
        }
        if (m_mesh->AddTriangle(corner[0] + m_vertexBase, corner[1] + m_vertexBase,
                                corner[2] + m_vertexBase) < 0) {
            return Fail("the file holds more triangles than the mesh can take");
        }
    }
    return WalkChildren(chunk, m_file.GetPosition(), [this, count](const Chunk& child) {
        return child.id != C3DS_MATERIAL_GROUP || ReadMaterialGroup(child, count);
    });
}

// The faces are checked before any is assigned, so a refused group changes nothing; with the
// group or material table full the faces keep the group they had.
bool C3dsReader::ReadMaterialGroup(const Chunk& chunk, int faceCount) {
    std::string name;
    int count = 0;
    if (!ReadName(chunk, C3DS_MATERIAL_NAME_CHARS, "Default name", name) ||
        !ReadCount(chunk, 2, "material group", count)) {
        return false;
    }
    std::vector<int> faces(static_cast<std::size_t>(count));
    for (int& face : faces) {
        face = m_file.ReadUInt16();
        if (face >= faceCount) {
            return Fail("the material group '" + name + "' of object '" + m_objectName +
                        "' names face " + std::to_string(face) + " of " +
                        std::to_string(faceCount));
        }
    }
    // Material and triangle group share the name and are looked up before being created, so
    // objects that use the same material name end in one group.
    const int material = m_mesh->FindOrAddMaterial(name);
    int group = m_mesh->FindTriGroup(name);
    if (group == MESH_NONE) {
        group = m_mesh->CreateTriGroup(name);
    }
    if (group == MESH_NONE || material < 0) {
        return true;
    }
    m_mesh->SetTriGroupMaterial(group, material);
    // A face listed in several groups ends in the last one read. With a triangle base of 100, face
    // 2 is triangle 102.
    for (int face : faces) {
        m_mesh->SetTriangleGroup(face + m_triangleBase, group);
    }
    return true;
}

// Checks what is known only once all sub-chunks are read, since they may come in any order.
// Objects with fewer coordinates than vertices are filled up, so texture vertex i still matches
// vertex i for the next object. A mesh with no texture vertices yet is left without them, which
// FinishMesh relies on.
bool C3dsReader::EndTriangleMesh() {
    if (m_mode == C3dsReadMode::Frames) {
        if (m_frameVertices != m_mesh->VertexCount()) {
            return Fail("the object '" + m_objectName + "' has " + std::to_string(m_frameVertices) +
                        " vertices, the first frame " + std::to_string(m_mesh->VertexCount()));
        }
        return true;
    }
    if (m_mesh->TexVertexCount() > m_mesh->VertexCount()) {
        return Fail("the object '" + m_objectName + "' has more mapping coordinates than vertices");
    }
    if (m_mesh->TexVertexCount() > 0) {
        PadTexVertices(m_mesh->VertexCount());
    }
    return true;
}

void C3dsReader::PadTexVertices(int count) {
    // A refused AddTexVertex ends the loop too; without that test a full table would make it run
    // forever.
    while (m_mesh->TexVertexCount() < count && m_mesh->AddTexVertex({}) >= 0) {
    }
}

void C3dsReader::FinishMesh() {
    // No texture vertices means no object had mapping coordinates, and the texture triangles are
    // then left for the caller to set up.
    if (m_mesh->TexVertexCount() == 0) {
        return;
    }
    PadTexVertices(m_mesh->VertexCount());
    for (int t = 0; t < m_mesh->TriangleCount(); ++t) {
        int a = 0, b = 0, c = 0;
        m_mesh->GetTriangle(t, a, b, c);
        m_mesh->SetTexTriangle(t, a, b, c);
    }
}
