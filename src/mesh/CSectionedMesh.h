#pragma once
// The sectioned copy of a mesh, as the display, posing and export want it: every vertex carries
// exactly one texture vertex and one normal (vertex i owns texture vertex i and normal i), and
// the mesh is cut into sections, one per triangle group, each owning a contiguous run of
// vertices and of triangles. Maps lead from each vertex and each triangle back to the model
// element it was made from.
//
// While sectioned, the triangle records store corners relative to their section's first vertex;
// the accessors translate, so callers always see whole-mesh indices. Edits that would break the
// section layout are refused while sectioned (removing vertices, texture vertices or normals,
// deleting, assigning or emptying triangle groups, completing defaults); deleting triangles
// keeps the sections consistent. When not sectioned the mesh behaves as a plain CMesh.

#include "mesh/CMesh.h"

#include <array>
#include <span>

class CTriangleSet;
class CVertexSet;

// A section: the vertices and triangles of one triangle group.
struct MeshSection {
    std::int32_t firstVertex = 0;
    std::int32_t vertexCount = 0;
    std::int32_t firstTriangle = 0;
    std::int32_t triangleCount = 0;
    // The face group the shape builder made for the section; -1 for none.
    std::int32_t displayGroupId = -1;
};

class CSectionedMesh : public CMesh {
public:
    CSectionedMesh();

    bool IsSectioned() const { return m_sectioned; }

    // Makes this the sectioned copy of the model: the model's wedges (see UnifyVertices)
    // become the vertices; section g holds the triangles of group g in ascending model order and
    // the vertices they use in the order first met; triangles without a group are left out.
    // This is what every rebuild of the shown model calls. False, with this mesh cleared and
    // not sectioned, when the model has no vertices, its wedges exceed MESH_MAX_ELEMENTS or
    // memory runs out.
    bool BuildSections(const CMesh& model);
    // A plain copy of a mesh (not sectioned).
    bool CopyFromMesh(const CMesh& source);
    // A copy of another sectioned copy, sections and maps included.
    bool CopyFromSectioned(const CSectionedMesh& source);
    // Clears the mesh; it is no longer sectioned.
    void Clear() override;

    // The first triangle-group-count sections (empty when not sectioned).
    std::span<const MeshSection> Sections() const;
    // Records the shape builder's face group of a section; false for no such section.
    bool SetSectionDisplayGroup(int section, int displayGroupId);
    // The section holding triangle t; -1 when not sectioned or none holds it.
    int SectionOfTriangle(int triangle) const;
    // The model vertex (triangle) an element was made from: the element itself when not
    // sectioned, -1 for an index out of range.
    int OriginVertex(int vertex) const;
    int OriginTriangle(int triangle) const;

    // A selection of this mesh's vertices as model vertices: each member's origin (several
    // members from one model vertex give one bit). Not sectioned: the same indices. Only
    // members below this mesh's vertex count are mapped; out is cleared first.
    void MapVertexSelection(const CVertexSet& in, CVertexSet& out) const;
    // A selection of this mesh's triangles as model triangles: each member's origin triangle,
    // when it is a triangle of the model. Not sectioned: the same indices. Only members below
    // this mesh's triangle count are mapped; out is cleared first.
    void MapTriangleSelection(const CTriangleSet& in, CTriangleSet& out, const CMesh& model) const;

    bool GetNormalTriangle(int triangle, int& a, int& b, int& c) const override;
    bool GetTexTriangle(int triangle, int& a, int& b, int& c) const override;
    bool GetTriangle(int triangle, int& a, int& b, int& c) const override;
    bool SetNormalTriangle(int triangle, int a, int b, int c) override;
    bool SetTexTriangle(int triangle, int a, int b, int c) override;
    bool SetTriangle(int triangle, int a, int b, int c) override;
    void DeleteAllTriGroups() override;
    bool DeleteTriGroup(CPrompter& prompter, int group, const char* defaultName) override;
    bool SetTriangleGroup(int triangle, int group) override;
    void AddToTriGroup(int group, const CTriangleSet& triangles) override;
    bool EmptyTriGroup(CPrompter& prompter, int group, bool toNone) override;
    bool AssignDefaultTriGroup(CPrompter& prompter, const char* name) override;
    void EnsureDefaults() override;
    // Refused (false, nothing changed) while sectioned: the collapse records name the model's
    // elements, not the sections'.
    bool ReduceToTriangles(int target) override;

protected:
    bool RemoveElements(CornerKind kind, const std::vector<bool>& removed) override;
    void RemoveTriangles(const std::vector<bool>& removed) override;

private:
    // Corners through the plain storage, translated between whole-mesh and section-relative
    // indices while sectioned.
    bool ReadCorners(CornerKind kind, int triangle, int& a, int& b, int& c) const;
    bool WriteCorners(CornerKind kind, int triangle, int a, int b, int c);
    // How far the corners of triangle are shifted between its section and the whole mesh (0 while
    // not sectioned); false for a triangle in no section.
    bool CornerOffset(int triangle, int& offset) const;

    std::array<std::int32_t, MESH_MAX_ELEMENTS> m_originVertex{};
    // Beside the vertex map, so that a triangle maps to the very model triangle it came from
    // even when the model holds another with the same corners (the back of a two-sided face).
    std::array<std::int32_t, MESH_MAX_ELEMENTS> m_originTriangle{};
    std::array<MeshSection, MESH_MAX_GROUPS> m_sections{};
    bool m_sectioned = false;
};
