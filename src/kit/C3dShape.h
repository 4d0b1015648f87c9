#pragma once
// A frame that carries visuals: a list of face groups (see C3dFaceGroup). The primitive makers
// add one face group each and return its index; groups are never removed, so an index stays
// valid for the shape's life (rebuilding means a new shape).
//
// Two change counters let a renderer upload a shape once and update it only when needed:
// the geometry version moves whenever groups are added or vertex data changes, the material
// version whenever a colour, texture or render quality changes.

#include "kit/C3dColor.h"
#include "kit/C3dFaceGroup.h"
#include "kit/C3dFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class C3dViewport;

class C3dShape : public C3dFrame {
public:
    C3dShape() = default;

    // A box of the given edge lengths centred on the origin, one flat-shaded group of 12
    // triangles; texture coordinates run 0..1 over each side. -1 unless all sizes are positive.
    int CreateCuboid(double sizeX, double sizeY, double sizeZ);
    // A sphere about the origin with bands rings of latitude and twice as many segments of
    // longitude, smooth normals. -1 when radius is not positive or bands is below 3.
    int CreateSphere(double radius, int bands);
    // A cone or tube from one point to another with a radius at each end; a capped end with a
    // radius above 0 gets a flat disc. -1 (nothing made) when both radii are 0, when a radius is
    // negative, when the points coincide, or when sides is below 3.
    int CreateCone(const C3dVector& from, double fromRadius, bool capFrom, const C3dVector& to,
                   double toRadius, bool capTo, int sides);

    // Adds a group of triangles (three indices each). -1 when the index count is not a multiple
    // of 3 or an index is not below the vertex count.
    int AddFaceGroup(std::vector<C3dVertex> vertices, std::vector<std::uint32_t> indices);
    // Adds a group of polygon faces: faceSizes[f] corners for face f, taken in order from
    // corners. -1 when a face has fewer than 3 corners, the sizes do not add up to the corner
    // count, or a corner is not below the vertex count.
    int AddPolygonGroup(std::vector<C3dVertex> vertices,
                        const std::vector<std::uint32_t>& faceSizes,
                        const std::vector<std::uint32_t>& corners);
    // Replaces a group's vertex records; false when group is out of range or the count differs.
    bool SetGroupVertices(int group, std::vector<C3dVertex> vertices);
    // Replaces a group's vertex normals by the area-weighted mean of the faces around each
    // vertex. False when group is out of range.
    bool GenerateNormals(int group);

    const std::vector<C3dFaceGroup>& GetFaceGroups() const { return m_groups; }
    int GetGroupCount() const { return int(m_groups.size()); }
    // Faces and vertices over all groups.
    int GetFaceCount() const;
    int GetVertexCount() const;
    // Positions of one face's corners in the shape's own coordinates; empty when out of range.
    std::vector<C3dVector> GetFaceCornerPositions(int group, int face) const;
    // The box around every vertex of this shape's own groups (children not included), in the
    // shape's coordinates. False when the shape has no vertices.
    bool GetBox(C3dVector& min, C3dVector& max) const;

    // The whole shape: the default for groups made later, and every existing group.
    void SetColor(const C3dColor& color);
    void SetTexture(C3dTexture* texture);
    void SetQuality(std::uint32_t quality);
    C3dColor GetColor() const { return m_color; }
    C3dTexture* GetTexture() const { return m_texture; }
    std::uint32_t GetQuality() const { return m_quality; }
    // One group; false when group is out of range.
    bool SetGroupColor(int group, const C3dColor& color);
    bool SetGroupTexture(int group, C3dTexture* texture);
    bool SetGroupQuality(int group, std::uint32_t quality);

    std::uint64_t GetGeometryVersion() const { return m_geometryVersion; }
    std::uint64_t GetMaterialVersion() const { return m_materialVersion; }

private:
    int AddGroup(C3dFaceGroup group);
    bool ValidGroup(int group) const { return group >= 0 && group < int(m_groups.size()); }

    std::vector<C3dFaceGroup> m_groups;
    C3dColor m_color;
    C3dTexture* m_texture = nullptr;
    std::uint32_t m_quality = C3D_QUALITY_SOLID;
    std::uint64_t m_geometryVersion = 0;
    std::uint64_t m_materialVersion = 0;
};
