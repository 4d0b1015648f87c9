#pragma once
// Replays the collapse records of a mesh one at a time, counting the triangles each makes
// degenerate, so that the replay can stop at a triangle count and take back a record that would
// go below it.
//
// A record moves corners of "from" to "to" and gives moved corners their texture vertex by its
// coordinates, found among the mesh's texture vertices (the lowest of equal ones) or added. The
// texture vertices are found through a table of their coordinates rather than a search of the
// whole list for every corner.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CLodRecordList;
class CMesh;

class CLodReplay {
public:
    // The mesh must outlive the replay; its texture vertices are indexed here once.
    explicit CLodReplay(CMesh& mesh);

    // Applies record r and returns how many triangles it turned degenerate. A record whose
    // vertices are not the mesh's changes nothing; a word naming no triangle or corner is passed
    // over, as is a corner that no longer holds "from"; a texture table that is full keeps the
    // corner's old texture vertex.
    int Apply(const CLodRecordList& records, int r);
    // Puts back the corners the last Apply changed (texture vertices it added stay, unused).
    void Undo();

private:
    // A triangle as it was before the record touched it.
    struct Touched {
        int triangle;
        std::array<int, 3> corners;
        std::array<int, 3> texCorners;
        bool wasDegenerate;
    };

    Touched* Touch(int triangle);
    void MoveCorner(const Touched& touched, int from, int to);
    // FindOrAddTexVertex (u, v) of the mesh, through the table.
    int TexVertexAt(float u, float v);
    static std::uint64_t Key(float u, float v);

    CMesh& m_mesh;
    std::vector<Touched> m_touched;
    std::unordered_map<std::uint64_t, int> m_texVertexAt;
};
