// Textures in by extension: a single image file into a texture, and a model file's textures into
// the library.

#include "formats/CTextureDispatch.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "PackageFixtures.h"
#include "ScmFixtures.h"
#include "TextureFixtures.h"
#include "textures/CTextureLibrary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace texture_fixtures;
using package_fixtures::BuildPackage;
using package_fixtures::EndOfProperties;
using package_fixtures::ExportOf;
using package_fixtures::Joined;
using package_fixtures::PackagePlan;
using package_fixtures::PaletteData;
using package_fixtures::PaletteProperty;
using package_fixtures::TextureData;
using Names = std::vector<std::string>;

// Both texts are compared word for word with the reason that a load or an import gives back, so a
// message reworded in the program has to be reworded here as well.
constexpr const char* NOT_A_PACKAGE = "the file is not an Unreal or Rune package";
constexpr const char* UNKNOWN_KIND = "the program does not read textures from this kind of file";

const std::string HERO = std::string(QUORVANE_TEST_FIXTURES) + "/hero.kvr";

// A package of one Texture of two pixels of the palette's only colour.
Bytes OneColourPackage(const std::string& name, const package_fixtures::Colour& colour) {
    // Both objects get their names before any data is built, because the texture's palette
    // property refers to "pal" through the plan. The data is filled in afterwards, object by
    // object.
    PackagePlan plan;
    plan.objects = {{name, "Texture", {}}, {"pal", "Palette", {}}};
    // The two zeros are the pixels' palette indices in an image 2 wide and 1 high. The palette
    // below has a single entry, so 0 is the one index that names a colour.
    plan.objects[0].data =
        TextureData(Joined(PaletteProperty(plan, ExportOf(plan, "pal")), EndOfProperties(plan)),
                    plan.version, {0, 0}, 2, 1);
    plan.objects[1].data = PaletteData(EndOfProperties(plan), {colour});
    return BuildPackage(plan);
}

class TextureDispatchTest : public CTempFolderTest {
protected:
    CScriptedPrompter m_prompter;
};

// The extension picks the reader and the bytes must then suit it: the same TGA bytes load as
// "wall.TgA", are refused as "wall.gif" for the kind of file, and are refused as "tga.bmp" by the
// bitmap reader. A BMP keeps its extension in the texture's name, whereas a TGA or PCX drops it.
TEST_F(TextureDispatchTest, ImagesLoadByTheirExtensionWhateverItsCase) {
    struct Case {
        // A row with a name expects a load and checks the colour; a row with std::nullopt expects
        // a refusal and checks that the texture is empty. The reason is compared in both cases, so
        // a successful load must leave it empty.
        const char* file;
        Bytes bytes;
        std::optional<std::string> name;
        std::uint32_t colour; // of both pixels, when loaded
        std::string reason;   // when refused
    };
    const Bytes tga = Tga24(2, 1, 0, 255, 0);
    // The PCX's index 7 is palette entry (7, 248, 3).
    const Bytes pcx = Join(Join(PcxHeader(2, 1, 1, 2), PcxRuns({7, 7})), PcxPalette());
    // Red 10, green 11 and blue 12 are 0A, 0B and 0C in hexadecimal, which is the 0x0A0B0C the
    // package rows expect. The three package extensions all read these same bytes.
    const Bytes package = OneColourPackage("brick", {10, 11, 12, 255});
    const Case cases[] = {
        {"wall.BMP", Bmp24(2, 1, 0, 0, 255), "wall.BMP", 0x0000FF, {}},
        {"wall.tga", tga, "wall", 0x00FF00, {}},
        {"wall.TgA", tga, "wall", 0x00FF00, {}},
        {"wall.pcx", pcx, "wall", 0x07F803, {}},
        {"wall", tga, std::nullopt, 0, UNKNOWN_KIND},
        {"wall.gif", tga, std::nullopt, 0, UNKNOWN_KIND},
        // A package's texture is named after its object, not after the file.
        {"wall.utx", package, "brick", 0x0A0B0C, {}},
        {"wall.UMS", package, "brick", 0x0A0B0C, {}},
        {"wall.u", package, "brick", 0x0A0B0C, {}},
        {"wall.utx", tga, std::nullopt, 0, NOT_A_PACKAGE},
        {"empty.utx", BuildPackage(PackagePlan()), std::nullopt, 0, "the file holds no texture"},
        {"tga.bmp", tga, std::nullopt, 0,
         "the file is not an uncompressed 8-bit or 24-bit Windows bitmap"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.file, Text(c.bytes));
        CKvrTexture texture;
        // The texture starts as a red 4 by 4 image. A load that merely left it alone would
        // therefore fail both the width check of the good rows and the emptiness check of the
        // refused ones.
        ASSERT_TRUE(texture.MakeBlank24(4, 4, 255, 0, 0));
        TextureIoFailure failure;
        EXPECT_EQ(LoadImageFile(texture, path, m_prompter, failure), c.name) << c.file;
        EXPECT_EQ(failure.reason, c.reason) << c.file;
        // The path is reported whether the load works or not.
        EXPECT_EQ(failure.path, path) << c.file;
        if (c.name) {
            EXPECT_EQ(texture.GetName(), *c.name) << c.file;
            EXPECT_TRUE(texture.IsCreated()) << c.file;
            ASSERT_EQ(texture.GetImage().Width(), 2) << c.file;
            EXPECT_EQ(Colours(texture.GetImage()), (std::vector<std::uint32_t>{c.colour, c.colour}))
                << c.file;
        } else {
            EXPECT_TRUE(texture.GetImage().IsEmpty()) << c.file;
        }
    }
    // A package with one texture loads without a chooser, so none of the rows may have asked
    // anything.
    EXPECT_TRUE(m_prompter.Questions().empty());
}

// An empty path makes the loader ask for a file; a path that is given is used without a question.
// That is why exactly one question has been recorded after the first two loads.
TEST_F(TextureDispatchTest, AFileThatIsNotThereOrNotChosenGivesNothing) {
    CKvrTexture texture;
    TextureIoFailure failure;
    EXPECT_FALSE(LoadImageFile(texture, In("gone.tga"), m_prompter, failure));
    EXPECT_EQ(failure.reason, "the file could not be opened");

    // The dialog asks for a file that exists, bitmaps by default; a cancel is no failure.
    m_prompter.QueueCancel();
    EXPECT_FALSE(LoadImageFile(texture, "", m_prompter, failure));
    // The failure object still holds the reason and path of the load before, so these two checks
    // also show that each call starts by clearing them.
    EXPECT_TRUE(failure.Cancelled());
    EXPECT_TRUE(failure.path.empty());
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "AskOpenFile");

    m_prompter.QueueText(Write("brick.tga", Text(Tga24(1, 1, 1, 2, 3))));
    EXPECT_EQ(LoadImageFile(texture, "", m_prompter, failure), "brick");
    // The colour is packed as 0xRRGGBB: red 1, green 2 and blue 3 give 0x010203.
    EXPECT_EQ(texture.GetImage().PixelColor(0, 0), 0x010203u);
}

// The prompter replays its queued answers in order. The first asks for a preview of entry 0, which
// brings the chooser up a second time; the second takes entry 1, "skin". What was previewed has no
// say in what is loaded.
TEST_F(TextureDispatchTest, AModelFileGivesTheTextureChosenFromThoseItHolds) {
    const CScmTextures stored;
    CKvrTexture texture;
    TextureIoFailure failure;
    ScriptedAnswer preview;
    preview.code = PROMPT_PREVIEW;
    preview.index = 0;
    m_prompter.Queue(preview);
    m_prompter.QueueIndex(1);
    ASSERT_EQ(LoadImageFile(texture, HERO, m_prompter, failure), "skin") << failure.reason;
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    const PromptRecord& chooser = m_prompter.Questions()[0];
    EXPECT_EQ(chooser.kind, "ChooseImage");
    EXPECT_EQ(chooser.caption, "Type or select name of item to load:");
    EXPECT_EQ(chooser.list, (Names{"cloth", "skin"}));
    // The chooser opens again on the texture previewed, showing it.
    EXPECT_EQ(m_prompter.Questions()[1].initial, 0);
    EXPECT_EQ(m_prompter.Questions()[1].extra, "preview");
    EXPECT_EQ(Colours(texture.GetImage()), Colours(stored.Image("skin")));

    m_prompter.QueueCancel();
    EXPECT_FALSE(LoadImageFile(texture, HERO, m_prompter, failure));
    EXPECT_TRUE(failure.Cancelled());
    // The texture held "skin" from the load before, so a cancel empties it too and does not bring
    // the old picture back.
    EXPECT_TRUE(texture.GetImage().IsEmpty());
}

// Both passes use one library and one result. The library grows from two textures to four, while
// the counts in the result stay at 2 each time because they describe a single import.
TEST_F(TextureDispatchTest, ImportsAppendEveryMaterialsTextureEachTime) {
    const CScmTextures stored;
    CScriptedPrompter prompter;
    CTextureLibrary library(prompter);
    TextureImportResult result;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(ImportTextures(library, HERO, prompter, result), HERO) << result.reason;
        EXPECT_EQ(result.path, HERO);
        EXPECT_EQ(result.offered, 2);
        EXPECT_EQ(result.loaded, 2);
        EXPECT_TRUE(result.reason.empty());
    }
    EXPECT_EQ(library.ListTextureNames(), (Names{"cloth", "skin", "cloth", "skin"}));
    // After two passes "cloth" stands at 0 and at 2. A search by name gives the first of them, so
    // the later copy can be reached by its index but not by its name.
    EXPECT_EQ(library.FindTexture("cloth"), library.At(0));
    EXPECT_EQ(Colours(library.At(0)->GetImage()), Colours(stored.Image("cloth")));
    // Index 3 is "skin" from the second pass, which shows that the repeated import brought its
    // pixels along and not just its name.
    EXPECT_EQ(Colours(library.At(3)->GetImage()), Colours(stored.Image("skin")));
    EXPECT_TRUE(prompter.Questions().empty());
}

// The rows give the bytes of the good model file other names, so the refusals for the kind of file
// follow from the extension alone. A refusal still reports the path, but adds nothing to the
// library.
TEST_F(TextureDispatchTest, ImportsRefuseWhatHoldsNoReadableTextures) {
    struct Case {
        const char* file;
        std::string reason;
    };
    const Case cases[] = {
        {"hero.utx", NOT_A_PACKAGE},
        {"hero.u", NOT_A_PACKAGE},
        {"hero.UMS", NOT_A_PACKAGE},
        {"hero.x", "DirectX files hold no textures the program can read"},
        {"hero.tga", UNKNOWN_KIND},
        {"hero", UNKNOWN_KIND},
        {"gone.kvr", "the file could not be opened"},
    };
    for (const Case& c : cases) {
        // Making one side a std::string compares the characters; two const char pointers would
        // compare addresses. "gone.kvr" gets a path but no file, which is what its row needs.
        const std::string path =
            c.file == std::string("gone.kvr") ? In(c.file) : Write(c.file, ReadWholeFile(HERO));
        CTextureLibrary library(m_prompter);
        TextureImportResult result;
        EXPECT_FALSE(ImportTextures(library, path, m_prompter, result)) << c.file;
        EXPECT_EQ(result.path, path) << c.file;
        EXPECT_EQ(result.reason, c.reason) << c.file;
        EXPECT_EQ(result.loaded, 0) << c.file;
        EXPECT_EQ(library.Count(), 0) << c.file;
    }

    // The file dialog cancelled: no path and no reason.
    CTextureLibrary library(m_prompter);
    TextureImportResult result;
    m_prompter.QueueCancel();
    EXPECT_FALSE(ImportTextures(library, "", m_prompter, result));
    EXPECT_TRUE(result.path.empty());
    EXPECT_TRUE(result.reason.empty());
    // The prompter is shared with the loop above, so the last question is looked at and not the
    // first.
    EXPECT_EQ(m_prompter.Questions().back().kind, "AskOpenFile");
}

// The chooser lists "broken" beside the readable textures, so being listed does not mean that a
// texture can be read. Its fault comes out once it is chosen.
TEST_F(TextureDispatchTest, APackageGivesTheTextureChosenFromItsTexturesWithPreview) {
    const std::string path =
        Write("walls.utx", Text(BuildPackage(package_fixtures::WallFloorBrokenPackage())));
    CKvrTexture texture;
    TextureIoFailure failure;
    ScriptedAnswer preview;
    preview.code = PROMPT_PREVIEW;
    preview.index = 1;
    m_prompter.Queue(preview);
    m_prompter.QueueIndex(1);
    ASSERT_EQ(LoadImageFile(texture, path, m_prompter, failure), "floor") << failure.reason;
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    const PromptRecord& chooser = m_prompter.Questions()[0];
    EXPECT_EQ(chooser.kind, "ChooseImage");
    EXPECT_EQ(chooser.caption, "Type or select name of item to load:");
    EXPECT_EQ(chooser.list, (Names{"wall", "floor", "broken"}));
    EXPECT_EQ(m_prompter.Questions()[1].initial, 1);
    EXPECT_EQ(m_prompter.Questions()[1].extra, "preview");
    EXPECT_TRUE(texture.IsCreated());
    // The pixels are (10, 11, 12) and (20, 21, 22), written in hexadecimal.
    EXPECT_EQ(Colours(texture.GetImage()), (std::vector<std::uint32_t>{0x0A0B0C, 0x141516}));

    // The texture that cannot be read is refused once chosen; a cancel gives no reason.
    m_prompter.QueueIndex(2);
    EXPECT_FALSE(LoadImageFile(texture, path, m_prompter, failure));
    EXPECT_EQ(failure.reason, "texture 'broken' names no palette");
    // "floor" was loaded before; the refused choice must not leave its picture behind.
    EXPECT_TRUE(texture.GetImage().IsEmpty());
    m_prompter.QueueCancel();
    EXPECT_FALSE(LoadImageFile(texture, path, m_prompter, failure));
    EXPECT_TRUE(failure.Cancelled());
}

// One bad texture does not stop the import. Of three offered two are loaded, the path is still
// returned as for a success, and the reason tells what was wrong with the third. A reason that is
// not empty is thus no sign of a failed import.
TEST_F(TextureDispatchTest, PackageImportsAppendEveryTextureThatReads) {
    const std::string path =
        Write("walls.utx", Text(BuildPackage(package_fixtures::WallFloorBrokenPackage())));
    CTextureLibrary library(m_prompter);
    TextureImportResult result;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(ImportTextures(library, path, m_prompter, result), path) << result.reason;
        EXPECT_EQ(result.offered, 3);
        EXPECT_EQ(result.loaded, 2);
        EXPECT_EQ(result.reason, "texture 'broken' names no palette");
    }
    EXPECT_EQ(library.ListTextureNames(), (Names{"wall", "floor", "wall", "floor"}));
    // The skipped texture leaves no gap in the library, so "floor" is at 1 and the second pass
    // starts at 2.
    EXPECT_EQ(Colours(library.At(1)->GetImage()), (std::vector<std::uint32_t>{0x0A0B0C, 0x141516}));
    EXPECT_TRUE(m_prompter.Questions().empty());
}

// A Rune model package gives the textures the chosen mesh's materials name: here "skinA", which
// the package holds, and "skinB", which it does not.
TEST_F(TextureDispatchTest, AModelPackageImportsTheTexturesItsMeshesMaterialsName) {
    using namespace package_fixtures;
    // The package's first texture takes the name that one of the mesh's materials asks for.
    // Without the new name neither material would find its texture and nothing would load.
    PackagePlan textures = WallTexturePackage();
    textures.objects[0].name = "skinA";
    const std::string path =
        Write("hero.ums", package_fixtures::Text(BuildSkelPackage({{"hero", Hero()}}, textures)));
    CTextureLibrary library(m_prompter);
    TextureImportResult result;
    m_prompter.QueueIndex(0); // the model's first mesh
    ASSERT_EQ(ImportTextures(library, path, m_prompter, result), path) << result.reason;
    EXPECT_EQ(m_prompter.Captions(), (Names{"Type or select name of mesh to load"}));
    // Textures are counted as offered by the names in the materials: "skinA" and "skinB" make 2
    // although one of them is loaded. The missing one leaves a reason behind.
    EXPECT_EQ(result.offered, 2);
    EXPECT_EQ(result.loaded, 1);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(library.ListTextureNames(), (Names{"skinA"}));
    EXPECT_EQ(library.At(0)->GetImage().Width(), 3);
}

} // namespace
