#pragma once
// Heretic II flexible models (".fm"): one triangle mesh with texture coordinates, skin names,
// mesh nodes (vertex masks) and named key frames whose vertices are packed into bytes. The file
// is a run of sections, each a 40-byte header (name, 32 bytes NUL-padded; version, int32; size
// of its data, int32) and its data; the first section is the header, the others are found by
// name. CMd2File reads Quake 2 models, which hold the same records behind a header of offsets.
//
// The objects of the table are the frames: each row names a frame and gives the offset of its
// record. A file is opened with OpenBinaryRead; the caller closes it. Nothing is written.
//
// The file is hostile until checked: the header's counts are checked against the working mesh's
// capacity (8192 vertices, triangles and texture coordinates, 32 skins, 64 mesh nodes; a file
// without vertices is refused), every block against the bytes its section or the file holds
// before it is read, and every index against its count. A read that fails leaves its target
// empty and says why in Error().

#include "platform/CDataFile.h"
#include "skeleton/VertexFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class CAnimation;
class CMesh;

// A frame record: scale, translation and name, then 4 bytes per vertex.
constexpr int FM_FRAME_HEADER_BYTES = 40;
// Width of a frame's name field; a name may fill all of it.
constexpr int FM_FRAME_NAME_BYTES = 16;
constexpr int FM_SKIN_NAME_BYTES = 64;
constexpr int FM_SECTION_HEADER_BYTES = 40;
constexpr int FM_SECTION_NAME_BYTES = 32;
// Mesh nodes: 256 bytes of triangle bits, 256 of vertex bits, two int16.
constexpr int FM_MASK_BYTES = 256;
constexpr int FM_MESH_NODE_BYTES = 2 * FM_MASK_BYTES + 4;
constexpr int FM_TRIANGLE_BYTES = 12;
constexpr int FM_TEXCOORD_BYTES = 4;
// Frames of a vertex animation read from these files play at this rate.
constexpr float FM_FRAME_RATE = 15.0f;

// The counts both formats' headers give, in the order they store them.
struct FmHeader {
    std::int32_t skinWidth = 0;
    std::int32_t skinHeight = 0;
    std::int32_t frameSize = 0;
    std::int32_t skinCount = 0;
    std::int32_t vertexCount = 0;
    std::int32_t texCoordCount = 0;
    std::int32_t triangleCount = 0;
    std::int32_t glCommandCount = 0;
    std::int32_t frameCount = 0;
    std::int32_t meshNodeCount = 0; // FM only
};

// The runs of records a model holds.
enum class FmBlock { Skins, TexCoords, Triangles, Frames, MeshNodes };

struct FmFrame {
    C3dVector scale;
    C3dVector translate;
    std::string name;
    std::vector<PackedVertex> vertices;
};

class CFmFile : public CDataFile {
public:
    // Reads frame `frame` (counted from 0) into the mesh, cleared first: the triangles (corners
    // in reverse order, normal corners equal to the vertex corners) in one triangle group
    // "mesh", the frame's vertices and table normals (an index of 162 or above takes entry 0),
    // the texture coordinates over the skin size (a side of 0 counts as 1), for FM one vertex
    // group "MeshNode<n>" per mesh node, a material per skin, then the defaults every import
    // completes. The mesh's object name becomes the frame's name. False, the mesh empty, for a
    // header whose counts pass the mesh's capacity, a frame outside the file, a block missing or
    // cut short, or a corner that names no vertex or texture coordinate.
    bool ReadMesh(CMesh& mesh, int frame);

    // Reads the frames that sequence and frame select (as CAnimation::SelectFrames over the
    // frame names) as a vertex animation at 15 frames per second, each frame's scale,
    // translation and packed vertices stored unchanged; the animation is named after the base
    // name of the first frame read. False, the animation cleared, when the header or the frames
    // cannot be read or the choice selects nothing.
    bool ReadFrames(CAnimation& animation, int sequence, int frame);

    // Positions the file at the data of the first section of that name (exact comparison) and
    // gives its size. False when no whole section of that name lies in the file.
    bool FindSection(const char* name, std::int64_t& size);

    const FmHeader& Header() const { return m_header; }
    // Why the last read failed; never empty after a failure.
    const std::string& Error() const { return m_error; }

protected:
    // One row per frame, named by the frame's name, at the offset of its record. A file whose
    // header or frames cannot be read scans as an empty table, and is scanned again when asked.
    void ScanObjects() override;

    // Reads the header at offset 0 into m_header; false (reason given) when it is cut short.
    virtual bool ReadHeader();
    // Positions the file at the first record of the block and gives the bytes the block may
    // take from there; false (reason given) when the file has no such block.
    virtual bool SeekBlock(FmBlock block, std::int64_t& bytes);
    // The mesh nodes as vertex groups; false (reason given) when they cannot be read.
    virtual bool ReadMeshNodes(CMesh& mesh);

    bool Fail(const std::string& reason);
    // SeekBlock, then checks that count records of recordBytes each fit the block and the file.
    bool GoToBlock(FmBlock block, std::int64_t count, std::int64_t recordBytes, const char* what);

    FmHeader m_header;

private:
    // ReadHeader, then the counts checked against the mesh's capacity and one another.
    bool ReadCheckedHeader();
    bool ReadFrameRecord(FmFrame& frame);
    bool ReadFrameAt(std::int64_t offset, FmFrame& frame);
    bool ReadTriangles(CMesh& mesh);
    bool ReadVertices(CMesh& mesh, int frame);
    bool ReadTexCoords(CMesh& mesh);
    bool ReadSkins(CMesh& mesh);
    bool ReadMeshParts(CMesh& mesh, int frame);
    bool ScanFrames();
    bool RefuseMesh(CMesh& mesh);
    bool RefuseFrames(CAnimation& animation, const std::string& reason);
    // A fixed-width name field: its text up to the first NUL, all of it when there is none.
    std::string ReadNameField(int width);

    std::string m_error;
    // Why the last scan found no frames.
    std::string m_scanFailure;
};
