#include "textures/CKvrTexture.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"
#include "TextureFixtures.h"
#include "textures/CPcxFile.h"
#include "textures/CTgaFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace texture_fixtures;
using Pixel = std::pair<int, int>;

// A black 24-bit image of the given size.
std::unique_ptr<CKvrTexture> Black(int width, int height) {
    auto texture = std::make_unique<CKvrTexture>();
    EXPECT_TRUE(texture->MakeBlank24(width, height, 0, 0, 0));
    return texture;
}

std::set<Pixel> Marked(const CKvrTexture& texture) {
    std::set<Pixel> marked;
    const C3dImage& image = texture.GetImage();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.PixelColor(x, y) == 0xFFFFFF) {
                marked.insert({x, y});
            }
        }
    }
    return marked;
}

// An 8-bit texture whose pixel (x, y) is index x + 4 y and whose palette entry i is (i, 2i, 3i).
std::unique_ptr<CKvrTexture> EightBit(int width, int height) {
    auto texture = std::make_unique<CKvrTexture>();
    C3dImage& image = texture->GetImage();
    EXPECT_TRUE(image.Create(width, height, 8));
    for (int i = 0; i < 256; ++i) {
        image.Palette()[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(2 * i),
                                           std::uint8_t(3 * i), 0};
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Row(y)[x] = std::uint8_t(x + 4 * y);
        }
    }
    EXPECT_TRUE(texture->CreateNamed("eight"));
    return texture;
}

TEST(KvrTextureTest, LinesMarkAlongTheirMainAxisFromTheFirstPoint) {
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        std::set<Pixel> marked;
    };
    const Case cases[] = {
        {"upwards vertical marks nothing", 5, 5, 5, 2, {}},
        {"downwards vertical", 5, 2, 5, 5, {{5, 2}, {5, 3}, {5, 4}, {5, 5}}},
        {"leftwards horizontal marks nothing", 4, 1, 1, 1, {}},
        {"rightwards horizontal", 1, 1, 3, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {"a single point", 2, 2, 2, 2, {{2, 2}}},
        // Steep: x moves by 1/3 each row from x0 + 0.5.
        {"steep down-right", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        // Shallow: y moves by 1/3 each column from y0 + 0.5.
        {"shallow down-right", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // Going up along the main axis marks nothing; going up along the minor one does.
        {"steep up-right marks nothing", 0, 3, 1, 0, {}},
        {"shallow up-right", 0, 3, 3, 2, {{0, 2}, {1, 2}, {2, 1}, {3, 1}}},
        // Positions in (-1, 0) truncate to 0 and are marked; those beyond the edge are not.
        {"leaving the image on the left", 1, 0, -3, 4, {{0, 0}, {0, 1}}},
        {"a diagonal from outside", -2, -2, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        auto texture = Black(8, 8);
        texture->DrawLine(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Marked(*texture), c.marked) << c.what;
    }
}

TEST(KvrTextureTest, TrianglesMarkEveryEdgeWhicheverWayItRuns) {
    const int corners[][6] = {{1, 1, 6, 2, 3, 6}, {6, 6, 1, 5, 4, 0}, {7, 0, 0, 7, 0, 0}};
    for (const auto& c : corners) {
        auto triangle = Black(8, 8);
        triangle->DrawTriangle(c[0], c[1], c[2], c[3], c[4], c[5]);
        const std::set<Pixel> marked = Marked(*triangle);
        // Each edge drawn alone in the direction that marks it is a subset of the triangle.
        for (int edge = 0; edge < 3; ++edge) {
            const int a = 2 * edge, b = 2 * ((edge + 1) % 3);
            auto forward = Black(8, 8), backward = Black(8, 8);
            forward->DrawLine(c[a], c[a + 1], c[b], c[b + 1]);
            backward->DrawLine(c[b], c[b + 1], c[a], c[a + 1]);
            std::set<Pixel> edgePixels = Marked(*forward);
            edgePixels.merge(Marked(*backward));
            ASSERT_FALSE(edgePixels.empty());
            for (const Pixel& p : edgePixels) {
                EXPECT_TRUE(marked.contains(p)) << p.first << "," << p.second;
            }
        }
        EXPECT_TRUE(marked.contains({c[0], c[1]}));
        EXPECT_TRUE(marked.contains({c[4], c[5]}));
    }
}

TEST(KvrTextureTest, UvTrianglesScaleByTheImageAndSkipTheFarEdge) {
    auto texture = Black(64, 64);
    texture->DrawUvTriangle({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const std::set<Pixel> marked = Marked(*texture);
    EXPECT_TRUE(marked.contains({0, 0}));
    EXPECT_TRUE(marked.contains({63, 0})); // the top edge runs to x 64, which is outside
    EXPECT_TRUE(marked.contains({0, 63})); // so does the left edge in y
    // The diagonal runs from (64, 0) to (0, 64) only: half a pixel in, then one step a row.
    EXPECT_TRUE(marked.contains({32, 31}));
    EXPECT_TRUE(marked.contains({31, 32}));
    EXPECT_FALSE(marked.contains({32, 32}));
    EXPECT_FALSE(marked.contains({10, 10}));

    // Corners a long way outside still draw the part of their edge that crosses the image,
    // without walking the steps outside it; a NaN corner lies outside.
    auto wild = Black(16, 16);
    wild->DrawUvTriangle({-1e30f, 1e30f, 0.5f},
                         {0.5f, 0.5f, std::numeric_limits<float>::quiet_NaN()});
    const std::set<Pixel> wildMarked = Marked(*wild);
    for (int x = 0; x < 16; ++x) {
        EXPECT_TRUE(wildMarked.contains({x, 8})) << x;
    }
}

TEST(KvrTextureTest, MarkingAnEightBitImageSetsIndex255) {
    auto texture = EightBit(4, 4);
    texture->MarkPixel(1, 2);
    texture->MarkPixel(-1, 0);
    texture->MarkPixel(4, 0);
    EXPECT_EQ(texture->GetImage().Row(2)[1], 255);
    EXPECT_EQ(texture->GetImage().Row(0)[3], 3);
}

TEST(KvrTextureTest, BlankImagesTakeTheDefaultSideAndTheirName) {
    CKvrTexture texture;
    ASSERT_TRUE(texture.MakeBlank24(-1, -1, 255, 0, 0));
    EXPECT_EQ(texture.GetName(), "Blank 24-Bit Image");
    EXPECT_EQ(texture.GetImage().Width(), 256);
    EXPECT_EQ(texture.GetImage().Height(), 256);
    EXPECT_TRUE(texture.Is24Bit());
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(texture.GetImage().PixelColor(255, 255), 0xFF0000u);
    EXPECT_EQ(texture.GetImage().RedMask(), 0xFF0000u);

    CKvrTexture refused;
    EXPECT_FALSE(refused.MakeBlank24(0, 5, 1, 2, 3));
    EXPECT_TRUE(refused.GetImage().IsEmpty());
    EXPECT_FALSE(refused.IsCreated());
}

TEST(KvrTextureTest, CopiesKeepThePaletteAndOrientationAndLeaveTheSource) {
    auto sourceOwner = EightBit(5, 3);
    CKvrTexture& source = *sourceOwner;
    const std::vector<std::uint8_t> before = source.GetImage().Pixels();
    CKvrTexture copy;
    ASSERT_TRUE(copy.CopyImageFrom(source));
    EXPECT_EQ(copy.GetName(), "Cloned Image");
    EXPECT_EQ(copy.GetImage().Depth(), 8);
    EXPECT_EQ(copy.GetImage().Palette(), source.GetImage().Palette());
    EXPECT_EQ(copy.CopyPackedRows(), source.CopyPackedRows());
    EXPECT_EQ(copy.GetImage().Row(0)[4], 4); // the top row stays on top
    EXPECT_EQ(source.GetImage().Pixels(), before);
    EXPECT_EQ(source.GetName(), "eight");

    // A copy onto itself keeps the picture.
    ASSERT_TRUE(copy.CopyImageFrom(copy));
    EXPECT_EQ(copy.CopyPackedRows(), source.CopyPackedRows());

    CKvrTexture empty;
    EXPECT_FALSE(copy.CopyImageFrom(empty));
    EXPECT_TRUE(copy.GetImage().IsEmpty());
}

TEST(KvrTextureTest, TwentyFourBitClonesTakeThePaletteColours) {
    auto sourceOwner = EightBit(3, 2);
    const CKvrTexture& source = *sourceOwner;
    std::unique_ptr<CKvrTexture> clone = source.CloneTo24Bit();
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->Is24Bit());
    EXPECT_FALSE(clone->IsCreated());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(clone->GetImage().PixelColor(x, y), source.GetImage().PixelColor(x, y));
        }
    }
    // Rows are padded to 4 bytes: 3 pixels of 3 bytes take 12.
    EXPECT_EQ(clone->GetImage().BytesPerLine(), 12u);
    EXPECT_EQ(clone->CopyPackedRows().size(), 18u);
    EXPECT_FALSE(CKvrTexture().CloneTo24Bit());
}

TEST(KvrTextureTest, BitmapInfoDescribesTheImage) {
    const std::vector<std::uint8_t> rgb = Black(7, 5)->GetBitmapInfo();
    ASSERT_EQ(rgb.size(), 44u);
    EXPECT_EQ(rgb[0], 44);
    EXPECT_EQ(rgb[4], 7);
    EXPECT_EQ(rgb[8], 5);
    EXPECT_EQ(rgb[12], 1);
    EXPECT_EQ(rgb[14], 24);

    const std::vector<std::uint8_t> indexed = EightBit(2, 2)->GetBitmapInfo();
    ASSERT_EQ(indexed.size(), 1064u);
    EXPECT_EQ(indexed[0] | indexed[1] << 8, 1064);
    EXPECT_EQ(indexed[14], 8);
    EXPECT_EQ(indexed[32] | indexed[33] << 8, 256); // colours used
    // Entry 10 is stored blue, green, red, 0: (30, 20, 10, 0).
    EXPECT_EQ(std::vector<std::uint8_t>(indexed.begin() + 80, indexed.begin() + 84),
              (std::vector<std::uint8_t>{30, 20, 10, 0}));
    EXPECT_TRUE(CKvrTexture().GetBitmapInfo().empty());
}

class KvrTextureFileTest : public CTempFolderTest {};

TEST_F(KvrTextureFileTest, LoadedImagesAreNamedAfterTheFileTitle) {
    const std::string tga = Write("brick.tga", Text(Join(TgaHeader(2, 1, 1, 24), {1, 2, 3})));
    CTgaFile tgaFile;
    ASSERT_TRUE(tgaFile.OpenBinaryRead(tga));
    CKvrTexture texture;
    std::string reason;
    ASSERT_TRUE(texture.LoadTga(tgaFile, reason)) << reason;
    EXPECT_EQ(texture.GetName(), "brick");
    EXPECT_EQ(texture.GetImage().PixelColor(0, 0), 0x030201u);

    // A refused file empties the texture and says why.
    const std::string pcx = Write("wall.pcx", Text(PcxHeader(4, 4, 1, 2)));
    CPcxFile pcxFile;
    ASSERT_TRUE(pcxFile.OpenBinaryRead(pcx));
    EXPECT_FALSE(texture.LoadPcx(pcxFile, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(texture.GetImage().IsEmpty());
}

TEST_F(KvrTextureFileTest, ExportedImagesReadBackAndFailuresLeaveNoFile) {
    auto sourceOwner = EightBit(5, 3);
    CKvrTexture& source = *sourceOwner;
    CScriptedPrompter prompter;
    TextureIoFailure failure;
    std::optional<std::string> written = source.ExportTga(In("out.tga"), prompter, failure);
    ASSERT_EQ(written, "out.tga") << failure.reason;
    Read read = ReadWith<CTgaFile>(In("out.tga"));
    ASSERT_TRUE(read.ok) << read.error;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(read.image.PixelColor(x, y), source.GetImage().PixelColor(x, y));
        }
    }

    // The dialog's path is used, and a cancel writes nothing and gives no reason.
    ScriptedAnswer asked;
    asked.text = In("asked.tga");
    prompter.Queue(asked);
    EXPECT_EQ(source.ExportTga("", prompter, failure), "asked.tga");
    EXPECT_EQ(prompter.Questions().back().extra, CKvrTexture::EXPORT_FILTER);
    prompter.QueueCancel();
    EXPECT_FALSE(source.ExportTga("", prompter, failure));
    EXPECT_TRUE(failure.Cancelled());

    // An image that cannot be written, or a folder that cannot be written to, fails with a
    // reason and leaves nothing behind.
    EXPECT_FALSE(CKvrTexture().ExportTga(In("empty.tga"), prompter, failure));
    EXPECT_FALSE(failure.Cancelled());
    EXPECT_FALSE(std::filesystem::exists(In("empty.tga")));
    EXPECT_FALSE(std::filesystem::exists(In("empty.tga.part")));
    EXPECT_FALSE(source.ExportTga(In("missing/x.tga"), prompter, failure));
    EXPECT_EQ(failure.reason, "the file could not be created");
}

} // namespace
