#pragma once
// The element selection of one mesh: a set of its vertices and a set of its triangles, held
// elsewhere (the main window keeps both for the shown mesh). Which of the two an operation acts
// on is chosen by the caller; a selection of whole shapes chooses neither and leaves both sets
// as they are.

#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"

class CMesh;

enum class SelectionElement { None, Vertex, Triangle };

class CElementSelection {
public:
    CElementSelection(CVertexSet& vertices, CTriangleSet& triangles)
        : m_vertices(vertices), m_triangles(triangles) {}

    // Flips the vertex (Vertex) or the triangle (Triangle) and returns whether it is now
    // selected; None, or an index outside the sets, changes nothing and returns false.
    bool Toggle(SelectionElement element, int vertex, int triangle);
    // Adds every vertex (Vertex) or every triangle (Triangle) of mesh; members already there
    // stay, including any at indices past the mesh's count.
    void AddAll(const CMesh& mesh, SelectionElement element);
    // Empties both sets.
    void Clear();

private:
    CVertexSet& m_vertices;
    CTriangleSet& m_triangles;
};
