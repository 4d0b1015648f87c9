/*
 * Builds and edits a shape's face groups. The makers and the two list-based adders check or build
 * a group first, then hand it to AddGroup, which stamps the shape's current colour, texture and
 * quality on it and returns its index; a refused request leaves the shape untouched. Later edits
 * take that index and move the geometry or the material counter, depending on what they change.
 */
#include "kit/C3dShape.h"

#include "kit/C3dPrimitives.h"

#include <algorithm>

namespace {

// True for an empty list, so a group without triangles passes; with a count of 0, a single index
// is enough to fail.
bool IndicesBelow(const std::vector<std::uint32_t>& indices, std::size_t count) {
    return std::all_of(indices.begin(), indices.end(),
                       [count](std::uint32_t index) { return index < count; });
}

} // namespace

int C3dShape::AddGroup(C3dFaceGroup group) {
    // Overwrites whatever material the group came with. Only the geometry version moves for a new
    // group, so a renderer must take its material along with the geometry.
    group.color = m_color;
    group.texture = m_texture;
    group.quality = m_quality;
    m_groups.push_back(std::move(group));
    ++m_geometryVersion;
    return int(m_groups.size()) - 1;
}

int C3dShape::CreateCuboid(double sizeX, double sizeY, double sizeZ) {
    auto group = C3dPrimitives::Cuboid(sizeX, sizeY, sizeZ);
    return group ? AddGroup(std::move(*group)) : -1;
}

int C3dShape::CreateSphere(double radius, int bands) {
    auto group = C3dPrimitives::Sphere(radius, bands);
    return group ? AddGroup(std::move(*group)) : -1;
}

int C3dShape::CreateCone(const C3dVector& from, double fromRadius, bool capFrom,
                         const C3dVector& to, double toRadius, bool capTo, int sides) {
    auto group = C3dPrimitives::Cone(from, fromRadius, capFrom, to, toRadius, capTo, sides);
    return group ? AddGroup(std::move(*group)) : -1;
}

int C3dShape::AddFaceGroup(std::vector<C3dVertex> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0 || !IndicesBelow(indices, vertices.size())) {
        return -1;
    }
    C3dFaceGroup group;
    group.vertices = std::move(vertices);
    group.indices = std::move(indices);
    return AddGroup(std::move(group));
}

// Checks all sizes and corners before building, so the fan loop can index corners without further
// tests. Sizes {4, 3} need exactly 7 corners and give 3 triangles, with faceStart {0, 2, 3}.
int C3dShape::AddPolygonGroup(std::vector<C3dVertex> vertices,
                              const std::vector<std::uint32_t>& faceSizes,
                              const std::vector<std::uint32_t>& corners) {
    std::size_t total = 0;
    for (std::uint32_t size : faceSizes) {
        if (size < 3) {
            return -1;
        }
        total += size;
    }
    if (total != corners.size() || !IndicesBelow(corners, vertices.size())) {
        return -1;
    }
    C3dFaceGroup group;
    group.vertices = std::move(vertices);
    // One entry per face, counted in triangles, plus a closing one, so face f spans faceStart[f]
    // up to faceStart[f + 1].
    group.faceStart.reserve(faceSizes.size() + 1);
    std::size_t next = 0;
    for (std::uint32_t size : faceSizes) {
        group.faceStart.push_back(std::uint32_t(group.indices.size() / 3));
        // A fan from the first corner keeps the polygon's winding in every triangle.
        for (std::uint32_t k = 1; k + 1 < size; ++k) {
            // A quad with corners 5, 6, 7, 8 becomes 5, 6, 7 and 5, 7, 8; n corners give n - 2
            // triangles.
            group.indices.insert(group.indices.end(),
                                 {corners[next], corners[next + k], corners[next + k + 1]});
        }
        next += size;
    }
    group.faceStart.push_back(std::uint32_t(group.indices.size() / 3));
    return AddGroup(std::move(group));
}

bool C3dShape::SetGroupVertices(int group, std::vector<C3dVertex> vertices) {
    // An equal count keeps the group's indices within the vertex list; they are not checked again
    // here.
    if (!ValidGroup(group) || vertices.size() != m_groups[group].vertices.size()) {
        return false;
    }
    m_groups[group].vertices = std::move(vertices);
    ++m_geometryVersion;
    return true;
}

bool C3dShape::GenerateNormals(int group) {
    if (!ValidGroup(group)) {
        return false;
    }
    C3dPrimitives::SmoothNormals(m_groups[group]);
    ++m_geometryVersion;
    return true;
}

int C3dShape::GetFaceCount() const {
    int count = 0;
    for (const auto& group : m_groups) {
        count += group.FaceCount();
    }
    return count;
}

int C3dShape::GetVertexCount() const {
    int count = 0;
    for (const auto& group : m_groups) {
        count += int(group.vertices.size());
    }
    return count;
}

std::vector<C3dVector> C3dShape::GetFaceCornerPositions(int group, int face) const {
    std::vector<C3dVector> positions;
    if (ValidGroup(group)) {
        for (std::uint32_t corner : m_groups[group].FaceCorners(face)) {
            positions.push_back(m_groups[group].vertices[corner].position);
        }
    }
    return positions;
}

bool C3dShape::GetBox(C3dVector& min, C3dVector& max) const {
    bool any = false;
    for (const auto& group : m_groups) {
        for (const auto& vertex : group.vertices) {
            const C3dVector& p = vertex.position;
            if (!any) {
                // The first vertex seeds both ends, so the caller's values play no part; without
                // vertices they stay as passed in.
                min = max = p;
                any = true;
            }
            min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        }
    }
    return any;
}

// Stores the default even when no group exists yet. Going through the group setter moves the
// material version once per group that differs: by 2 for three groups of which one already has the
// colour.
void C3dShape::SetColor(const C3dColor& color) {
    m_color = color;
    for (int group = 0; group < GetGroupCount(); ++group) {
        SetGroupColor(group, color);
    }
}

void C3dShape::SetTexture(C3dTexture* texture) {
    m_texture = texture;
    for (int group = 0; group < GetGroupCount(); ++group) {
        SetGroupTexture(group, texture);
    }
}

void C3dShape::SetQuality(std::uint32_t quality) {
    m_quality = quality;
    for (int group = 0; group < GetGroupCount(); ++group) {
        SetGroupQuality(group, quality);
    }
}

bool C3dShape::SetGroupColor(int group, const C3dColor& color) {
    if (!ValidGroup(group)) {
        return false;
    }
    // Setting the same colour again leaves the material version alone, which spares a renderer a
    // needless update.
    if (!(m_groups[group].color == color)) {
        m_groups[group].color = color;
        ++m_materialVersion;
    }
    return true;
}

bool C3dShape::SetGroupTexture(int group, C3dTexture* texture) {
    if (!ValidGroup(group)) {
        return false;
    }
    if (m_groups[group].texture != texture) {
        m_groups[group].texture = texture;
        ++m_materialVersion;
    }
    return true;
}

bool C3dShape::SetGroupQuality(int group, std::uint32_t quality) {
    if (!ValidGroup(group)) {
        return false;
    }
    if (m_groups[group].quality != quality) {
        m_groups[group].quality = quality;
        ++m_materialVersion;
    }
    return true;
}
