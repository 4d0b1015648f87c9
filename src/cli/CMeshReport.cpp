/*
 * Writes a model's facts as plain text lines. PrintMeshReport works from a mesh already in memory
 * and calls the group and material printers in a fixed order, while PrintScmContents opens a file
 * by path and lists its textures and events. The mesh is only read, never changed.
 */
#include "cli/CMeshReport.h"

#include "formats/CScmFile.h"
#include "mesh/CMesh.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace {

// Pads to eight digits, so 255 becomes 0x000000ff. With its prefix and the closing null that takes
// 11 of the 16 bytes.
std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

std::string MaterialOf(const CMesh& mesh, int group) {
    int material = mesh.TriGroupMaterial(group);
    // A group's material index may lie outside the material list, so it is checked before the name
    // is looked up.
    if (material < 0 || material >= mesh.MaterialCount()) {
        return "(none)";
    }
    return mesh.MaterialName(material);
}

void PrintTriangleGroups(const CMesh& mesh, std::ostream& out) {
    // Counts the triangles of all groups in one pass before printing. A triangle whose group is
    // out of range is left out, so the group counts can add up to less than the mesh's triangle
    // total.
    std::vector<int> triangles(static_cast<std::size_t>(mesh.TriGroupCount()), 0);
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int group = mesh.TriangleGroup(t);
        if (group >= 0 && group < mesh.TriGroupCount()) {
            ++triangles[static_cast<std::size_t>(group)];
        }
    }
    out << "triangle groups: " << mesh.TriGroupCount() << "\n";
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        out << "  " << g << " name=" << mesh.TriGroupName(g) << " material=" << MaterialOf(mesh, g)
            << " attributes=" << Hex8(static_cast<std::uint32_t>(mesh.TriGroupAttributes(g)))
            << " damage-joint=" << mesh.TriGroupDamageJoint(g)
            << " triangles=" << triangles[static_cast<std::size_t>(g)] << "\n";
    }
}

void PrintVertexGroups(const CMesh& mesh, std::ostream& out) {
    out << "vertex groups: " << mesh.VertexGroupCount() << "\n";
    for (int g = 0; g < mesh.VertexGroupCount(); ++g) {
        int members = 0;
        // Membership is asked per vertex and group, so each group costs a full pass over the
        // vertices.
        for (int v = 0; v < mesh.VertexCount(); ++v) {
            members += mesh.IsInVertexGroup(v, g) ? 1 : 0;
        }
        out << "  " << g << " name=" << mesh.VertexGroupName(g) << " members=" << members << "\n";
    }
}

void PrintMaterials(const CMesh& mesh, std::ostream& out) {
    out << "materials: " << mesh.MaterialCount() << "\n";
    for (int m = 0; m < mesh.MaterialCount(); ++m) {
        out << "  " << m << " name=" << mesh.MaterialName(m) << " size=" << mesh.MaterialWidth(m)
            << "x" << mesh.MaterialHeight(m) << "\n";
    }
}

} // namespace

void PrintMeshReport(const CMesh& mesh, const std::string& format, std::ostream& out) {
    out << "format: " << format << "\n";
    out << "mesh: " << mesh.MeshName() << "\n";
    out << "vertices: " << mesh.VertexCount() << "\n";
    out << "triangles: " << mesh.TriangleCount() << "\n";
    out << "texture vertices: " << mesh.TexVertexCount() << "\n";
    out << "normals: " << mesh.NormalCount() << "\n";
    PrintTriangleGroups(mesh, out);
    PrintVertexGroups(mesh, out);
    PrintMaterials(mesh, out);
    out << "lod records: " << mesh.LodRecords().RecordCount() << "\n";
}

bool PrintScmContents(const std::string& path, std::ostream& out) {
    CScmFile file;
    std::vector<ScmTextureEntry> textures;
    std::vector<std::string> events;
    // Both lists are read before the first line is written, which is what keeps out untouched on
    // failure. The file must be opened first, and the || chain stops at the first step that fails.
    if (!file.OpenBinaryRead(path) || !file.ListTextureEntries(textures) ||
        !file.ListEvents(events)) {
        return false;
    }
    out << "textures: " << textures.size() << "\n";
    for (std::size_t i = 0; i < textures.size(); ++i) {
        out << "  " << i << " name=" << textures[i].name << " size=" << textures[i].width << "x"
            << textures[i].height << "\n";
    }
    out << "events: " << events.size() << "\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        out << "  " << i << " name=" << events[i] << "\n";
    }
    return true;
}
