/*
 * Prints the text that describes a mesh, a project or model file, or a package. PrintMeshReport
 * works on a mesh already in memory and cannot fail, while the two contents functions open the
 * file themselves. Those gather their lists before the first line is written, so that a false
 * result leaves out untouched. Each section starts with its count, followed by one indented row
 * per entry, numbered from 0.
 */
#include "cli/CMeshReport.h"

#include "formats/CPackageFile.h"
#include "formats/CScmFile.h"
#include "mesh/CMesh.h"
#include "textures/CKvrTexture.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace {

// Ten characters and the terminator fit the buffer. The digits are padded to eight, so 0x1f prints
// as 0x0000001f; signed attributes are cast by the caller, and -1 prints as 0xffffffff.
std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

// A group may carry no material, or an index past the list; both give "(none)" instead of a lookup
// outside the materials.
std::string MaterialOf(const CMesh& mesh, int group) {
    int material = mesh.TriGroupMaterial(group);
    if (material < 0 || material >= mesh.MaterialCount()) {
        return "(none)";
    }
    return mesh.MaterialName(material);
}

// One pass over the triangles fills all the counts before any row is printed. A triangle whose
// group is out of range is counted nowhere, so the rows can add up to less than the mesh's
// triangle total.
void PrintTriangleGroups(const CMesh& mesh, std::ostream& out) {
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

// Membership is asked for each pair of vertex and group, so a vertex that belongs to two groups
// counts in both, and the member counts need not add up to the vertex count.
void PrintVertexGroups(const CMesh& mesh, std::ostream& out) {
    out << "vertex groups: " << mesh.VertexGroupCount() << "\n";
    for (int g = 0; g < mesh.VertexGroupCount(); ++g) {
        int members = 0;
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

void PrintNames(const char* what, const std::vector<std::string>& names, std::ostream& out) {
    out << what << ": " << names.size() << "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        out << "  " << i << " name=" << names[i] << "\n";
    }
}

void PrintPackageTextures(CPackageFile& file, const std::vector<std::string>& names,
                          std::ostream& out) {
    out << "textures: " << names.size() << "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A new texture for each row keeps one entry's image from showing up in the next. Its size
        // is asked for only after a successful read.
        CKvrTexture texture;
        const bool read =
            file.ReadPackageTexture(texture, file.FindExport(names[i], PACKAGE_TEXTURE));
        out << "  " << i << " name=" << names[i]
            << " size=" << (read ? texture.GetImage().Width() : 0) << "x"
            << (read ? texture.GetImage().Height() : 0) << "\n";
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
    // The order matters: the file must be open before its lists are read, and the chain stops at
    // the first failure.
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

bool PrintPackageContents(const std::string& path, int model, std::ostream& out) {
    CPackageFile file;
    // The list calls need somewhere to put a count, but the report uses the sizes of the vectors
    // instead, so each call may overwrite it.
    int count = 0;
    std::vector<std::string> models, meshes, textures, events;
    if (!file.OpenBinaryRead(path) || !file.ListSkelModels(count, models) ||
        !file.ListPackageTextures(count, textures)) {
        return false;
    }
    // A model outside the list is not an error. With two SkelModels, model 2 or -1 leaves meshes
    // and events empty: the report then shows "meshes: 0" and "events: 0" beside the full lists of
    // SkelModels and textures, and the result is still true.
    const bool chosen = model >= 0 && model < static_cast<int>(models.size());
    const int exportNumber =
        chosen ? file.FindExport(models[static_cast<std::size_t>(model)], PACKAGE_SKELMODEL) : 0;
    // Meshes and events belong to one SkelModel and are read by its export number; the 0 used when
    // none is chosen never reaches these calls.
    if (chosen && (!file.ListPackageMeshes(count, meshes, exportNumber) ||
                   !file.ListPackageEvents(events, exportNumber))) {
        return false;
    }
    PrintNames("skelmodels", models, out);
    PrintNames("meshes", meshes, out);
    PrintPackageTextures(file, textures, out);
    PrintNames("events", events, out);
    return true;
}
