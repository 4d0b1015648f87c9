// The textures of a mesh's materials: the trace of every material's triangles into a map of its
// own, and choosing a material to see its texture.

#include "textures/MaterialMaps.h"

#include "CScriptedPrompter.h"
#include "mesh/CSectionedMesh.h"
#include "textures/CTextureLibrary.h"

#include "TextureFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Uv = std::array<MeshTexVertex, 3>;

constexpr std::uint32_t WHITE = 0xFFFFFF, BLUE = 0x0000FF, RED = 0xFF0000;

struct ModelTriangle {
    int a, b, c;
    Uv uv;
    int group; // -1 for none
};

// Groups "body" and "arm" use material 'skin' (16 x 16), "head" uses 'skinTG1' (-1 x 32). The
// arm shares two vertices with the body but not their texture coordinates, so each of them
// becomes two vertices of the sectioned copy; the last triangle is in no group.
const ModelTriangle TRIANGLES[] = {
    {0, 1, 2, {{{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}}}, 0},
    {1, 3, 2, {{{0.75f, 0.75f, 0}, {0.75f, 0.25f, 0}, {0.25f, 0.75f, 0}}}, 1},
    {2, 3, 4, {{{0.25f, 0.25f, 0}, {0.75f, 0.25f, 0}, {0.25f, 0.75f, 0}}}, 2},
    {0, 3, 4, {{{0.5f, 0, 0}, {1, 1, 0}, {0, 0, 0}}}, -1},
};
const int GROUP_MATERIAL[] = {0, 0, 1};

void BuildModel(CMesh& model) {
    for (int v = 0; v < 5; ++v) {
        model.AddVertex({float(v), float(v * v), 1});
    }
    const int skin = model.AddMaterial("skin", 16, 16);
    const int skinTg1 = model.AddMaterial("skinTG1", -1, 32);
    for (const char* name : {"body", "arm", "head"}) {
        model.CreateTriGroup(name);
    }
    model.SetTriGroupMaterial(0, skin);
    model.SetTriGroupMaterial(1, skin);
    model.SetTriGroupMaterial(2, skinTg1);
    for (const ModelTriangle& triangle : TRIANGLES) {
        const int t = model.AddTriangle(triangle.a, triangle.b, triangle.c);
        const int tex = model.TexVertexCount();
        for (const MeshTexVertex& uv : triangle.uv) {
            model.AddTexVertex(uv);
        }
        model.SetTexTriangle(t, tex, tex + 1, tex + 2);
        if (triangle.group >= 0) {
            model.SetTriangleGroup(t, triangle.group);
        }
    }
}

std::vector<std::uint32_t> Colours(const CKvrTexture& texture) {
    return texture_fixtures::Colours(texture.GetImage());
}

// A blue width x height image with the outlines of the model's triangles of the material.
std::vector<std::uint32_t> ExpectedMap(int material, int width, int height) {
    CKvrTexture expected;
    EXPECT_TRUE(expected.MakeBlank24(width, height, 0, 0, 255));
    for (const ModelTriangle& triangle : TRIANGLES) {
        if (triangle.group >= 0 && GROUP_MATERIAL[triangle.group] == material) {
            const Uv& uv = triangle.uv;
            expected.DrawUvTriangle({uv[0].u, uv[1].u, uv[2].u}, {uv[0].v, uv[1].v, uv[2].v});
        }
    }
    return Colours(expected);
}

std::unique_ptr<CKvrTexture> Solid(const std::string& name, std::uint32_t colour) {
    auto texture = std::make_unique<CKvrTexture>();
    EXPECT_TRUE(texture->MakeBlank24(4, 4, std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                                     std::uint8_t(colour)));
    texture->SetName(name);
    return texture;
}

class MaterialMapsTest : public testing::Test {
protected:
    void SetUp() override {
        BuildModel(m_model);
        ASSERT_TRUE(m_shown.BuildSections(m_model));
    }

    CMesh m_model;
    CSectionedMesh m_shown;
    CScriptedPrompter m_prompter;
    CTextureLibrary m_library{m_prompter};
};

TEST_F(MaterialMapsTest, TracesDrawEachMaterialsTrianglesWhiteOnBlue) {
    m_library.Append(Solid("wall", RED));
    m_library.Append(Solid("skin", RED));
    ASSERT_TRUE(TraceMaterials(m_shown, m_library));

    // The old 'skin' keeps its place with the new map's pixels; 'skinTG1' is new.
    EXPECT_EQ(m_library.ListTextureNames(), (Names{"wall", "skin", "skinTG1"}));
    const CKvrTexture& skin = *m_library.At(1);
    ASSERT_EQ(skin.GetImage().Width(), 16);
    ASSERT_EQ(skin.GetImage().Height(), 16);
    EXPECT_TRUE(skin.Is24Bit());
    EXPECT_EQ(Colours(skin), ExpectedMap(0, 16, 16));
    EXPECT_EQ(skin.GetImage().PixelColor(4, 0), WHITE);  // the body's top edge
    EXPECT_EQ(skin.GetImage().PixelColor(12, 8), WHITE); // the arm's right edge
    EXPECT_EQ(skin.GetImage().PixelColor(15, 15), BLUE); // the ungrouped one is not drawn
    EXPECT_EQ(skin.GetImage().PixelColor(10, 10), BLUE);

    const CKvrTexture& skinTg1 = *m_library.At(2);
    ASSERT_EQ(skinTg1.GetImage().Width(), 256);
    ASSERT_EQ(skinTg1.GetImage().Height(), 32);
    EXPECT_EQ(Colours(skinTg1), ExpectedMap(1, 256, 32));
    EXPECT_EQ(skinTg1.GetImage().PixelColor(0, 0), BLUE);
    EXPECT_EQ(skinTg1.GetImage().PixelColor(100, 8), WHITE);

    EXPECT_EQ(m_library.At(0)->GetImage().PixelColor(0, 0), RED);
}

TEST_F(MaterialMapsTest, MapsTakeTheirMaterialsNameAndAMissingSideIs256) {
    struct Case {
        int side, expected;
    };
    const Case sides[] = {{-1, 256}, {0, 256},     {-7, 256},  {1, 1},
                          {64, 64},  {4096, 4096}, {4097, 256}};
    for (const Case& c : sides) {
        EXPECT_EQ(MaterialSide(c.side), c.expected) << c.side;
    }

    CKvrTexture map;
    ASSERT_TRUE(DrawMaterialMap(m_shown, map, 1));
    EXPECT_EQ(map.GetName(), "skinTG1");
    EXPECT_TRUE(map.IsCreated());
    // A material out of range leaves the texture as it was.
    for (int material : {-1, m_shown.MaterialCount()}) {
        EXPECT_FALSE(DrawMaterialMap(m_shown, map, material)) << material;
        EXPECT_EQ(map.GetName(), "skinTG1");
        EXPECT_EQ(map.GetImage().Width(), 256);
    }
}

TEST_F(MaterialMapsTest, AMeshWithoutTextureVerticesTracesNothing) {
    CSectionedMesh bare;
    for (int v = 0; v < 3; ++v) {
        bare.AddVertex({float(v), 0, 0});
    }
    bare.SetTriangleGroup(bare.AddTriangle(0, 1, 2), bare.CreateTriGroup("body"));
    bare.SetTriGroupMaterial(0, bare.AddMaterial("skin", 8, 8));
    m_library.Append(Solid("skin", RED));
    EXPECT_FALSE(TraceMaterials(bare, m_library));
    EXPECT_EQ(m_library.ListTextureNames(), (Names{"skin"}));
    EXPECT_EQ(m_library.At(0)->GetImage().PixelColor(0, 0), RED);
}

TEST_F(MaterialMapsTest, PickingAMaterialShowsTheLibrarysTextureOfItsName) {
    CKvrTexture* skin = m_library.Append(Solid("skin", RED));
    m_model.SetSourcePath("hero.kvr");

    m_prompter.QueueIndex(0);
    EXPECT_EQ(PickMaterialTexture(m_model, m_library, m_prompter), skin);
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Materials for 'hero.kvr'");
    EXPECT_EQ(m_prompter.Questions()[0].list, (Names{"skin", "skinTG1"}));

    // A material without a texture says so; a cancelled pick says nothing.
    m_prompter.QueueIndex(1);
    EXPECT_EQ(PickMaterialTexture(m_model, m_library, m_prompter), nullptr);
    m_prompter.QueueCancel();
    EXPECT_EQ(PickMaterialTexture(m_model, m_library, m_prompter), nullptr);
    EXPECT_EQ(m_prompter.Captions(),
              (Names{"Materials for 'hero.kvr'", "Materials for 'hero.kvr'",
                     "No such texture loaded!", "Materials for 'hero.kvr'"}));

    // A mesh without vertices asks nothing.
    CMesh empty;
    empty.AddMaterial("skin", -1, -1);
    EXPECT_EQ(PickMaterialTexture(empty, m_library, m_prompter), nullptr);
    EXPECT_EQ(m_prompter.Questions().size(), 4u);
}

} // namespace
