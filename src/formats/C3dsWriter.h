#pragma once
// Writes a mesh as a 3D Studio file: one named object holding one triangle mesh, a material
// chunk per material of the mesh and a material group per material in the face list.
//
// The mesh must hold one texture vertex per vertex, with identical vertex and texture triangles
// (CMesh::UnifyVertices makes such a copy), since the format gives each vertex one mapping
// coordinate. Triangles whose group has no material are written as faces of no material group;
// a reader gives them its default group.

#include <cstdint>
#include <string>

class CDataFile;
class CMesh;

class C3dsWriter {
public:
    C3dsWriter(CDataFile& file, const CMesh& mesh);

    // Writes the whole file from offset 0; false when the file refused bytes.
    bool Write();

    // A material name as the format stores it: its last 15 characters.
    static std::string MaterialName(const std::string& name);
    // The texture map's file name of a material: the name after its last path separator, its
    // last 12 characters.
    static std::string MapFileName(const std::string& name);

private:
    std::int64_t BeginChunk(std::uint16_t id);
    void EndChunk(std::int64_t start);
    void FixedChunk(std::uint16_t id, std::uint32_t dataBytes);
    void WriteMaterial(int material);
    void WriteColor(std::uint16_t id);
    void WritePercentage(std::uint16_t id, unsigned percent);
    void WriteVertices();
    void WriteMapping();
    void WriteFaces();
    void WriteMaterialGroup(int material);

    CDataFile& m_file;
    const CMesh& m_mesh;
};
