/*
 * Shows a mesh as face groups of the kit and refills them when the mesh moves. A plain mesh
 * becomes one group, with a remembered list of which mesh vertex and normal each record came from;
 * a sectioned mesh becomes one group per section that has vertices. A build needs a shape without
 * groups and must succeed before updates make sense, since these reuse the mapping the build left
 * behind. Visibility, highlight and flash are shown purely by switching textures. The groups can
 * also be read back as mesh faces, positions and texture coordinates that share one numbering.
 */
#include "skeleton/CBodyShape.h"

#include "kit/C3dMatrix.h"
#include "mesh/CSectionedMesh.h"

#include <map>
#include <utility>

CBodyShape::CBodyShape(const BodyShapeTextures& textures) : m_textures(textures) {
    // Group numbers start at 0, so -1 marks a section without a group.
    m_sectionGroups.fill(-1);
}

// A result of -1 can mean an index out of range or a section that has no vertices.
int CBodyShape::SectionGroup(int section) const {
    return section >= 0 && section < m_sectionCount ? m_sectionGroups[section] : -1;
}

// Called last in both builds: the kind Mesh is what lets the plain UpdateFromMesh run, so it must
// not be set before the groups are filled.
void CBodyShape::BuildSucceeded() {
    m_kind = BodyShapeKind::Mesh;
    m_visible = true;
    m_highlighted = false;
    SetTexture(m_textures.white);
}

bool CBodyShape::CollectPlainCorners(const CMesh& mesh, std::vector<std::uint32_t>& indices) {
    const bool withNormals = mesh.NormalCount() > 0;
    m_plainCorners.clear();
    // Without normals record i is simply vertex i, so mesh corners serve as indices unchanged, and
    // vertices that no triangle uses get a record too.
    if (!withNormals) {
        for (int v = 0; v < mesh.VertexCount(); ++v) {
            m_plainCorners.push_back({v, -1});
        }
    }
    // With normals a vertex record stands for one (vertex, normal) pair, as the kit keeps one
    // normal per vertex record and a mesh corner may pair a vertex with any of its normals.
    std::map<std::pair<int, int>, std::uint32_t> records;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int corner[3];
        int normal[3] = {-1, -1, -1};
        // A failure leaves the corner list and the indices partly filled; the caller clears the
        // list.
        if (!mesh.GetTriangle(t, corner[0], corner[1], corner[2]) ||
            (withNormals && !mesh.GetNormalTriangle(t, normal[0], normal[1], normal[2]))) {
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            if (corner[k] < 0 || corner[k] >= mesh.VertexCount() ||
                (withNormals && (normal[k] < 0 || normal[k] >= mesh.NormalCount()))) {
                return false;
            }
            if (!withNormals) {
                indices.push_back(std::uint32_t(corner[k]));
                continue;
            }
            // The size of the list is the number the next record will get. Corners (4, 1), (4, 2),
            // (4, 1), each a vertex and a normal, give indices 0, 1, 0 and two records.
            auto [found, added] =
                records.try_emplace({corner[k], normal[k]}, std::uint32_t(m_plainCorners.size()));
            if (added) {
                m_plainCorners.push_back({corner[k], normal[k]});
            }
            indices.push_back(found->second);
        }
    }
    return true;
}

// The caller must pass as many vertices as there are plain corners. Fields not set here keep the
// values passed in.
bool CBodyShape::PlainVertices(const CMesh& mesh, std::vector<C3dVertex>& vertices) const {
    const auto positions = mesh.Vertices();
    const auto normals = mesh.Normals();
    for (std::size_t i = 0; i < m_plainCorners.size(); ++i) {
        const PlainCorner& corner = m_plainCorners[i];
        // The list dates from the build, and the mesh may have lost vertices since then.
        if (corner.vertex >= int(positions.size())) {
            return false;
        }
        vertices[i].position = positions[std::size_t(corner.vertex)];
        if (corner.normal >= 0 && !normals.empty()) {
            if (corner.normal >= int(normals.size())) {
                return false;
            }
            vertices[i].normal = normals[std::size_t(corner.normal)];
        }
    }
    return true;
}

bool CBodyShape::BuildFromMesh(const CMesh& mesh) {
    // Set ahead of the checks, so a failed build leaves the kind Plain and plain updates are
    // refused.
    m_kind = BodyShapeKind::Plain;
    if (GetGroupCount() != 0 || mesh.TriangleCount() == 0) {
        return false;
    }
    std::vector<std::uint32_t> indices;
    if (!CollectPlainCorners(mesh, indices)) {
        m_plainCorners.clear();
        return false;
    }
    std::vector<C3dVertex> vertices(m_plainCorners.size());
    // The result can be ignored: the corners were checked against this same mesh just above.
    PlainVertices(mesh, vertices);
    const int group = AddFaceGroup(std::move(vertices), std::move(indices));
    if (group < 0) {
        m_plainCorners.clear();
        return false;
    }
    // Remembered for updates, which must generate normals again if the records carry none from the
    // mesh.
    m_plainNormals = mesh.NormalCount() > 0;
    if (!m_plainNormals) {
        GenerateNormals(group);
    }
    m_grouped = false;
    BuildSucceeded();
    return true;
}

bool CBodyShape::AddSectionGroups(CSectionedMesh& mesh) {
    const auto sections = mesh.Sections();
    // Set before the loop, so that ForgetSections can reset every section even if the loop stops
    // early.
    m_sectionCount = int(sections.size());
    for (int s = 0; s < m_sectionCount; ++s) {
        const MeshSection& section = sections[std::size_t(s)];
        m_sectionGroups[std::size_t(s)] = -1;
        mesh.SetSectionDisplayGroup(s, -1);
        if (section.vertexCount == 0) {
            continue;
        }
        // Subtracting instead of adding the two section values keeps large numbers from
        // overflowing. With 100 mesh vertices and a section of 30, the last valid first vertex is
        // 70.
        if (section.vertexCount < 0 || section.firstVertex < 0 ||
            section.firstVertex > mesh.VertexCount() - section.vertexCount) {
            return false;
        }
        std::vector<std::uint32_t> indices;
        for (int t = section.firstTriangle; t < section.firstTriangle + section.triangleCount;
             ++t) {
            int corner[3];
            if (!mesh.GetTriangle(t, corner[0], corner[1], corner[2])) {
                return false;
            }
            // Relative to the section; AddFaceGroup refuses any corner outside it.
            for (int c : corner) {
                // In a section starting at vertex 40, corner 42 becomes 2, while corner 39 becomes
                // -1 and wraps to 4294967295, far beyond the section's vertices.
                indices.push_back(std::uint32_t(c - section.firstVertex));
            }
        }
        // The vertices are blank here and only fix the group's size; BuildFromMesh fills them
        // through UpdateFromMesh.
        const int group = AddFaceGroup(std::vector<C3dVertex>(std::size_t(section.vertexCount)),
                                       std::move(indices));
        if (group < 0) {
            return false;
        }
        m_sectionGroups[std::size_t(s)] = group;
        // The number is kept on both sides, so shape and mesh must be reset together, as
        // ForgetSections does.
        mesh.SetSectionDisplayGroup(s, group);
    }
    return true;
}

// Undoes the bookkeeping of a failed sectioned build on both the shape and the mesh. Face groups
// that were already added are not removed.
void CBodyShape::ForgetSections(CSectionedMesh& mesh) {
    for (int s = 0; s < m_sectionCount; ++s) {
        mesh.SetSectionDisplayGroup(s, -1);
    }
    m_sectionGroups.fill(-1);
    m_sectionCount = 0;
    m_grouped = false;
    m_kind = BodyShapeKind::Plain;
}

bool CBodyShape::BuildFromMesh(CSectionedMesh& mesh) {
    // The cast picks the plain overload; without it this function would call itself without end.
    if (!mesh.IsSectioned()) {
        return BuildFromMesh(static_cast<const CMesh&>(mesh));
    }
    m_kind = BodyShapeKind::Plain;
    if (GetGroupCount() != 0) {
        return false;
    }
    // Must be set before UpdateFromMesh, which otherwise takes the plain path and refuses, as the
    // kind is still Plain.
    m_grouped = true;
    if (!AddSectionGroups(mesh) || !UpdateFromMesh(static_cast<const CSectionedMesh&>(mesh))) {
        ForgetSections(mesh);
        return false;
    }
    BuildSucceeded();
    return true;
}

bool CBodyShape::UpdateFromMesh(const CSectionedMesh& mesh) {
    if (!m_grouped) {
        return UpdateFromMesh(static_cast<const CMesh&>(mesh));
    }
    const auto sections = mesh.Sections();
    const auto positions = mesh.Vertices();
    const auto texVertices = mesh.TexVertices();
    const auto normals = mesh.Normals();
    for (int s = 0; s < m_sectionCount; ++s) {
        const int group = m_sectionGroups[std::size_t(s)];
        if (group < 0) {
            continue;
        }
        // The mesh may have fewer sections now than when the groups were built. Groups handled
        // before a failure keep their new vertices.
        if (s >= int(sections.size())) {
            return false;
        }
        const MeshSection& section = sections[std::size_t(s)];
        if (section.firstVertex < 0 || section.vertexCount < 0 ||
            section.firstVertex > int(positions.size()) - section.vertexCount) {
            return false;
        }
        std::vector<C3dVertex> vertices(std::size_t(section.vertexCount));
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const std::size_t v = std::size_t(section.firstVertex) + i;
            vertices[i].position = positions[v];
            // Texture coordinates and normals share the vertex's index. Where either list is too
            // short, the default of the fresh vertex stays.
            if (v < texVertices.size()) {
                vertices[i].u = texVertices[v].u;
                vertices[i].v = texVertices[v].v;
            }
            if (v < normals.size()) {
                vertices[i].normal = normals[v];
            }
        }
        if (!SetGroupVertices(group, std::move(vertices))) {
            return false;
        }
        // Has to follow SetGroupVertices, because the normals depend on the new positions.
        if (normals.empty()) {
            GenerateNormals(group);
        }
    }
    return true;
}

bool CBodyShape::UpdateFromMesh(const CMesh& mesh) {
    // Only a successful plain build passes: one group, whose records match m_plainCorners.
    if (m_kind != BodyShapeKind::Mesh || m_grouped || GetGroupCount() != 1) {
        return false;
    }
    // Starts from a copy of the current records, so whatever PlainVertices does not write, such as
    // texture coordinates, survives the update.
    std::vector<C3dVertex> vertices = GetFaceGroups()[0].vertices;
    if (!PlainVertices(mesh, vertices) || !SetGroupVertices(0, std::move(vertices))) {
        return false;
    }
    // Also covers a mesh that had normals at the build but has none now, whose copied normals
    // would be out of date.
    if (!m_plainNormals || mesh.NormalCount() == 0) {
        GenerateNormals(0);
    }
    return true;
}

void CBodyShape::SetSolid(bool on) {
    m_solid = on;
    SetQuality(on ? C3D_QUALITY_SOLID : C3D_QUALITY_WIREFRAME);
}

void CBodyShape::SetVisible(bool on) {
    m_visible = on;
    // Hiding paints the shape black and leaves its groups in place. Showing it again goes through
    // SetHighlighted to bring back the right texture.
    if (on) {
        SetHighlighted(m_highlighted);
    } else {
        SetTexture(m_textures.black);
    }
}

void CBodyShape::SetHighlighted(bool on) {
    // Recorded even while hidden: highlighting a hidden shape changes nothing on screen until
    // SetVisible(true) applies it.
    m_highlighted = on;
    if (m_visible) {
        SetTexture(on ? m_textures.highlight : m_textures.white);
    }
}

void CBodyShape::Flash() {
    // The highlight flag is left alone, so that EndFlash can return a visible shape to the texture
    // it should have.
    m_flashing = true;
    SetTexture(m_textures.flash);
}

void CBodyShape::EndFlash() {
    m_flashing = false;
    SetHighlighted(m_highlighted);
}

bool CBodyShape::ApplyLibraryTextures(const CMesh& mesh, const TextureLookup& lookup) {
    if (!m_grouped) {
        return false;
    }
    for (int section = 0; section < m_sectionCount; ++section) {
        // The section number serves both as index to its display group and as the triangle group
        // whose material is asked for.
        const int group = m_sectionGroups[section];
        if (group < 0 || GetFaceGroups()[std::size_t(group)].TriangleCount() == 0) {
            continue;
        }
        // A group without a material (MESH_NONE) has no name to look up and shows white.
        const int material = mesh.TriGroupMaterial(section);
        // An empty lookup function and a name the lookup does not find end the same way, with
        // white.
        C3dTexture* texture = material < mesh.MaterialCount() && lookup
                                  ? lookup(mesh.MaterialName(material))
                                  : nullptr;
        if (!SetGroupTexture(group, texture != nullptr ? texture : m_textures.white)) {
            return false;
        }
    }
    return true;
}

void CBodyShape::ClearTextures() {
    SetTexture(m_textures.white);
}

bool CBodyShape::ReadKitFaces(std::vector<MeshTriangle>& faces) const {
    faces.clear();
    // Corners count from the start of their own group, so the vertices of all earlier groups are
    // added. After groups of 8 and 5 vertices, corner 2 of the second is 10 and the third starts
    // at 13.
    std::int32_t base = 0;
    for (const C3dFaceGroup& group : GetFaceGroups()) {
        for (int face = 0; face < group.FaceCount(); ++face) {
            const std::vector<std::uint32_t> corners = group.FaceCorners(face);
            // One face that is not a triangle rejects the whole shape, so a caller never gets a
            // partial list.
            if (corners.size() != 3) {
                faces.clear();
                return false;
            }
            faces.push_back({3,
                             {base + std::int32_t(corners[0]), base + std::int32_t(corners[1]),
                              base + std::int32_t(corners[2])}});
        }
        base += std::int32_t(group.vertices.size());
    }
    // A default record closes the list, making it one longer than the number of faces. A shape
    // without faces gives this record alone, a failure gives an empty list.
    faces.push_back({});
    return true;
}

std::vector<C3dVector> CBodyShape::ReadKitVertices() const {
    std::vector<C3dVector> positions;
    // Must go through the groups in the same order as ReadKitFaces, whose indices point into this
    // list. A plain vertex shown with two normals appears twice.
    for (const C3dFaceGroup& group : GetFaceGroups()) {
        for (const C3dVertex& vertex : group.vertices) {
            positions.push_back(vertex.position);
        }
    }
    return positions;
}

std::vector<MeshTexVertex> CBodyShape::ReadKitTexCoords() const {
    // The mesh keeps texture coordinates as the 0..1 fractions every reader and writer uses;
    // scaling them to texels here would tile a texture over each face and be written out so.
    std::vector<MeshTexVertex> coordinates;
    // Same order as ReadKitVertices, so entry i belongs to vertex i.
    for (const C3dFaceGroup& group : GetFaceGroups()) {
        for (const C3dVertex& vertex : group.vertices) {
            coordinates.push_back({vertex.u, vertex.v, 0.0f});
        }
    }
    return coordinates;
}

void CBodyShape::ResetFrame(C3dFrame& frame, const C3dFrame* scene) {
    frame.SetPosition({0, 0, 0}, scene);
    // Zero spin keeps the frame from turning away from the orientation set next.
    frame.SetSpin({0, 1, 0}, 0.0, scene);
    frame.SetOrientation({0, 0, 1}, {0, 1, 0}, scene);
}

void CBodyShape::OrientationMatrix(const C3dFrame& frame, const C3dFrame* reference,
                                   C3dMatrix& matrix) {
    C3dVector direction, up;
    frame.GetOrientation(direction, up, reference);
    direction.Normalize();
    up.Normalize();
    // The kit keeps up at right angles to the direction, so these three are the frame's own
    // axes; a rotation is the matrix whose columns they are. (Decomposing it into Ky·Kz·Kx angles
    // and multiplying them back gives the same matrix, only less exactly.)
    const C3dVector right = up.Cross(direction).Normalized();
    // The third axis is computed anew instead of taking direction, so the axes stay at right
    // angles despite rounding. For direction (0, 0, 1) and up (0, 1, 0), as ResetFrame sets them,
    // right is (1, 0, 0) and the result is the identity.
    matrix = C3dMatrix::FromAxes(right, up, right.Cross(up), {0, 0, 0});
}
