/*
 * Links a mesh's materials to library textures through the material's name. PickMaterialTexture
 * looks up an existing texture, while TraceMaterials has DrawMaterialMap fill a new one for each
 * material and hands it to the library.
 */
#include "textures/MaterialMaps.h"

#include "mesh/CSectionedMesh.h"
#include "platform/CPrompter.h"
#include "textures/CTextureLibrary.h"

#include <memory>

// Both ends are accepted: 1 and TEXTURE_MAX_SIDE are kept, while 0 gives the default.
int MaterialSide(int side) {
    return side >= 1 && side <= TEXTURE_MAX_SIDE ? side : CKvrTexture::DEFAULT_SIDE;
}

CKvrTexture* PickMaterialTexture(const CMesh& mesh, CTextureLibrary& library, CPrompter& prompter) {
    if (mesh.VertexCount() == 0) {
        return nullptr;
    }
    const int material =
        mesh.ChooseMaterial(prompter, "Materials for '" + mesh.SourcePath() + "'", -1);
    if (material == MESH_NONE) {
        return nullptr;
    }
    // The name is always given, so SelectTexture looks it up and never opens the library's
    // chooser.
    return library.SelectTexture(mesh.MaterialName(material));
}

bool DrawMaterialMap(const CSectionedMesh& mesh, CKvrTexture& texture, int material) {
    if (material < 0 || material >= mesh.MaterialCount()) {
        return false;
    }
    if (!texture.MakeBlank24(MaterialSide(mesh.MaterialWidth(material)),
                             MaterialSide(mesh.MaterialHeight(material)), 0, 0, 255)) {
        return false;
    }
    // ReplaceTexture matches on this name, so it must be set before TraceMaterials hands the map
    // over.
    texture.SetName(mesh.MaterialName(material));
    const auto uv = mesh.TexVertices();
    const int texVertices = mesh.TexVertexCount();
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int corner[3];
        // In a sectioned mesh the texture corners are the vertex corners; a model too large to
        // be sectioned keeps texture corners of its own.
        if (mesh.TriangleMaterial(t) != material ||
            !mesh.GetTexTriangle(t, corner[0], corner[1], corner[2])) {
            continue;
        }
        float u[3], v[3];
        // Once a corner is out of range this stays false. The remaining u and v are then left
        // unset, so the whole triangle is skipped.
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            inside = inside && corner[k] >= 0 && corner[k] < texVertices;
            if (inside) {
                u[k] = uv[std::size_t(corner[k])].u;
                v[k] = uv[std::size_t(corner[k])].v;
            }
        }
        if (inside) {
            texture.DrawUvTriangle(u, v);
        }
    }
    return true;
}

bool TraceMaterials(const CSectionedMesh& mesh, CTextureLibrary& library) {
    if (mesh.TexVertexCount() == 0) {
        return false;
    }
    for (int material = 0; material < mesh.MaterialCount(); ++material) {
        auto map = std::make_unique<CKvrTexture>();
        if (!DrawMaterialMap(mesh, *map, material)) {
            return false;
        }
        // When two materials share a name, the later one's map replaces the earlier one's.
        library.ReplaceTexture(std::move(map));
    }
    return true;
}
