/*
 * Tests CTgaFile in both directions. Files assembled from TgaHeader and hand-written bytes are
 * read to check row order, padding, skipped fields, colour maps and refusals; images filled in
 * memory are exported and compared byte by byte, or read back and compared by pixel. In the
 * expected colours the red byte is highest, while the stored order is blue, green, red, so bytes
 * 1, 2, 3 read as 0x030201.
 */
#include "textures/CTgaFile.h"

#include "CTempFolderTest.h"
#include "TextureFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace texture_fixtures;

class TgaFileTest : public CTempFolderTest {
protected:
    Read ReadBytes(const Bytes& bytes) const {
        return ReadWith<CTgaFile>(Write("image.tga", Text(bytes)));
    }
    // Writes the image with CTgaFile and returns the file's bytes.
    Bytes Exported(const C3dImage& image) const {
        CTgaFile file;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns Bytes.
        EXPECT_TRUE(file.OpenBinaryWrite(In("out.tga")));
        EXPECT_TRUE(file.WriteImage(image)) << file.Error();
        // Closed before the read, so that no written bytes are still waiting in the open file.
        file.Close();
        const std::string bytes = ReadWholeFile(In("out.tga"));
        return Bytes(bytes.begin(), bytes.end());
    }
};

// Two stored rows of three pixels (blue, green, red), row length 9: the first stored row is
// (1, 2, 3), (4, 5, 6), (7, 8, 9), the second 100 more.
Bytes ThreeByTwoPixels() {
    Bytes pixels;
    for (int row = 0; row < 2; ++row) {
        for (int b = 1; b <= 9; ++b) {
            pixels.push_back(std::uint8_t(100 * row + b));
        }
    }
    return pixels;
}

TEST_F(TgaFileTest, OddRowsAreReadOneByOneAndStoredBottomRowFirst) {
    Read read = ReadBytes(Join(TgaHeader(2, 3, 2, 24), ThreeByTwoPixels()));
    ASSERT_TRUE(read.ok) << read.error;
    // 9 bytes of pixels per row, padded to 12 in memory though the file holds no padding.
    EXPECT_EQ(read.description.rowLength, 12u);
    EXPECT_FALSE(read.description.flip);
    EXPECT_EQ(read.description.name, "TGA File Image");
    // The padding bytes of each row stay zero.
    EXPECT_EQ(read.description.rows, (Bytes{1,   2,   3,   4,   5,   6,   7,   8,   9,   0, 0, 0,
                                            101, 102, 103, 104, 105, 106, 107, 108, 109, 0, 0, 0}));
    // The first stored row is the bottom one, so it appears at y = 1 and the second at y = 0,
    // where 0x6D6C6B is 109, 108, 107.
    EXPECT_EQ(read.image.PixelColor(0, 1), 0x030201u);
    EXPECT_EQ(read.image.PixelColor(2, 0), 0x6D6C6Bu);
}

TEST_F(TgaFileTest, DescriptorBit5PutsTheFirstStoredRowOnTop) {
    // 0x20 is bit 5; the pixel bytes are those of the test above, so the two rows change places.
    Read read = ReadBytes(Join(TgaHeader(2, 3, 2, 24, 0x20), ThreeByTwoPixels()));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(read.description.flip);
    EXPECT_EQ(read.image.PixelColor(0, 0), 0x030201u);
    EXPECT_EQ(read.image.PixelColor(2, 1), 0x6D6C6Bu);
}

// Row length 12 is read in one block; the identification field and a colour map announced for a
// true-colour image are skipped.
TEST_F(TgaFileTest, WholeRowsReadAfterTheSkippedFields) {
    Bytes file = TgaHeader(2, 4, 1, 24, 0, 3, 1, 0, 2, 24);
    file.insert(file.end(), {'i', 'd', '!'});
    // 2 entries of 3 bytes; a reader that failed to skip them would show 0xEE in the pixels.
    file.insert(file.end(), 6, 0xEE);
    for (int b = 1; b <= 12; ++b) {
        file.push_back(std::uint8_t(b));
    }
    Read read = ReadBytes(file);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.description.rowLength, 12u);
    EXPECT_EQ(read.image.PixelColor(0, 0), 0x030201u);
    EXPECT_EQ(read.image.PixelColor(3, 0), 0x0C0B0Au);
}

// A map of 3 entries starting at entry 10: pixel 10 is the map's first colour, a pixel outside
// the map is black.
TEST_F(TgaFileTest, AColourMapIsPlacedAtItsFirstEntry) {
    Bytes file = TgaHeader(1, 4, 1, 8, 0, 0, 1, 10, 3, 24);
    file.insert(file.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Indices 10, 11 and 12 hit the three entries; 0 lies below the first.
    file.insert(file.end(), {10, 11, 12, 0});
    Read read = ReadBytes(file);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.description.bitCount, 8);
    ASSERT_EQ(read.description.colourTable.size(), 1024u);
    EXPECT_EQ(read.image.PixelColor(0, 0), 0x030201u);
    EXPECT_EQ(read.image.PixelColor(1, 0), 0x060504u);
    EXPECT_EQ(read.image.PixelColor(2, 0), 0x090807u);
    EXPECT_EQ(read.image.PixelColor(3, 0), 0x000000u);
}

TEST_F(TgaFileTest, AMapRunningPastEntry255KeepsTheEntriesBelowIt) {
    // Two entries from 255 would fill 255 and 256, and only the first fits the table. The second's
    // 3 bytes must still be passed over: otherwise the pixel index would be read as 4 and not 255.
    Bytes file = TgaHeader(1, 1, 1, 8, 0, 0, 1, 255, 2, 24);
    file.insert(file.end(), {1, 2, 3, 4, 5, 6});
    file.push_back(255);
    Read read = ReadBytes(file);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.image.PixelColor(0, 0), 0x030201u);
}

TEST_F(TgaFileTest, UnsupportedOrShortFilesAreRefusedWithTheirReason) {
    const Bytes pixels = ThreeByTwoPixels();
    // Sizes decide several cases: 3 x 2 pixels need 18 bytes and one is removed; 256 map entries
    // need 768 bytes and 700 follow; an identification length of 200 has nothing behind the
    // header. 4096 x 4096 is within the limits, so only the 50331648 pixel bytes it claims give it
    // away.
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"header cut short", Bytes(10, 0), "shorter than a TGA header"},
        {"run-length coded", Join(TgaHeader(10, 3, 2, 24), pixels), "type 10"},
        {"grey", Join(TgaHeader(3, 3, 2, 8), pixels), "type 3"},
        {"16-bit true colour", Join(TgaHeader(2, 3, 2, 16), pixels), "24-bit pixels"},
        {"32-bit true colour", Join(TgaHeader(2, 3, 2, 32), pixels), "24-bit pixels"},
        {"16-bit map entries", Join(TgaHeader(1, 3, 2, 8, 0, 0, 1, 0, 2, 16), pixels),
         "24-bit entries"},
        {"colour-mapped without a map", Join(TgaHeader(1, 3, 2, 8, 0, 0, 0, 0, 0, 24), pixels),
         "24-bit entries"},
        {"zero width", Join(TgaHeader(2, 0, 2, 24), pixels), "outside 1 to 4096"},
        {"60000 x 60000 claimed", Join(TgaHeader(2, 60000, 60000, 24), pixels),
         "outside 1 to 4096"},
        {"4096 x 4096 claimed by a small file", Join(TgaHeader(2, 4096, 4096, 24), pixels),
         "shorter than its header"},
        {"pixels cut short", Join(TgaHeader(2, 3, 2, 24), Bytes(pixels.begin(), pixels.end() - 1)),
         "shorter than its header"},
        {"map cut short", Join(TgaHeader(1, 1, 1, 8, 0, 0, 1, 0, 256, 24), Bytes(700, 0)),
         "shorter than its header"},
        {"identification field past the end", TgaHeader(2, 1, 1, 24, 0, 200), "shorter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Read read = ReadBytes(c.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        EXPECT_TRUE(read.description.IsEmpty());
    }
}

TEST_F(TgaFileTest, WritingGivesTheHeaderAndBottomRowFirstPixels) {
    C3dImage image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    for (int x = 0; x < 3; ++x) {
        image.Row(0)[3 * x] = std::uint8_t(x + 1);     // top row: blue x + 1
        image.Row(1)[3 * x + 2] = std::uint8_t(x + 7); // bottom row: red x + 7
    }
    Bytes expected = TgaHeader(2, 3, 2, 24);
    // Bottom row first, with no padding after its 9 bytes: reds 7, 8, 9, then blues 1, 2, 3 of the
    // top row.
    expected.insert(expected.end(), {0, 0, 7, 0, 0, 8, 0, 0, 9, 1, 0, 0, 2, 0, 0, 3, 0, 0});
    EXPECT_EQ(Exported(image), expected);
}

TEST_F(TgaFileTest, AnEightBitImageIsWrittenAsItsPaletteColours) {
    C3dImage image;
    ASSERT_TRUE(image.Create(2, 1, 8));
    // Palette entries are red, green, blue, while the file takes blue first: entry 5 becomes 30,
    // 20, 10.
    image.Palette()[5] = {10, 20, 30, 0};
    image.Palette()[9] = {200, 100, 50, 0};
    image.Row(0)[0] = 5;
    image.Row(0)[1] = 9;
    Bytes expected = TgaHeader(2, 2, 1, 24);
    expected.insert(expected.end(), {30, 20, 10, 50, 100, 200});
    EXPECT_EQ(Exported(image), expected);
}

TEST_F(TgaFileTest, AWrittenImageReadsBackWithTheSamePixelsAndTopRow) {
    C3dImage image;
    // 5 pixels make 15 bytes, not a multiple of 4, so row padding comes into play.
    ASSERT_TRUE(image.Create(5, 3, 24));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 15; ++x) {
            // Rows hold 0 to 14, 17 to 31 and 34 to 48; no value repeats, so a swapped row, pixel
            // or channel shows.
            image.Row(y)[x] = std::uint8_t(17 * y + x);
        }
    }
    Read read = ReadBytes(Exported(image));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.image.Width(), 5);
    ASSERT_EQ(read.image.Height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(read.image.PixelColor(x, y), image.PixelColor(x, y)) << x << "," << y;
        }
    }
}

TEST_F(TgaFileTest, AnEmptyImageIsNotWritten) {
    CTgaFile file;
    ASSERT_TRUE(file.OpenBinaryWrite(In("empty.tga")));
    // Opening succeeds, so the refusal and its error text come from WriteImage.
    EXPECT_FALSE(file.WriteImage(C3dImage()));
    EXPECT_FALSE(file.Error().empty());
}

} // namespace
