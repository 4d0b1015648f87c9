/*
 * Forwards each selection edit to the referenced vertex or triangle set, so whoever owns the sets
 * sees the change at once.
 */
#include "mesh/CElementSelection.h"

#include "mesh/CMesh.h"

bool CElementSelection::Toggle(SelectionElement element, int vertex, int triangle) {
    switch (element) {
    case SelectionElement::Vertex:
        return m_vertices.Toggle(vertex);
    case SelectionElement::Triangle:
        return m_triangles.Toggle(triangle);
    case SelectionElement::None:
        break;
    }
    return false;
}

// The count is read once, at the call, so elements added to the mesh later are not selected.
void CElementSelection::AddAll(const CMesh& mesh, SelectionElement element) {
    if (element == SelectionElement::Vertex) {
        m_vertices.SetBits(0, mesh.VertexCount());
    } else if (element == SelectionElement::Triangle) {
        m_triangles.SetBits(0, mesh.TriangleCount());
    }
}

void CElementSelection::Clear() {
    m_triangles.Clear();
    m_vertices.Clear();
}
