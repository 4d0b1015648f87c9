/*
 * Reads a model file made of named sections, either as a mesh posed at one frame or as a run of
 * vertex frames for an animation. ReadCheckedHeader must come first, since the counts it leaves in
 * m_header size every later read. GoToBlock then looks each section up by name from the start of
 * the file, so the sections after the header may come in any order. ScanObjects lists the frames
 * with their offsets, which ReadFrames uses to reach the chosen ones. Failures leave their reason
 * in m_error, and ReadMesh and ReadFrames clear their target when they fail.
 */
#include "formats/CFmFile.h"

#include "mesh/CMesh.h"
#include "mesh/CVertexSet.h"
#include "mesh/MeshLimits.h"
#include "skeleton/CAnimation.h"
#include "skeleton/VertexNormalTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// FindSection compares these names whole and with letter case, so they must match the file's text
// exactly.
constexpr const char* SECTION_TRIANGLES = "tris";
constexpr const char* SECTION_FRAMES = "frames";
constexpr const char* SECTION_TEXCOORDS = "st coord";
constexpr const char* SECTION_MESH_NODES = "mesh nodes";
constexpr const char* SECTION_SKINS = "skin";
// The header section's data: ten int32.
constexpr int FM_HEADER_DATA_BYTES = 40;
// A frame's name follows its scale and translation.
constexpr int FM_FRAME_NAME_OFFSET = 24;

std::string Count(std::int64_t n, const char* what) {
    return std::to_string(n) + " " + what;
}

// A skin side of 0 would divide by zero; such a file keeps its coordinates unscaled.
float SkinSide(std::int32_t side) {
    return side == 0 ? 1.0f : static_cast<float>(side);
}

} // namespace

// The result is always false, so a caller can record the reason and leave in one statement. A
// later call overwrites the earlier reason.
bool CFmFile::Fail(const std::string& reason) {
    m_error = reason;
    return false;
}

// Takes exactly width bytes even when the name ends sooner, so the next field is read from its
// proper place. A name without a terminator gives all width characters. The buffer has
// FM_SKIN_NAME_BYTES, so width must not be larger.
std::string CFmFile::ReadNameField(int width) {
    std::array<char, FM_SKIN_NAME_BYTES> field{};
    for (int i = 0; i < width; ++i) {
        field[static_cast<std::size_t>(i)] = static_cast<char>(ReadByte());
    }
    return std::string(field.data(), strnlen(field.data(), static_cast<std::size_t>(width)));
}

// On success the position is at the section's data and size holds its length; otherwise size is
// untouched. The first section of that name wins.
bool CFmFile::FindSection(const char* name, std::int64_t& size) {
    Seek(0);
    const std::int64_t length = GetLength();
    // Each step passes at least a section header, so the walk ends.
    while (BytesLeft() >= FM_SECTION_HEADER_BYTES) {
        const std::string found = ReadNameField(FM_SECTION_NAME_BYTES);
        ReadInt32(); // version
        const std::int32_t bytes = ReadInt32();
        const std::int64_t data = GetPosition();
        // Data at 100 with 40 bytes puts the next header at 140; in a file of 130 bytes the search
        // stops here. A negative size would move the walk backwards, and it might never end. The
        // sum is 64-bit, so a huge size cannot wrap round.
        if (bytes < 0 || data + bytes > length) {
            return false;
        }
        if (found == name) {
            size = bytes;
            return true;
        }
        Seek(data + bytes);
    }
    return false;
}

bool CFmFile::ReadHeader() {
    Seek(0);
    ReadNameField(FM_SECTION_NAME_BYTES); // the first section is the header, whatever its name
    ReadInt32();                          // version
    const std::int32_t size = ReadInt32();
    // A header section longer than the ten fields is accepted. Its extra bytes do no harm, because
    // FindSection steps over sections by their recorded size.
    if (HitEnd() || size < FM_HEADER_DATA_BYTES || BytesLeft() < FM_HEADER_DATA_BYTES) {
        return Fail("the file ends inside its header");
    }
    // This list is in file order, four bytes a field; moving an entry would put the wrong numbers
    // into the fields.
    for (std::int32_t* field :
         {&m_header.skinWidth, &m_header.skinHeight, &m_header.frameSize, &m_header.skinCount,
          &m_header.vertexCount, &m_header.texCoordCount, &m_header.triangleCount,
          &m_header.glCommandCount, &m_header.frameCount, &m_header.meshNodeCount}) {
        *field = ReadInt32();
    }
    return true;
}

bool CFmFile::SeekBlock(FmBlock block, std::int64_t& bytes) {
    // Indexed by the block's enumerator value, so the names must keep the order of FmBlock.
    static constexpr const char* NAMES[] = {SECTION_SKINS, SECTION_TEXCOORDS, SECTION_TRIANGLES,
                                            SECTION_FRAMES, SECTION_MESH_NODES};
    const char* name = NAMES[static_cast<int>(block)];
    if (!FindSection(name, bytes)) {
        return Fail(std::string("the file has no section \"") + name + "\"");
    }
    return true;
}

// Leaves the position at the block's first record. The section must exist even when count is 0, so
// a file without skins still needs its "skin" section.
bool CFmFile::GoToBlock(FmBlock block, std::int64_t count, std::int64_t recordBytes,
                        const char* what) {
    std::int64_t bytes = 0;
    if (!SeekBlock(block, bytes)) {
        return false;
    }
    // Ten records of 12 bytes need 120, so a section of 100 bytes is refused even if the file goes
    // on after it. Both factors come from 32-bit values, so their 64-bit product cannot overflow.
    if (count * recordBytes > std::min(bytes, BytesLeft())) {
        return Fail("the file ends inside its " + std::string(what) + " (" + Count(count, what) +
                    " of " + std::to_string(recordBytes) + " bytes each)");
    }
    return true;
}

bool CFmFile::ReadCheckedHeader() {
    // Drops the counts of an earlier read, so a header that cannot be read leaves none of them
    // behind.
    m_header = FmHeader{};
    if (!ReadHeader()) {
        return false;
    }
    const FmHeader& h = m_header;
    const struct {
        std::int32_t count;
        std::int32_t most;
        const char* what;
    } LIMITS[] = {
        {h.vertexCount, MESH_MAX_ELEMENTS, "vertices"},
        {h.triangleCount, MESH_MAX_ELEMENTS, "triangles"},
        {h.texCoordCount, MESH_MAX_ELEMENTS, "texture coordinates"},
        {h.skinCount, MESH_MAX_MATERIALS, "skins"},
        {h.meshNodeCount, MESH_MAX_GROUPS, "mesh nodes"},
        {h.frameCount, INT32_MAX, "frames"},
    };
    for (const auto& limit : LIMITS) {
        if (limit.count < 0) {
            return Fail("the header gives a negative count of " + std::string(limit.what));
        }
        if (limit.count > limit.most) {
            return Fail("the file holds " + Count(limit.count, limit.what) + ", more than " +
                        std::to_string(limit.most) + " a mesh can take");
        }
    }
    // A frame of no vertices would import as an empty mesh or animate nothing.
    if (h.vertexCount == 0) {
        return Fail("the file has no vertices");
    }
    // Each vertex takes four bytes, so 100 vertices need 400 beyond the frame header. A larger
    // frame size is allowed: frames are stepped by frameSize, which passes over the surplus. This
    // check also lets ReadFrameAt test only frameSize against the file's end.
    const std::int64_t needed = FM_FRAME_HEADER_BYTES + std::int64_t{4} * h.vertexCount;
    if (h.frameSize < needed) {
        return Fail("the header's frame size " + std::to_string(h.frameSize) +
                    " is too small for " + Count(h.vertexCount, "vertices"));
    }
    return true;
}

bool CFmFile::ReadFrameRecord(FmFrame& frame) {
    // Braces evaluate their elements from left to right, which keeps the three reads in file
    // order. Arguments of an ordinary function call would carry no such promise.
    frame.scale = {ReadFloat(), ReadFloat(), ReadFloat()};
    frame.translate = {ReadFloat(), ReadFloat(), ReadFloat()};
    frame.name = ReadNameField(FM_FRAME_NAME_BYTES);
    frame.vertices.resize(static_cast<std::size_t>(m_header.vertexCount));
    for (PackedVertex& packed : frame.vertices) {
        packed.m_x = ReadByte();
        packed.m_y = ReadByte();
        packed.m_z = ReadByte();
        packed.m_normalIndex = ReadByte();
    }
    return !HitEnd() || Fail("the file ends inside a frame");
}

bool CFmFile::ReadFrameAt(std::int64_t offset, FmFrame& frame) {
    if (offset < 0 || offset + m_header.frameSize > GetLength()) {
        return Fail("the file ends inside a frame");
    }
    Seek(offset);
    return ReadFrameRecord(frame);
}

bool CFmFile::ScanFrames() {
    if (!ReadCheckedHeader() ||
        !GoToBlock(FmBlock::Frames, m_header.frameCount, m_header.frameSize, "frames")) {
        return false;
    }
    const std::int64_t start = GetPosition();
    for (std::int32_t f = 0; f < m_header.frameCount; ++f) {
        // With the frames starting at 1000 and a frame size of 440, frame 2 lies at 1880 and its
        // name at 1904. The object stores 1880, the start of the record, because ReadFrameAt reads
        // from there.
        const std::int64_t offset = start + std::int64_t{f} * m_header.frameSize;
        Seek(offset + FM_FRAME_NAME_OFFSET);
        const std::string name = ReadNameField(FM_FRAME_NAME_BYTES);
        if (HitEnd() || !AddObject(name, offset)) {
            return Fail("the frames cannot be listed");
        }
    }
    return true;
}

void CFmFile::ScanObjects() {
    ClearObjects();
    m_scanFailure.clear();
    if (ScanFrames()) {
        SetScanned();
    } else {
        // Kept apart from m_error, which ReadMesh and ReadFrames clear when they start. The frames
        // listed before the failure are dropped, so no partial list remains.
        m_scanFailure = m_error;
        ClearObjects();
    }
}

bool CFmFile::ReadTriangles(CMesh& mesh) {
    const FmHeader& h = m_header;
    if (!GoToBlock(FmBlock::Triangles, h.triangleCount, FM_TRIANGLE_BYTES, "triangles")) {
        return false;
    }
    const int group = mesh.CreateTriGroup("mesh");
    mesh.SetTriGroupDamageJoint(group, 0);
    mesh.SetTriGroupAttributes(group, 0);
    for (int t = 0; t < h.triangleCount; ++t) {
        int corner[3], tex[3];
        for (int& v : corner) {
            v = ReadInt16();
        }
        for (int& v : tex) {
            v = ReadInt16();
        }
        for (int k = 0; k < 3; ++k) {
            // The vertices are not in the mesh yet, so the indexes are checked against the
            // header's counts. With 100 vertices 99 passes and 100 is refused. With no texture
            // coordinates every triangle is refused.
            if (corner[k] < 0 || corner[k] >= h.vertexCount) {
                return Fail("triangle " + std::to_string(t) + " names vertex " +
                            std::to_string(corner[k]) + ", but the file has " +
                            Count(h.vertexCount, "vertices"));
            }
            if (tex[k] < 0 || tex[k] >= h.texCoordCount) {
                return Fail("triangle " + std::to_string(t) + " names texture coordinate " +
                            std::to_string(tex[k]) + ", but the file has " +
                            std::to_string(h.texCoordCount));
            }
        }
        // The files wind their triangles the other way round.
        const int index = mesh.AddTriangle(corner[2], corner[1], corner[0]);
        // Texture and normal corners are reversed like the vertex corners, so each corner keeps
        // its own data. Normals use the vertex indexes because ReadVertices adds one normal per
        // vertex, in the same order.
        mesh.SetTexTriangle(index, tex[2], tex[1], tex[0]);
        mesh.SetNormalTriangle(index, corner[2], corner[1], corner[0]);
        mesh.SetTriangleGroup(index, group);
    }
    mesh.SetTriangleCount(h.triangleCount);
    return true;
}

bool CFmFile::ReadVertices(CMesh& mesh, int frame) {
    const FmHeader& h = m_header;
    if (frame < 0 || frame >= h.frameCount) {
        return Fail("the file has no frame " + std::to_string(frame) + " (it holds " +
                    Count(h.frameCount, "frames") + ")");
    }
    if (!GoToBlock(FmBlock::Frames, h.frameCount, h.frameSize, "frames")) {
        return false;
    }
    FmFrame record;
    if (!ReadFrameAt(GetPosition() + std::int64_t{frame} * h.frameSize, record)) {
        return false;
    }
    // Holds no vertices of its own; it supplies the record's scale and translation to Decode.
    VertexFrame decoder{record.scale, record.translate, {}};
    for (const PackedVertex& packed : record.vertices) {
        mesh.AddVertex(decoder.Decode(packed));
        mesh.AddNormal(VertexNormalOfIndex(packed.m_normalIndex));
    }
    mesh.SetObjectName(record.name);
    return true;
}

bool CFmFile::ReadTexCoords(CMesh& mesh) {
    const FmHeader& h = m_header;
    if (!GoToBlock(FmBlock::TexCoords, h.texCoordCount, FM_TEXCOORD_BYTES, "texture coordinates")) {
        return false;
    }
    const float width = SkinSide(h.skinWidth);
    const float height = SkinSide(h.skinHeight);
    for (int i = 0; i < h.texCoordCount; ++i) {
        const float s = ReadInt16();
        const float t = ReadInt16();
        // On a skin 256 wide, an s of 64 becomes 0.25. Both values are floats by now, so the
        // division keeps its fraction.
        mesh.AddTexVertex({s / width, t / height, 0.0f});
    }
    return true;
}

bool CFmFile::ReadMeshNodes(CMesh& mesh) {
    const FmHeader& h = m_header;
    if (!GoToBlock(FmBlock::MeshNodes, h.meshNodeCount, FM_MESH_NODE_BYTES, "mesh nodes")) {
        return false;
    }
    std::array<std::uint8_t, FM_MASK_BYTES> mask{};
    CVertexSet members;
    for (int n = 0; n < h.meshNodeCount; ++n) {
        // The triangle bits are passed over: the groups are made of vertices.
        Seek(GetPosition() + FM_MASK_BYTES);
        for (std::uint8_t& byte : mask) {
            byte = ReadByte();
        }
        // These two values are unused, but reading them brings the position to the next node's
        // record.
        ReadInt16(); // first GL command
        ReadInt16(); // GL command count
        members.LoadBytes(mask.data(), FM_MASK_BYTES);
        const int group = mesh.CreateVertexGroup("MeshNode" + std::to_string(n));
        // The mask can have more bits than the mesh has vertices. With 100 vertices, a set bit 120
        // ends the loop instead of naming a missing vertex. The bound is the mesh's own count, so
        // ReadVertices must have run.
        for (int v = members.FindSet(0, 1); v >= 0 && v < mesh.VertexCount();
             v = members.FindSet(v + 1, 1)) {
            mesh.AddGroupToVertex(v, group, MESH_NONE);
        }
    }
    return true;
}

bool CFmFile::ReadSkins(CMesh& mesh) {
    const FmHeader& h = m_header;
    if (!GoToBlock(FmBlock::Skins, h.skinCount, FM_SKIN_NAME_BYTES, "skins")) {
        return false;
    }
    for (int i = 0; i < h.skinCount; ++i) {
        // The header has one skin size, so every material gets the same width and height.
        mesh.AddMaterial(ReadNameField(FM_SKIN_NAME_BYTES), h.skinWidth, h.skinHeight);
    }
    if (mesh.MaterialCount() > 0) {
        mesh.SetTriGroupMaterial(0, 0);
    }
    return true;
}

bool CFmFile::ReadMeshParts(CMesh& mesh, int frame) {
    // The order matters: the header gives the counts, the skins need the group made by
    // ReadTriangles, and the mesh nodes need the vertices. The chain stops at the first failure,
    // so m_error keeps that reason.
    return ReadCheckedHeader() && ReadTriangles(mesh) && ReadVertices(mesh, frame) &&
           ReadTexCoords(mesh) && ReadMeshNodes(mesh) && ReadSkins(mesh);
}

bool CFmFile::RefuseMesh(CMesh& mesh) {
    mesh.Clear();
    return false;
}

bool CFmFile::ReadMesh(CMesh& mesh, int frame) {
    m_error.clear();
    mesh.Clear();
    if (!ReadMeshParts(mesh, frame)) {
        return RefuseMesh(mesh);
    }
    // Most part readers do not test for the end themselves, so this catches a read that ran past
    // it.
    if (HitEnd()) {
        Fail("the file ends inside its records");
        return RefuseMesh(mesh);
    }
    mesh.EnsureDefaults();
    return true;
}

bool CFmFile::RefuseFrames(CAnimation& animation, const std::string& reason) {
    animation.ClearAnimation();
    // Callers may pass m_error itself as the reason, so it must not be cleared before this call.
    return Fail(reason);
}

bool CFmFile::ReadFrames(CAnimation& animation, int sequence, int frame) {
    m_error.clear();
    animation.ClearAnimation();
    if (!ReadCheckedHeader()) {
        return RefuseFrames(animation, m_error);
    }
    EnsureScanned();
    if (!IsScanned()) {
        return RefuseFrames(animation, m_scanFailure);
    }
    int count = 0;
    std::vector<std::string> names;
    ListFrameNames(count, names, 0);
    int first = 0;
    int run = 0;
    // With 10 frames, a first of 6 and a run of 4 just fit, while a run of 5 would reach 11 and is
    // refused. The loop below relies on this when it looks up each object.
    if (!CAnimation::SelectFrames(first, run, names, sequence, frame) || run < 1 ||
        first + run > ObjectCount()) {
        return RefuseFrames(animation, "the file has no such sequence or frame");
    }
    if (!animation.AllocVertexFrames(run, m_header.vertexCount)) {
        return RefuseFrames(animation, "out of memory");
    }
    FmFrame record;
    for (int i = 0; i < run; ++i) {
        if (!ReadFrameAt(Object(first + i).offset, record)) {
            return RefuseFrames(animation, m_error);
        }
        VertexFrame* target = animation.GetVertexFrame(i);
        target->m_scale = record.scale;
        target->m_translate = record.translate;
        // The packed bytes are copied without decoding, so each frame needs its own scale and
        // translation beside them. Record and target are both sized by m_header.vertexCount, so
        // the copy fits.
        std::copy(record.vertices.begin(), record.vertices.end(), target->m_vertices.begin());
    }
    std::string base;
    int number = 0;
    // The animation is named after the base part of the first chosen frame's name; the number is
    // not used.
    SplitFrameName(names[static_cast<std::size_t>(first)], base, number);
    animation.SetName(base);
    animation.SetKind(ANIMATION_KIND_VERTEX);
    animation.SetFrameRate(FM_FRAME_RATE);
    return true;
}
