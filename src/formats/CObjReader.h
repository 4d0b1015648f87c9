#pragma once
// Reads the statements of a Wavefront OBJ file into a mesh, one object or the whole file.
//
// Corner numbers count the file's "v", "vt" and "vn" lines from the start of the file, also when
// one object of a file is read; a corner that names an element of an earlier object takes a copy
// of that element into the mesh. A corner that names nothing read so far, a statement without
// its operands, or more elements or triangle groups than the mesh holds fail the read with the
// line number in the reason.

#include "formats/CObjLine.h"
#include "mesh/CMesh.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Where the reading of an object begins: the file offset, the number of that line in the file
// (counted from 1) and how many elements of each kind lie before it.
struct ObjReadStart {
    std::int64_t offset = 0;
    int line = 1;
    std::array<int, OBJ_ELEMENT_KINDS> counts{};
};

class CObjReader {
public:
    // text is the whole file, which must outlive the reader. loadAll reads all of it (vertex
    // groups from "o", "g" ignored); otherwise one object, up to the next "o" statement. The mesh
    // must be empty.
    CObjReader(std::string_view text, CMesh& mesh, bool loadAll);

    // Reads from start and completes the mesh's defaults.
    // False with Error() set; the mesh then holds what was read so far and must be cleared.
    bool Read(const ObjReadStart& start);
    const std::string& Error() const { return m_error; }

private:
    enum class Outcome { Continue, Stop, Failed };

    Outcome Execute(const CObjLine& line);
    Outcome Object(const CObjLine& line);
    Outcome Group(const CObjLine& line);
    Outcome FailGroupsFull();
    Outcome UseMaterial(const CObjLine& line);
    Outcome Element(const CObjLine& line, int kind);
    Outcome Face(const CObjLine& line);
    bool ReadCorner(std::string_view token, int corner, std::array<int, OBJ_ELEMENT_KINDS>& out);
    bool MeshIndex(int kind, long number, int corner, int& index);
    bool ParseElement(const CObjLine& line, int kind, std::array<float, 3>& value);
    int AddElement(int kind, const std::array<float, 3>& value);
    void StoreElement(int kind, int index, const std::array<float, 3>& value);
    int SwitchGroupForMaterial(int material, std::string_view name);
    bool FillBorrowed(const ObjReadStart& start);
    bool Finish();
    bool Fail(const std::string& reason);
    bool FailFull(int kind);

    std::string_view m_text;
    CMesh& m_mesh;
    bool m_loadAll;
    std::string m_error;
    int m_line = 0;

    int m_currentGroup;
    int m_groupMark = 0;
    bool m_afterGroup = false;
    int m_currentVertexGroup;
    int m_objectCount = 0;
    std::array<int, MESH_MAX_GROUPS> m_groupTriangles{};

    // Elements of each kind seen in the file before the current line.
    std::array<int, OBJ_ELEMENT_KINDS> m_fileCounts{};
    // Elements before the start of the reading, and the mesh indices of the ones read since.
    std::array<int, OBJ_ELEMENT_KINDS> m_prefix{};
    std::array<std::vector<int>, OBJ_ELEMENT_KINDS> m_own;
    // Earlier elements copied into the mesh: file index -> mesh index, filled in at the end.
    std::array<std::unordered_map<int, int>, OBJ_ELEMENT_KINDS> m_borrowed;
    // The corners of the face being read, kept from face to face.
    std::vector<std::array<int, OBJ_ELEMENT_KINDS>> m_corners;
};
