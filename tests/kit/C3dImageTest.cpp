/*
 * Checks reading bitmaps into an image and turning images into textures. Most tests build a tiny
 * bitmap in memory with MakeBmp, then patch or cut its bytes, so that one known field at a time
 * decides whether C3dBmpFile accepts it. The fixture tests read sample files from disk instead and
 * are skipped when their folder is absent. Throughout, a refused bitmap must leave the image
 * empty, and an accepted one must hold its rows from the top down whatever their order in the
 * file. The texture tests build on this, following the name, version and RGBA pixels through
 * successful and failed loads.
 */
#include "kit/C3dImage.h"
#include "TestFiles.h"
#include "kit/C3dBmpFile.h"
#include "kit/C3dTexture.h"

#include "platform/CStdioFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low byte first, as bitmap files do: 0x0102 becomes 02 01. Only the low 16 bits of the
// value are kept, and the buffer must already reach past the second byte.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// Low half first, so the four bytes end up in little-endian order. A negative number passed as its
// unsigned pattern keeps its two's complement form.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xffff);
    Put16(b, at + 2, v >> 16);
}

// A 3 × 2 bitmap with a 40-byte header; the top row is (1, 2, 3) and the bottom row (4, 5, 6),
// as palette indices, or as 24-bit pixels v stored blue v, green 2v, red 3v. Palette entry i is
// red i, green 2i, blue 3i.
Bytes MakeBmp(int bitCount, bool topDown) {
    const std::size_t tableBytes = bitCount == 8 ? 256 * 4 : 0;
    // Rows are padded to a multiple of four bytes: three 8-bit pixels take 3 bytes and become 4,
    // three 24-bit pixels take 9 and become 12.
    const std::size_t rowLength = bitCount == 8 ? 4 : 12;
    // File header, info header, then colour table: 14 + 40 + 1024 = 1078 for 8 bits, and 54 for 24
    // bits, which has no table.
    const std::size_t pixelStart = 14 + 40 + tableBytes;
    Bytes b(pixelStart + 2 * rowLength, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, std::uint32_t(b.size()));
    Put32(b, 10, std::uint32_t(pixelStart));
    Put32(b, 14, 40);
    Put32(b, 18, 3);
    // A negative height is how the format marks rows stored from the top down.
    Put32(b, 22, topDown ? std::uint32_t(-2) : 2u);
    Put16(b, 26, 1);
    Put16(b, 28, std::uint32_t(bitCount));
    for (std::size_t i = 0; i < tableBytes / 4; ++i) {
        b[54 + 4 * i] = std::uint8_t(3 * i); // blue
        b[54 + 4 * i + 1] = std::uint8_t(2 * i);
        b[54 + 4 * i + 2] = std::uint8_t(i); // red
    }
    const std::uint8_t values[2][3] = {{1, 2, 3}, {4, 5, 6}}; // top row first
    for (int y = 0; y < 2; ++y) {
        // Without the top-down mark the last picture row comes first in the file, so picture row 0
        // goes to file row 1.
        int fileRow = topDown ? y : 1 - y;
        for (int x = 0; x < 3; ++x) {
            // One pass for a palette index, three for a 24-bit pixel; value 6 gives the bytes 6,
            // 12, 18.
            for (int k = 0; k < bitCount / 8; ++k) {
                b[pixelStart + fileRow * rowLength + x * (bitCount / 8) + k] =
                    std::uint8_t(values[y][x] * (k + 1));
            }
        }
    }
    return b;
}

TEST(C3dImage, DibRowsArriveTopRowFirstWithPaddedLines) {
    for (int depth : {8, 24}) {
        for (bool topDown : {false, true}) {
            C3dImage image;
            ASSERT_TRUE(C3dBmpFile::Read(MakeBmp(depth, topDown), image)) << depth << topDown;
            EXPECT_EQ(image.Width(), 3);
            EXPECT_EQ(image.Height(), 2);
            EXPECT_EQ(image.Depth(), depth);
            EXPECT_EQ(image.BytesPerLine(), depth == 8 ? 4u : 12u);
            if (depth == 8) {
                EXPECT_EQ(image.Row(0)[0], 1);
                EXPECT_EQ(image.Row(1)[2], 6);
                ASSERT_EQ(image.Palette().size(), 256u);
                EXPECT_EQ(image.Palette()[5], (C3dPaletteEntry{5, 10, 15, 0}));
                // Pixel (1, 0) holds index 2, whose entry is red 2, green 4, blue 6, so red sits
                // in the highest of the three bytes.
                EXPECT_EQ(image.PixelColor(1, 0), 0x020406u);
            } else {
                EXPECT_TRUE(image.Palette().empty());
                EXPECT_EQ(image.PixelColor(0, 0), 0x030201u);
                // The last pixel of the bottom row has value 6: red 18 (0x12), green 12 (0x0c),
                // blue 6.
                EXPECT_EQ(image.PixelColor(2, 1), 0x120c06u);
            }
        }
    }
}

TEST(C3dImage, SetFromDibRefusesSizesThatDoNotFit) {
    // Eight bytes are exactly two rows of four. The first case needs 9 bytes a row but has 8; the
    // second needs 3 × 4 = 12 bytes in all.
    Bytes rows(8, 7);
    const struct {
        const char* name;
        int width, height, depth;
        std::size_t rowLength;
    } cases[] = {
        {"row shorter than its pixels", 3, 2, 24, 8},
        {"fewer rows than the height", 3, 3, 8, 4},
        {"depth 16", 2, 2, 16, 4},
        {"no width", 0, 2, 8, 4},
        {"too wide", C3D_IMAGE_MAX_SIDE + 1, 1, 8, 8},
    };
    for (const auto& c : cases) {
        C3dImage image;
        EXPECT_FALSE(image.SetFromDib(c.width, c.height, c.depth, {}, rows, c.rowLength)) << c.name;
        EXPECT_TRUE(image.IsEmpty()) << c.name;
    }
    C3dImage image;
    // The same eight bytes are accepted once the sizes agree, which shows that the refusals above
    // come from the sizes and not from the data.
    ASSERT_TRUE(image.SetFromDib(3, 2, 8, {}, rows, 4));
    EXPECT_EQ(image.Palette()[0], C3dPaletteEntry{}); // no table: black
}

TEST(C3dBmpFile, HostileHeaderFieldsAreRefused) {
    const struct {
        const char* name;
        std::size_t at;
        int width; // 2 or 4 bytes
        std::uint32_t value;
    } cases[] = {
        {"not BM", 0, 2, 'B' | 'A' << 8},
        {"pixels past the end", 10, 4, 2000},
        {"pixels inside the header", 10, 4, 20},
        {"unknown header size", 14, 4, 41},
        {"header larger than the file", 14, 4, 124 + 4000},
        {"zero width", 18, 4, 0},
        {"negative width", 18, 4, std::uint32_t(-3)},
        {"zero height", 22, 4, 0},
        {"height too tall for the file", 22, 4, 3},
        {"most negative height", 22, 4, 0x80000000u},
        {"two planes", 26, 2, 2},
        {"4 bits", 28, 2, 4},
        {"32 bits", 28, 2, 32},
        {"run-length compression", 30, 4, 1},
        {"bit fields", 30, 4, 3},
        {"300 colours", 46, 4, 300},
    };
    // Each case starts from a fresh valid bitmap and overwrites a single field, so nothing else
    // can explain the refusal. A height of 3, for example, asks for 12 bytes of pixels where the
    // file has 8.
    for (const auto& c : cases) {
        Bytes b = MakeBmp(8, false);
        if (c.width == 2) {
            Put16(b, c.at, c.value);
        } else {
            Put32(b, c.at, c.value);
        }
        C3dImage image;
        EXPECT_FALSE(C3dBmpFile::Read(b, image)) << c.name;
        EXPECT_TRUE(image.IsEmpty()) << c.name;
    }
}

TEST(C3dBmpFile, ShortColourTableLeavesTheRestBlack) {
    // Ten colours used, and the pixels start right after them.
    Bytes full = MakeBmp(8, false);
    // Keeps the 54 header bytes and ten table entries of four bytes each, then appends the two
    // 4-byte pixel rows from the end of the full file.
    Bytes b(full.begin(), full.begin() + 54 + 40);
    b.insert(b.end(), full.end() - 8, full.end());
    // Both fields must match the cut: the pixel offset moves from 1078 to 94, and the count of
    // colours used becomes 10.
    Put32(b, 10, 54 + 40);
    Put32(b, 46, 10);
    C3dImage image;
    ASSERT_TRUE(C3dBmpFile::Read(b, image));
    EXPECT_EQ(image.Palette()[6], (C3dPaletteEntry{6, 12, 18, 0}));
    // Entry 10 is the first one past the stored table. Entry 6 above it comes from the file.
    EXPECT_EQ(image.Palette()[10], C3dPaletteEntry{});
    EXPECT_EQ(image.Row(1)[0], 4);
}

Bytes ReadAll(const std::string& path) {
    CStdioFile file;
    if (!file.Open(path, CStdioFile::modeRead)) {
        return {};
    }
    Bytes bytes(std::size_t(file.GetLength()));
    // Shrinks to the count really read, so a short read leaves no zero bytes at the end that would
    // pass for file content.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

class C3dBmpSamples : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a checkout without the samples does
        // not fail.
        if (!SampleFolder("bmp")) {
            GTEST_SKIP() << "no sample bitmaps at " << Dir();
        }
    }
    static std::string Dir() { return std::string(QUORVANE_TESTDATA) + "/bmp/"; }
};

TEST_F(C3dBmpSamples, SupportedFilesReadWithTheirSize) {
    const struct {
        const char* file;
        int width, height, depth;
    } cases[] = {
        {"pal8.bmp", 127, 64, 8},      {"pal8topdown.bmp", 127, 64, 8}, {"pal8v5.bmp", 127, 64, 8},
        {"pal8os2.bmp", 127, 64, 8},   {"palette.bmp", 23, 42, 8},      {"sydney.bmp", 308, 193, 8},
        {"rgb24.bmp", 127, 64, 24},    {"rgb24pal.bmp", 127, 64, 24},   {"sample.bmp", 23, 42, 24},
        {"fakeamp.bmp", 300, 200, 24},
    };
    for (const auto& c : cases) {
        C3dImage image;
        ASSERT_TRUE(C3dBmpFile::ReadFile(Dir() + c.file, image)) << c.file;
        EXPECT_EQ(image.Width(), c.width) << c.file;
        EXPECT_EQ(image.Height(), c.height) << c.file;
        EXPECT_EQ(image.Depth(), c.depth) << c.file;
    }
}

// The same picture stored bottom-up, top-down, with other headers or a spare palette must come
// out identical, which pins the row order and the palette layout.
TEST_F(C3dBmpSamples, EveryLayoutOfOnePictureGivesTheSameImage) {
    const struct {
        const char* reference;
        const char* other;
    } cases[] = {
        {"pal8.bmp", "pal8topdown.bmp"},
        {"pal8.bmp", "pal8v5.bmp"},
        {"pal8.bmp", "pal8os2.bmp"},
        {"rgb24.bmp", "rgb24pal.bmp"},
    };
    for (const auto& c : cases) {
        C3dImage a, b;
        ASSERT_TRUE(C3dBmpFile::ReadFile(Dir() + c.reference, a));
        ASSERT_TRUE(C3dBmpFile::ReadFile(Dir() + c.other, b)) << c.other;
        EXPECT_EQ(a.Pixels(), b.Pixels()) << c.other;
        EXPECT_EQ(a.Palette(), b.Palette()) << c.other;
    }
}

TEST_F(C3dBmpSamples, UnsupportedAndBrokenFilesAreRefused) {
    for (const char* file : {"alexlogo.bmp", "pal8rle.bmp", "badbitcount.bmp", "pal4.bmp",
                             "rgb16.bmp", "rgb32.bmp", "shortfile.bmp", "no-such-file.bmp"}) {
        C3dImage image;
        EXPECT_FALSE(C3dBmpFile::ReadFile(Dir() + file, image)) << file;
        EXPECT_TRUE(image.IsEmpty()) << file;
    }
}

// Every prefix of a good file is refused or read, never past its end; once a prefix holds every
// row, the image is the whole file's.
TEST_F(C3dBmpSamples, TruncationSweep) {
    for (const char* file : {"pal8.bmp", "pal8os2.bmp", "pal8topdown.bmp", "sample.bmp"}) {
        Bytes bytes = ReadAll(Dir() + file);
        ASSERT_FALSE(bytes.empty()) << file;
        C3dImage whole;
        ASSERT_TRUE(C3dBmpFile::Read(bytes, whole));
        // Remembers whether the previous, shorter prefix was accepted. Once one is, a longer
        // prefix only adds bytes after the needed rows, so going back to a refusal would be an
        // error.
        bool readBefore = false;
        // Starts at the empty prefix and stops one byte short of the file, which was read whole
        // just above.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // A copy of exactly n bytes, so AddressSanitizer sees any read beyond it.
            Bytes prefix(bytes.begin(), bytes.begin() + n);
            C3dImage image;
            bool read = C3dBmpFile::Read(prefix, image);
            EXPECT_FALSE(readBefore && !read) << file << " prefix " << n;
            if (read) {
                EXPECT_EQ(image.Pixels(), whole.Pixels()) << file << " prefix " << n;
            } else {
                EXPECT_TRUE(image.IsEmpty());
            }
            readBefore = read;
        }
    }
}

TEST(C3dTexture, LoadsNamesAndVersions) {
    auto path = TestFolder() / "kit-texture-Wall.BMP";
    Bytes bytes = MakeBmp(24, false);
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(path.string(), CStdioFile::modeWrite));
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
    }
    C3dTexture texture;
    EXPECT_EQ(texture.GetName(), "Image");
    EXPECT_FALSE(texture.Create()); // nothing to draw yet
    // Taken before the load, since only growth of the version is checked, not its value.
    auto version = texture.GetVersion();
    ASSERT_TRUE(texture.LoadBmpFile(path.string()));
    EXPECT_EQ(texture.GetName(), "kit-texture-Wall.BMP");
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_GT(texture.GetVersion(), version);
    std::filesystem::remove(path);

    // A failed load drops the old picture and the created state but keeps the name of the last
    // successful one.
    EXPECT_FALSE(texture.LoadBmpFile(path.string())); // gone now
    EXPECT_TRUE(texture.GetImage().IsEmpty());
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.GetName(), "kit-texture-Wall.BMP");

    Bytes broken = MakeBmp(8, false);
    // One byte less leaves the last row incomplete.
    broken.resize(broken.size() - 1);
    EXPECT_FALSE(texture.LoadBmp(broken, "broken"));
    ASSERT_TRUE(texture.LoadBmp(MakeBmp(8, true), "built in"));
    EXPECT_EQ(texture.GetName(), "built in");
    // Top-down data this time, so the top row (1, 2, 3) is also first in the file.
    EXPECT_EQ(texture.GetImage().Row(0)[2], 3);
}

TEST(C3dTexture, SolidColourAndDecalTransparency) {
    C3dTexture texture;
    EXPECT_FALSE(texture.MakeSolidColor(0, 1, 2, 3));
    ASSERT_TRUE(texture.MakeSolidColor(4, 255, 0, 0));
    const C3dImage& image = texture.GetImage();
    EXPECT_EQ(image.Depth(), 8);
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(image.Height(), 4);
    std::vector<std::uint8_t> rgba = texture.ToRgba();
    ASSERT_EQ(rgba.size(), 4u * 4u * 4u);
    EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4)),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));

    auto version = texture.GetVersion();
    // Setting the colour alone changes no alpha; it takes effect when decal transparency is turned
    // on. The version must have grown by then.
    texture.SetTransparentColor(255, 0, 0);
    EXPECT_EQ(texture.ToRgba()[3], 255); // transparency is still off
    texture.SetDecalTransparency(true);
    EXPECT_GT(texture.GetVersion(), version);
    EXPECT_EQ(texture.ToRgba()[3], 0);
    // Red no longer matches the transparent colour, so the same pixels become opaque again.
    texture.SetTransparentColor(0, 0, 0);
    EXPECT_EQ(texture.ToRgba()[3], 255);

    // A 24-bit picture keeps its own colours, row by row from the top.
    C3dTexture picture;
    ASSERT_TRUE(picture.LoadBmp(MakeBmp(24, false), "picture"));
    rgba = picture.ToRgba();
    ASSERT_EQ(rgba.size(), 3u * 2u * 4u);
    // The first pixel has value 1, stored as blue 1, green 2, red 3, and comes out in red, green,
    // blue, alpha order.
    EXPECT_EQ((std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4)),
              (std::vector<std::uint8_t>{3, 2, 1, 255}));
    // RGBA rows have no padding, so the second row starts at byte 3 × 4 = 12. Its first pixel has
    // value 4, and red is 3 × 4.
    EXPECT_EQ(rgba[3 * 4], 12); // red of the first pixel of the second row
}

} // namespace
