// The Textures menu, File > Import > "&Textures...", Materials "&View..." and "&Trace..." and
// Model > "&Textured" through the main frame: what each says on the status line or in a box, and
// what the model on screen shows afterwards.
#include "app/CMainFrame.h"

#include "CFrameFolderTest.h"
#include "MeshFixtures.h"
#include "TestFiles.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An 18-byte header and width x height 24-bit pixels of one colour, bottom row first.
std::string SolidTga(int width, int height, char blue, char green, char red) {
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width);
    bytes[14] = char(height);
    bytes[16] = 24;
    for (int pixel = 0; pixel < width * height; ++pixel) {
        bytes += {blue, green, red};
    }
    return bytes;
}

class TextureCommandsTest : public CFrameFolderTest {
protected:
    // The quad row on screen: triangle groups quad0..2 with materials mat0..2 of 64 x 32.
    void ShowQuadRow() {
        BuildQuadRow(Frame().m_model, 3);
        Frame().RefreshModelDisplay(false);
        ASSERT_NE(Frame().m_pModelShape, nullptr);
    }
    // Runs Textures > Load on a file typed into its dialog.
    void LoadTexture(const std::string& path) {
        m_prompter.QueueText(path);
        RunCommand(ID_TEXTURES_LOAD);
    }
    const C3dTexture* GroupTexture(int group) {
        return Frame().m_pModelShape->GetFaceGroups()[std::size_t(group)].texture;
    }
};

TEST_F(TextureCommandsTest, LoadSaysWhatItLoadedOrWhyNot) {
    const std::string brick = WriteFile(In("brick.tga"), SolidTga(2, 2, 0, 0, 10));
    LoadTexture(brick);
    EXPECT_EQ(m_status.m_text, "Loaded texture 'brick' from " + brick);
    ASSERT_EQ(Frame().m_textureLibrary.Count(), 1);

    LoadTexture(WriteFile(In("wall.gif"), "GIF89a"));
    EXPECT_EQ(m_status.m_text.rfind("Could not read 'wall.gif': ", 0), 0u) << m_status.m_text;
    EXPECT_EQ(Frame().m_textureLibrary.Count(), 1);

    // A cancelled dialog says nothing.
    m_status.SetStatusText("unchanged");
    m_prompter.QueueCancel();
    RunCommand(ID_TEXTURES_LOAD);
    EXPECT_EQ(m_status.m_text, "unchanged");
}

TEST_F(TextureCommandsTest, TexturedShowsTheTextureOfEachGroupsMaterialName) {
    ShowQuadRow();
    LoadTexture(WriteFile(In("mat1.tga"), SolidTga(2, 2, 0, 0, 10)));
    EXPECT_EQ(GroupTexture(1), &Frame().m_whiteTexture);

    RunCommand(ID_MODEL_TEXTURED);
    EXPECT_TRUE(Frame().m_commands.IsChecked(ID_MODEL_TEXTURED));
    EXPECT_EQ(GroupTexture(1), Frame().m_textureLibrary.FindTexture("mat1"));
    EXPECT_EQ(GroupTexture(0), &Frame().m_whiteTexture); // no texture named mat0

    // Deleting the texture takes it off the model at once.
    m_prompter.QueueIndex(0);
    RunCommand(ID_TEXTURES_DELETE);
    EXPECT_EQ(Frame().m_textureLibrary.Count(), 0);
    EXPECT_EQ(GroupTexture(1), &Frame().m_whiteTexture);

    RunCommand(ID_MODEL_TEXTURED);
    EXPECT_FALSE(Frame().m_commands.IsChecked(ID_MODEL_TEXTURED));
}

TEST_F(TextureCommandsTest, TraceAddsOneMapPerMaterialAndTheModelShowsThem) {
    RunCommand(ID_MATERIALS_TRACE);
    EXPECT_EQ(m_status.m_text, "Please load body parts first!");

    ShowQuadRow();
    RunCommand(ID_MODEL_TEXTURED);
    RunCommand(ID_MATERIALS_TRACE);
    ASSERT_FALSE(m_prompter.Questions().empty());
    EXPECT_EQ(m_prompter.Questions().back().kind, "Information");
    EXPECT_EQ(m_prompter.Questions().back().caption,
              "Added 3 triangle map textures to the texture library.");
    ASSERT_EQ(Frame().m_textureLibrary.Count(), 3);
    for (int m = 0; m < 3; ++m) {
        const CKvrTexture* map = Frame().m_textureLibrary.FindTexture("mat" + std::to_string(m));
        ASSERT_NE(map, nullptr) << m;
        EXPECT_EQ(map->GetImage().Width(), 64);
        EXPECT_EQ(map->GetImage().Height(), 32);
        EXPECT_EQ(GroupTexture(m), map);
    }
}

TEST_F(TextureCommandsTest, ViewShowsTheChosenTextureBehindTheScene) {
    // With nothing loaded the chooser still comes up, then the apology.
    m_prompter.QueueCancel();
    RunCommand(ID_TEXTURES_VIEW);
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "ChooseImage");
    EXPECT_EQ(m_prompter.Questions()[1].caption, "No such texture loaded!");
    EXPECT_EQ(m_status.m_text, "Sorry...I know this is a lame way to view textures.");

    LoadTexture(WriteFile(In("brick.tga"), SolidTga(2, 2, 0, 0, 10)));
    m_prompter.QueueIndex(0);
    RunCommand(ID_TEXTURES_VIEW);
    const C3dTexture* background = Frame().m_pScene->GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetImage().PixelColor(1, 1), 0x0A0000u);

    // Materials View needs a model, then shows the texture named after the chosen material.
    RunCommand(ID_MATERIALS_VIEW);
    EXPECT_EQ(m_status.m_text, "Please load body parts first!");
    ShowQuadRow();
    LoadTexture(WriteFile(In("mat2.tga"), SolidTga(2, 2, 30, 0, 0)));
    m_prompter.QueueIndex(2);
    RunCommand(ID_MATERIALS_VIEW);
    EXPECT_EQ(m_prompter.Questions().back().list,
              (std::vector<std::string>{"mat0", "mat1", "mat2"}));
    ASSERT_NE(Frame().m_pScene->GetBackground(), nullptr);
    EXPECT_EQ(Frame().m_pScene->GetBackground()->GetImage().PixelColor(0, 0), 0x00001Eu);
}

TEST_F(TextureCommandsTest, ImportTexturesCountsWhatItLoaded) {
    const std::string hero = std::string(QUORVANE_TEST_FIXTURES) + "/hero.kvr";
    m_prompter.QueueText(hero);
    RunCommand(ID_IMPORT_TEXTURES);
    EXPECT_EQ(m_status.m_text, "Opened textures: " + hero + " (2 of 2 loaded)");
    EXPECT_EQ(Frame().m_textureLibrary.Count(), 2);

    // The same file again appends a second texture of each name (an import never replaces);
    // a file that cannot be read says why and adds nothing.
    const CKvrTexture* first = Frame().m_textureLibrary.At(0);
    m_prompter.QueueText(hero);
    RunCommand(ID_IMPORT_TEXTURES);
    ASSERT_EQ(Frame().m_textureLibrary.Count(), 4);
    EXPECT_EQ(Frame().m_textureLibrary.FindTexture(first->GetName()), first);
    m_prompter.QueueText(WriteFile(In("broken.kvr"), std::string(40, 'x')));
    RunCommand(ID_IMPORT_TEXTURES);
    EXPECT_EQ(m_status.m_text.rfind("Could not read 'broken.kvr': ", 0), 0u) << m_status.m_text;
    EXPECT_EQ(Frame().m_textureLibrary.Count(), 4);
}

} // namespace
