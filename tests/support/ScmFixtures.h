#pragma once
// A skinned model built in code for the project and model file tests, the textures its
// materials are saved with, and the way a test saves it.

#include "formats/CModelDispatch.h"
#include "kit/C3dImage.h"
#include "mesh/CMesh.h"
#include "skeleton/CSkeleton.h"

#include "CScriptedPrompter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// Joints "root" (0), "spine" (1, under root) and "head" (2, under spine); vertex group i is
// named after joint i. Four quads along x in three triangle groups "legs" (quad 0, material
// "cloth"), "body" (quads 1 and 2, "skin") and "face" (quad 3, "skin"); vertex v is in group
// v / 4 (clamped to 2) and, from v = 2 on, in group (v / 4 + 1) % 3 as its second group with
// weight 20 v. Texture coordinates are multiples of 1 / 256, which the file keeps exactly. Two
// collapse records with a texture change and a removed triangle each.
inline void BuildSkinnedModel(CMesh& mesh, CSkeleton& skeleton) {
    const int root = skeleton.CreateRoot("root");
    const int spine = skeleton.AddJoint(root, "root_b", "spine");
    skeleton.AddJoint(spine, "spine_b", "head");
    skeleton.Joint(spine).m_group = 3;
    skeleton.Joint(spine).m_attributes = 0x51;
    for (const char* name : {"root", "spine", "head"}) {
        mesh.CreateVertexGroup(name);
    }
    for (int i = 0; i <= 4; ++i) {
        for (int y = 0; y < 2; ++y) {
            const int v = mesh.AddVertex({0.5f * static_cast<float>(i), static_cast<float>(y),
                                          0.25f * static_cast<float>(i % 2)});
            const int second = v >= 2 ? (std::min(v / 4, 2) + 1) % 3 : MESH_NONE;
            mesh.SetVertexGroups(v, std::min(v / 4, 2), second, second == MESH_NONE ? 0 : 20 * v);
            mesh.AddTexVertex({static_cast<float>(32 * i) / 256.0f,
                               static_cast<float>(200 * y + 3) / 256.0f, 0.0f});
        }
    }
    const int cloth = mesh.AddMaterial("cloth", -1, -1);
    const int skin = mesh.AddMaterial("skin", -1, -1);
    const int groups[] = {mesh.CreateTriGroup("legs"), mesh.CreateTriGroup("body"),
                          mesh.CreateTriGroup("face")};
    mesh.SetTriGroupMaterial(groups[0], cloth);
    mesh.SetTriGroupMaterial(groups[1], skin);
    mesh.SetTriGroupMaterial(groups[2], skin);
    mesh.SetTriGroupAttributes(groups[1], 0x1234);
    mesh.SetTriGroupDamageJoint(groups[2], 2);
    const int quadGroup[] = {0, 1, 1, 2};
    for (int q = 0; q < 4; ++q) {
        const int a = 2 * q, b = 2 * q + 1, c = 2 * q + 2, d = 2 * q + 3;
        int t = mesh.AddTriangle(a, c, d);
        mesh.SetTexTriangle(t, a, c, d);
        mesh.SetTriangleGroup(t, groups[quadGroup[q]]);
        t = mesh.AddTriangle(a, d, b);
        mesh.SetTexTriangle(t, a, d, b);
        mesh.SetTriangleGroup(t, groups[quadGroup[q]]);
    }
    mesh.SetMeshName("hero");
    CLodRecordList& records = mesh.LodRecords();
    records.SetBaseVertexCount(mesh.VertexCount());
    records.AddCollapse(9, 7);
    records.AddTexChange(6, 1, 0.5f, 0.25f, 0.5f, 0.25f);
    records.AddRemovedTriangle(7);
    records.AddCollapse(8, 6);
    records.AddTexChange(5, 2, 1.0f - 1.0f / 256.0f, 0.0f, 0.75f, 0.125f);
    records.AddRemovedTriangle(6);
}

// Small 8-bit textures by material name: "cloth" 3 x 2 with distinct pixels and palette,
// "skin" 2 x 2. Other names have none.
class CScmTextures {
public:
    CScmTextures() {
        Make("cloth", 3, 2, 10);
        Make("skin", 2, 2, 40);
    }
    ScmTextureLookup Lookup() const {
        return [this](const std::string& name) -> const C3dImage* {
            auto found = m_images.find(name);
            return found == m_images.end() ? nullptr : found->second.get();
        };
    }
    const C3dImage& Image(const std::string& name) const { return *m_images.at(name); }

private:
    void Make(const std::string& name, int width, int height, int seed) {
        auto image = std::make_unique<C3dImage>();
        image->Create(width, height, 8);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image->Row(y)[x] = static_cast<std::uint8_t>(seed + 7 * y + x);
            }
        }
        for (int i = 0; i < 256; ++i) {
            image->Palette()[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                             static_cast<std::uint8_t>(seed),
                                                             static_cast<std::uint8_t>(255 - i), 0};
        }
        m_images[name] = std::move(image);
    }
    std::map<std::string, std::unique_ptr<C3dImage>> m_images;
};

// Saves mesh to path through the export the program uses; the text of what was not kept, or
// a test failure.
inline std::string SaveScm(CMesh& mesh, const std::string& path, const CSkeleton* skeleton,
                           const ScmTextureLookup& textures, bool withLod) {
    CScriptedPrompter prompter;
    MeshIoFailure failure;
    ModelExportExtras extras;
    extras.skeleton = skeleton;
    extras.variableLod = withLod;
    extras.textureOf = textures;
    EXPECT_TRUE(ExportMesh(mesh, path, prompter, failure, &extras)) << failure.reason;
    return extras.notKept;
}
