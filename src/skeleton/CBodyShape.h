#pragma once
// The program's own shape: every model shape, posed shape, skeleton marker and overlay in the
// scene is one. It adds to the kit's shape what the program shows about it (visible, highlighted,
// flashing, solid or wireframe) and the way a mesh becomes face groups.
//
// A shape built from a sectioned mesh holds one face group per section that has vertices, made in
// section order, so that face f of the shape (counting through the groups in order) is triangle f
// of the mesh. A shape built from a plain mesh holds one face group whose face t is triangle t.
//
// Colours: the states are shown with shared colour textures set on the whole shape (black when not
// visible, the highlight texture when highlighted, white otherwise, the flash texture while
// flashing). The textures belong to whoever made the shape; a texture left as none shows the
// shape's own colour instead.

#include "kit/C3dShape.h"
#include "mesh/CMesh.h"
#include "mesh/MeshLimits.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class C3dMatrix;
class C3dTexture;
class CSectionedMesh;

// The shared colour textures a body shape shows its state with; none of them is owned.
struct BodyShapeTextures {
    C3dTexture* black = nullptr;
    C3dTexture* white = nullptr;
    C3dTexture* highlight = nullptr; // red
    C3dTexture* flash = nullptr;     // green
};

enum class BodyShapeKind {
    Plain = 0,
    Mesh = 1, // built from a model
    JointMarker = 3,
    BoneMarker = 4,
};

// The texture a material name stands for, or none when the library has no such texture.
using TextureLookup = std::function<C3dTexture*(const std::string& materialName)>;

class CBodyShape : public C3dShape {
public:
    // Empty: plain kind, visible, highlighted, solid, not flashing, no face groups.
    explicit CBodyShape(const BodyShapeTextures& textures = {});

    BodyShapeKind Kind() const { return m_kind; }
    void SetKind(BodyShapeKind kind) { m_kind = kind; }
    bool IsVisible() const { return m_visible; }
    bool IsHighlighted() const { return m_highlighted; }
    bool IsSolid() const { return m_solid; }
    bool IsFlashing() const { return m_flashing; }
    // Whether the shape shows a sectioned mesh through one face group per section.
    bool IsGrouped() const { return m_grouped; }
    // The frame that positions of markers are measured against; none until set.
    C3dFrame* ReferenceFrame() const { return m_pReference; }
    void SetReferenceFrame(C3dFrame* frame) { m_pReference = frame; }
    // The sections the shape was built from (the mesh's triangle group count) and the face group
    // made for each, -1 for a section without vertices or a section beyond the count.
    int SectionCount() const { return m_sectionCount; }
    int SectionGroup(int section) const;

    // Builds the shape, which must still be empty, from a plain mesh: one face group of the mesh's
    // triangles. When the mesh has normals each corner takes the normal its normal triangle names
    // (a vertex used with two normals becomes two vertex records); otherwise normals are
    // generated. On success kind Mesh, visible, not highlighted, the white texture. False (kind
    // Plain, nothing added) for a shape that has face groups already, a mesh without triangles, or
    // a corner outside the mesh's vertices or normals.
    bool BuildFromMesh(const CMesh& mesh);
    // Builds the shape, which must still be empty, from a sectioned mesh: one face group per
    // section with vertices, in section order, whose id is recorded in the shape and in the
    // mesh's section (-1 for a section without vertices); then the vertex records as
    // UpdateFromMesh writes them. On success kind Mesh, grouped, visible, not highlighted, the
    // white texture. False (kind Plain, no sections) when a section's corners or vertices lie
    // outside it or the kit refuses a group; the shape is then of no use and is deleted by its
    // owner. A mesh that is not sectioned is built as a plain mesh.
    bool BuildFromMesh(CSectionedMesh& mesh);
    // Rewrites the positions (and normals, when the shape took them from the mesh and the mesh
    // still has them) from a mesh of the layout the shape was built from, as a posed copy is.
    // False when a vertex or normal the shape uses is missing, or the shape is grouped.
    bool UpdateFromMesh(const CMesh& mesh);
    // For a grouped shape: each section's face group gets one record per section vertex with
    // its position, its texture coordinates ((0, 0) without texture vertices), its normal
    // (generated per group when the mesh has none) and opaque black as colour. False when a
    // section no longer matches its face group's vertex count or lies outside the mesh. A shape
    // that is not grouped is updated as from a plain mesh.
    bool UpdateFromMesh(const CSectionedMesh& mesh);

    // Solid (filled, lit, Gouraud) or wireframe (lines, unlit, flat) on every face group.
    void SetSolid(bool on);
    // Not visible shows black whatever the highlight; visible again shows the highlight state.
    void SetVisible(bool on);
    // When visible, the highlight texture (on) or white (off) on the whole shape.
    void SetHighlighted(bool on);
    // The flash texture until EndFlash, which shows the highlight state again.
    void Flash();
    void EndFlash();

    // Gives each section's face group the texture its material names, or white when the lookup
    // has none (or the section's group has no material); sections without a face group or without
    // triangles are skipped. mesh is the one the shape was built from. False for a shape that is
    // not grouped.
    bool ApplyLibraryTextures(const CMesh& mesh, const TextureLookup& lookup);
    // White on every face group.
    void ClearTextures();
    // Faces over all face groups.
    int FaceCount() const { return GetFaceCount(); }

    // Reading a shape that the kit loaded from a file, through all its face groups in order (the
    // vertex indices of a later group follow those of the earlier ones).
    int KitVertexCount() const { return GetVertexCount(); }
    // One record (3, i0, i1, i2) per face, closed by a record of corner count 0. False, faces
    // emptied, as soon as a face is not a triangle.
    bool ReadKitFaces(std::vector<MeshTriangle>& faces) const;
    std::vector<C3dVector> ReadKitVertices() const;
    // Texture coordinates as the mesh keeps them: (u, v, 0), both in 0..1 as the file gave them.
    std::vector<MeshTexVertex> ReadKitTexCoords() const;

    // Puts frame at the origin of scene facing +z with +y up, and stops any spin.
    static void ResetFrame(C3dFrame& frame, const C3dFrame* scene);
    // The rotation that turns reference coordinates into the frame's orientation relative to
    // reference (none: the frame's parent): its columns are the frame's x axis (up × direction),
    // up and direction, so a frame facing +z with +y up gives the identity.
    static void OrientationMatrix(const C3dFrame& frame, const C3dFrame* reference,
                                  C3dMatrix& matrix);

private:
    // One vertex record of a shape built from a plain mesh: the mesh vertex and normal it shows
    // (normal -1 when the shape generates its normals).
    struct PlainCorner {
        int vertex;
        int normal;
    };

    void BuildSucceeded();
    bool CollectPlainCorners(const CMesh& mesh, std::vector<std::uint32_t>& indices);
    bool PlainVertices(const CMesh& mesh, std::vector<C3dVertex>& vertices) const;
    bool AddSectionGroups(CSectionedMesh& mesh);
    void ForgetSections(CSectionedMesh& mesh);

    BodyShapeTextures m_textures;
    BodyShapeKind m_kind = BodyShapeKind::Plain;
    bool m_visible = true;
    bool m_highlighted = true;
    bool m_solid = true;
    C3dFrame* m_pReference = nullptr;
    bool m_flashing = false;
    std::array<int, MESH_MAX_GROUPS> m_sectionGroups;
    int m_sectionCount = 0;
    bool m_grouped = false;
    std::vector<PlainCorner> m_plainCorners;
    bool m_plainNormals = false; // the plain shape's normals come from its mesh
};
