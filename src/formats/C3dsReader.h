#pragma once
// Walks the chunks of a 3D Studio file for C3dsFile: the object scan, the reading of triangle
// meshes into a mesh, and the reading of one object's vertex positions as an animation frame.
//
// The file is hostile: every chunk must hold its header and lie inside the chunk that holds it,
// every count must fit the bytes of its chunk, and every face and face number must name an
// element of its own object. A chunk that breaks these rules ends the walk and the reading is
// refused with the reason in Error(); nothing is read from the 1 to 5 bytes that may trail the
// last sub-chunk of a chunk.

#include <cstdint>
#include <string>

class CDataFile;
class CMesh;

enum class C3dsReadMode { Scan, SingleObject, AllObjects, Frames };

class C3dsReader {
public:
    // mesh is what is read into; the scan reads into nothing and may pass null.
    C3dsReader(CDataFile& file, C3dsReadMode mode, CMesh* mesh);

    // Walks the file from offset 0. Scan: one row of the file's object table per triangle mesh
    // (its object's name and the offset of the triangle-mesh chunk). All objects: every triangle
    // mesh is read, each object's vertices in a vertex group of the object's name.
    bool ReadFile();
    // Reads the triangle-mesh chunk at offset, the mesh of the object called name. In frames
    // mode only its vertex positions are read, over the mesh's vertices, which must be as many.
    bool ReadTriangleMeshAt(std::int64_t offset, const std::string& name);
    // Texture vertices are completed up to the vertex count, and every triangle uses the
    // texture vertices of its own vertex indices (the format keeps one per vertex).
    void FinishMesh();

    const std::string& Error() const { return m_error; }

private:
    struct Chunk {
        std::uint16_t id = 0;
        std::int64_t start = 0;
        std::int64_t end = 0;
    };

    bool OpenChunk(std::uint16_t id, std::int64_t parentEnd, Chunk& chunk);
    template <class Handle>
    bool WalkChildren(const Chunk& chunk, std::int64_t from, Handle handle);
    bool ReadName(const Chunk& chunk, int keep, const char* empty, std::string& name);

    bool ReadMain(const Chunk& chunk);
    bool ReadEditor(const Chunk& chunk);
    bool ReadNamedObject(const Chunk& chunk);
    bool ReadTriangleMesh(const Chunk& chunk);
    bool ReadVertexList(const Chunk& chunk);
    bool ReadFramePositions(const Chunk& chunk);
    bool ReadMapping(const Chunk& chunk);
    bool ReadFaceList(const Chunk& chunk);
    bool ReadMaterialGroup(const Chunk& chunk, int faceCount);
    bool EndTriangleMesh();
    void PadTexVertices(int count);
    // Reads a uint16 count of items of itemBytes each, which must fit the rest of the chunk.
    bool ReadCount(const Chunk& chunk, int itemBytes, const char* what, int& count);
    bool Fail(std::string reason);

    CDataFile& m_file;
    C3dsReadMode m_mode;
    CMesh* m_mesh;
    std::string m_objectName;
    int m_vertexBase = 0;
    int m_triangleBase = 0;
    int m_vertexGroup;
    int m_frameVertices = 0; // frames mode: positions read into the mesh so far
    std::string m_error;
};
