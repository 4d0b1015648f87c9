// The texture library: loading into it by name, the operations that find or let the user choose
// a texture, and the list edits the commands are built on.

#include "textures/CTextureLibrary.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "TextureFixtures.h"
#include "formats/CTextureDispatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace texture_fixtures;
using Names = std::vector<std::string>;

constexpr std::uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;

// Makes a side x side texture filled with one 0xRRGGBB colour and hands over its ownership, ready
// for Append or ReplaceTexture. The name lets a test find the texture, and the colour tells apart
// two textures of the same name.
std::unique_ptr<CKvrTexture> Solid(const std::string& name, std::uint32_t colour, int side = 2) {
    auto texture = std::make_unique<CKvrTexture>();
    // The shifts and the narrowing casts pick out one byte per channel: GREEN, 0x00FF00, gives
    // 0x00, then 0xFF, then 0x00.
    EXPECT_TRUE(texture->MakeBlank24(side, side, std::uint8_t(colour >> 16),
                                     std::uint8_t(colour >> 8), std::uint8_t(colour)));
    texture->SetName(name);
    return texture;
}

class TextureLibraryTest : public CTempFolderTest {
protected:
    // The library owns the texture. The pointer returned is only for comparing identity and
    // reading pixels, and must not be used once its entry is deleted.
    CKvrTexture* Add(const std::string& name, std::uint32_t colour) {
        return m_library.Append(Solid(name, colour));
    }
    Names NamesIn() const { return m_library.ListTextureNames(); }

    // Declared before m_library, which is built with a reference to it and asks its questions
    // through it; members are initialised in the order of their declaration.
    CScriptedPrompter m_prompter;
    CTextureLibrary m_library{m_prompter};
};

TEST_F(TextureLibraryTest, LoadingANameAgainRefreshesThatTextureInItsPlace) {
    Add("wall", RED);
    const std::string brick = Write("brick.tga", Text(Tga24(1, 1, 255, 0, 0)));
    TextureIoFailure failure;
    ASSERT_EQ(LoadTexture(m_library, brick, m_prompter, failure), "brick") << failure.reason;
    CKvrTexture* first = m_library.At(1);

    Write("brick.tga", Text(Tga24(3, 2, 0, 255, 0)));
    ASSERT_EQ(LoadTexture(m_library, brick, m_prompter, failure), "brick") << failure.reason;
    EXPECT_EQ(NamesIn(), (Names{"wall", "brick"}));
    // The names alone would not show a refresh in place: 'brick' is last, so removing it and
    // appending a new one would give the same list. The unchanged address shows that the texture
    // object itself was kept.
    ASSERT_EQ(m_library.At(1), first);
    EXPECT_EQ(first->GetName(), "brick");
    EXPECT_EQ(first->GetImage().Width(), 3);
    // (2, 1) is the last pixel of the 3 x 2 image and lies outside the 1 x 1 image loaded first.
    EXPECT_EQ(first->GetImage().PixelColor(2, 1), GREEN);
    EXPECT_TRUE(first->IsCreated());

    // Files that do not load leave the library as it was, the texture of their name included.
    const std::string refused[] = {Write("brick.gif", Text(Tga24(1, 1, 0, 0, 255))),
                                   Write("brick.tga", Text(TgaHeader(2, 4, 4, 24)))};
    // Both paths have the stem of the loaded texture, so a failed load that touched the library
    // would show at index 1. The first is a TGA's bytes under a .gif name, the second a header
    // with no pixels after it, written over the file that loaded before.
    for (const std::string& path : refused) {
        EXPECT_FALSE(LoadTexture(m_library, path, m_prompter, failure)) << path;
        EXPECT_FALSE(failure.reason.empty()) << path;
        EXPECT_EQ(NamesIn(), (Names{"wall", "brick"})) << path;
        EXPECT_EQ(m_library.At(1)->GetImage().PixelColor(2, 1), GREEN) << path;
    }
    // Refreshing a texture that is already loaded asks for no confirmation.
    EXPECT_TRUE(m_prompter.Questions().empty());
}

// Runs five operations against three ways of naming no texture, 15 runs in all, and compares the
// exact captions each one raised.
TEST_F(TextureLibraryTest, AMissingTextureOrACancelledChoiceSaysSoAndChangesNothing) {
    using Operation = std::function<bool(CTextureLibrary&, const std::optional<std::string>&)>;
    struct Case {
        const char* what;
        const char* title;
        // False for export, which is expected to raise no message of its own: its captions are the
        // chooser's title alone, or none at all when a name is given.
        bool saysNoSuchTexture;
        Operation run;
    };
    const Case cases[] = {
        {"delete", "Select a texture to delete:", true,
         [](CTextureLibrary& l, const auto& name) { return l.DeleteTexture(name); }},
        {"rename", "Select a texture to rename:", true,
         [](CTextureLibrary& l, const auto& name) { return l.RenameTexture(name, "renamed"); }},
        {"clone", "Select a texture to clone:", true,
         [](CTextureLibrary& l, const auto& name) { return l.CloneTexture(name, "copy"); }},
        {"select", "Texture Library:", true,
         [](CTextureLibrary& l, const auto& name) { return l.SelectTexture(name) != nullptr; }},
        {"export", "Select a texture to export:", false,
         [this](CTextureLibrary& l, const auto& name) {
             TextureIoFailure failure;
             return l.ExportTexture(In("out.tga"), name, failure).has_value();
         }},
    };
    // Cancel, OK on a typed name that matches no entry, and a name that is not in the library.
    ScriptedAnswer cancel, unmatched;
    cancel.ok = false;
    unmatched.text = "nothing like it";
    const std::pair<const char*, std::optional<ScriptedAnswer>> answers[] = {
        {"cancelled", cancel}, {"unmatched", unmatched}, {"by name", std::nullopt}};
    for (const Case& c : cases) {
        for (const auto& [how, answer] : answers) {
            // Each run gets its own prompter and library, because captions accumulate and a change
            // made by one run would otherwise carry over into the next.
            CScriptedPrompter prompter;
            CTextureLibrary library(prompter);
            library.Append(Solid("brick", RED));
            std::optional<std::string> name = "Brick"; // names compare exactly
            Names asked;
            // A scripted answer needs a chooser to consume it, so the name is cleared to make the
            // operation ask. Without an answer the name stays and no chooser is expected.
            if (answer) {
                prompter.Queue(*answer);
                name.reset();
                asked.push_back(c.title);
            }
            if (c.saysNoSuchTexture) {
                asked.push_back("No such texture loaded!");
            }
            EXPECT_FALSE(c.run(library, name)) << c.what << ", " << how;
            EXPECT_EQ(prompter.Captions(), asked) << c.what << ", " << how;
            EXPECT_EQ(library.ListTextureNames(), (Names{"brick"})) << c.what << ", " << how;
            EXPECT_EQ(library.At(0)->GetImage().PixelColor(1, 1), RED) << c.what << ", " << how;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(In("out.tga")));
}

TEST_F(TextureLibraryTest, ClonesOfferCloneAsTheNameAndCopyThePixels) {
    CKvrTexture* brick = Add("brick", RED);
    // Answers are used in the order they are queued: the index goes to the chooser of the source,
    // the text to the prompt for the new name.
    m_prompter.QueueIndex(0);
    m_prompter.QueueText("clone");
    CKvrTexture* copy = m_library.CloneTexture(std::nullopt, std::nullopt);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].initial, 0);
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Enter name for clone of 'brick':");
    // The typed answer is 'clone' too, so only this field shows what the prompt itself offered.
    EXPECT_EQ(m_prompter.Questions()[1].extra, "clone");
    EXPECT_EQ(NamesIn(), (Names{"brick", "clone"}));
    EXPECT_EQ(m_library.At(1), copy);
    EXPECT_EQ(copy->CopyPackedRows(), brick->CopyPackedRows());
    // Marked only after the rows compared equal; the source keeping its pixel shows that the two
    // do not share their image.
    copy->MarkPixel(0, 0);
    EXPECT_EQ(brick->GetImage().PixelColor(0, 0), RED);

    // A cancelled name adds nothing and says nothing; a given name asks nothing.
    m_prompter.QueueCancel();
    EXPECT_EQ(m_library.CloneTexture("brick", std::nullopt), nullptr);
    EXPECT_EQ(m_prompter.Questions().size(), 3u);
    // Names need not be unique: cloning under the source's own name succeeds, and a lookup still
    // finds the earlier entry.
    ASSERT_NE(m_library.CloneTexture("brick", "brick"), nullptr);
    EXPECT_EQ(m_prompter.Questions().size(), 3u);
    EXPECT_EQ(NamesIn(), (Names{"brick", "clone", "brick"}));
    EXPECT_EQ(m_library.FindTexture("brick"), brick);
}

TEST_F(TextureLibraryTest, RenamesAskWithTheCurrentNameAndACancelKeepsIt) {
    CKvrTexture* brick = Add("brick", RED);
    m_prompter.QueueCancel();
    EXPECT_FALSE(m_library.RenameTexture("brick", std::nullopt));
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Enter new name for 'brick':");
    EXPECT_EQ(m_prompter.Questions()[0].extra, "brick");
    EXPECT_EQ(NamesIn(), (Names{"brick"}));

    m_prompter.QueueText("wall");
    EXPECT_TRUE(m_library.RenameTexture("brick", std::nullopt));
    // The same object answers to the new name, so pointers held to it survive a rename.
    EXPECT_EQ(m_library.FindTexture("wall"), brick);
    EXPECT_EQ(m_library.FindTexture("brick"), nullptr);
    EXPECT_TRUE(m_library.RenameTexture("wall", "stone"));
    EXPECT_EQ(NamesIn(), (Names{"stone"}));
    // One question was cancelled and one answered 'wall'; the rename to 'stone' came with its name
    // and asked nothing.
    EXPECT_EQ(m_prompter.Questions().size(), 2u);
}

TEST_F(TextureLibraryTest, DeletesTakeTheFirstOfANameOrTheOnePreviewedAndChosen) {
    Add("brick", RED);
    CKvrTexture* second = Add("brick", GREEN);
    Add("wall", BLUE);
    EXPECT_TRUE(m_library.DeleteTexture("brick"));
    EXPECT_EQ(m_library.FindTexture("brick"), second);
    EXPECT_EQ(NamesIn(), (Names{"brick", "wall"}));

    // Preview shows the entry pointed at and opens the chooser again on it.
    ScriptedAnswer preview;
    preview.code = PROMPT_PREVIEW;
    preview.index = 1;
    // The first answer previews 'wall' at index 1, so the second question must open on 1 rather
    // than 0. The second answer then confirms index 1, which deletes 'wall' and leaves 'brick'.
    m_prompter.Queue(preview);
    m_prompter.QueueIndex(1);
    EXPECT_TRUE(m_library.DeleteTexture(std::nullopt));
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].initial, 0);
    EXPECT_EQ(m_prompter.Questions()[0].list, (Names{"brick", "wall"}));
    EXPECT_EQ(m_prompter.Questions()[1].initial, 1);
    EXPECT_EQ(m_prompter.Questions()[1].extra, "preview");
    EXPECT_EQ(NamesIn(), (Names{"brick"}));

    Add("stone", RED);
    m_library.DeleteAllTextures();
    EXPECT_EQ(m_library.Count(), 0);
    EXPECT_EQ(m_library.FindTexture("brick"), nullptr);
}

TEST_F(TextureLibraryTest, ReplacingKeepsThePositionOfTheFirstOfTheName) {
    Add("wall", RED);
    Add("brick", RED);
    Add("brick", RED);
    // The name to replace is taken from the new texture. Of the two bricks at 1 and 2 only the
    // first gives way, so index 2 is still RED.
    CKvrTexture* replaced = m_library.ReplaceTexture(Solid("brick", GREEN));
    EXPECT_EQ(m_library.At(1), replaced);
    EXPECT_EQ(replaced->GetImage().PixelColor(0, 0), GREEN);
    EXPECT_EQ(m_library.At(2)->GetImage().PixelColor(0, 0), RED);
    EXPECT_EQ(NamesIn(), (Names{"wall", "brick", "brick"}));

    // With no 'stone' to replace, the texture is appended after the three entries, at index 3.
    CKvrTexture* added = m_library.ReplaceTexture(Solid("stone", BLUE));
    EXPECT_EQ(m_library.At(3), added);

    // Removing hands the texture back; a texture not in the list is not removed.
    std::unique_ptr<CKvrTexture> removed = m_library.RemoveTexture(replaced);
    // The unique_ptr now owns the texture and keeps it alive, so the second removal passes a valid
    // pointer that is merely no longer in the list, and gets null back.
    EXPECT_EQ(removed.get(), replaced);
    EXPECT_FALSE(m_library.RemoveTexture(removed.get()));
    EXPECT_EQ(NamesIn(), (Names{"wall", "brick", "stone"}));
}

} // namespace
