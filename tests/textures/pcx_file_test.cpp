/*
 * Builds small PCX files in memory, writes them to disk and reads them back through CPcxFile,
 * checking both the description it fills and the image built from that. The good files cover
 * three-plane and palette images and runs that span scan lines. The malformed ones each expect a
 * failed read, a telling piece of the error text and an emptied description.
 */
#include "textures/CPcxFile.h"

#include "CTempFolderTest.h"
#include "TextureFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace texture_fixtures;

class PcxFileTest : public CTempFolderTest {
protected:
    Read ReadBytes(const Bytes& bytes) const {
        return ReadWith<CPcxFile>(Write("image.pcx", Text(bytes)));
    }
};

// Three planes per scan line: red, then green, then blue, each 4 bytes for a width of 3.
TEST_F(PcxFileTest, ThreePlanesGiveBlueGreenRedRowsTopRowFirst) {
    // 0xEE fills the fourth byte of each plane line and must not reach the image. It and the bytes
    // from 0xC0 up have both top bits set, so PcxRuns stores each behind a run code of 1 (0xC1).
    const Bytes lines = {
        0x10, 0x11, 0x12, 0xEE, 0x20, 0x21, 0x22, 0xEE, 0x30, 0x31, 0x32, 0xEE, // top row
        0x40, 0x41, 0x42, 0xEE, 0x50, 0x51, 0x52, 0xEE, 0xC0, 0xC1, 0xC2, 0xEE, // bottom row
    };
    Read read = ReadBytes(Join(PcxHeader(3, 2, 3, 4), PcxRuns(lines)));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.description.bitCount, 24);
    // 3 pixels of 3 bytes make 9, rounded up to a multiple of 4.
    EXPECT_EQ(read.description.rowLength, 12u);
    EXPECT_TRUE(read.description.flip);
    EXPECT_TRUE(read.description.colourTable.empty());
    EXPECT_EQ(read.description.name, "PCX File Image");
    ASSERT_EQ(read.image.Width(), 3);
    ASSERT_EQ(read.image.Height(), 2);
    for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE(x);
        // At x = 2 the top row gives 0x122232: red 0x12, green 0x22, blue 0x32.
        EXPECT_EQ(read.image.PixelColor(x, 0), 0x102030u + 0x010101u * unsigned(x));
        EXPECT_EQ(read.image.PixelColor(x, 1), 0x4050C0u + 0x010101u * unsigned(x));
    }
}

TEST_F(PcxFileTest, OnePlaneTakesTheFirstWidthBytesAndThePaletteAtTheEnd) {
    const Bytes lines = {7, 200, 255, 99, 0, 1, 2, 99};
    Read read = ReadBytes(Join(Join(PcxHeader(3, 2, 1, 4), PcxRuns(lines)), PcxPalette()));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.description.bitCount, 8);
    EXPECT_EQ(read.description.rowLength, 4u);
    // 256 entries of 4 bytes, so entry 7 starts at byte 28.
    ASSERT_EQ(read.description.colourTable.size(), 1024u);
    // Entry 7 is (red 7, green 248, blue 3), held blue, green, red, 0.
    EXPECT_EQ(
        Bytes(read.description.colourTable.begin() + 28, read.description.colourTable.begin() + 32),
        (Bytes{3, 248, 7, 0}));
    ASSERT_EQ(read.image.Depth(), 8);
    const int expected[2][3] = {{7, 200, 255}, {0, 1, 2}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(read.image.Row(y)[x], expected[y][x]) << x << "," << y;
        }
    }
    EXPECT_EQ(read.image.PixelColor(1, 0), 0xC83764u); // entry 200: 200, 55, 100
}

// Encoders let a run carry on into the next scan line and plane; only the end of the image stops
// it.
TEST_F(PcxFileTest, RunsMayCrossScanLines) {
    // 2 rows of 3 planes of 4 bytes are 24 bytes, all covered by this one run.
    Bytes coded = {0xC0 | 24, 0x5A};
    Read read = ReadBytes(Join(PcxHeader(3, 2, 3, 4), coded));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.image.PixelColor(0, 0), 0x5A5A5Au);
    EXPECT_EQ(read.image.PixelColor(2, 1), 0x5A5A5Au);
}

// Takes the bytes by value, so the good file it is given stays unchanged for the next case.
Bytes WithWord(Bytes bytes, std::size_t at, unsigned value) {
    PutWord(bytes, at, value);
    return bytes;
}

TEST_F(PcxFileTest, MalformedFilesAreRefusedWithTheirReason) {
    const Bytes rgbLines = PcxRuns(Bytes(24, 0x33));
    const Bytes good = Join(PcxHeader(3, 2, 3, 4), rgbLines);
    Bytes wrongMarker = Join(Join(PcxHeader(3, 2, 1, 4), PcxRuns(Bytes(8, 1))), PcxPalette());
    // The palette block is 1 marker byte and 256 x 3 colour bytes, so the marker, normally 12,
    // lies 769 from the end.
    wrongMarker[wrongMarker.size() - 769] = 11;
    // xmax is 2 and ymax 1 in the good file, so xmin 5 gives a width of -2 and ymin 2 a height of
    // 0, while xmax 4096 gives 4097. The last two cases count decoded bytes against the 24 needed:
    // 0xD4 has no value byte after it, and runs of 20 and 5 make 25.
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"header cut short", Bytes(good.begin(), good.begin() + 100), "shorter than a PCX header"},
        {"version 3", Join(PcxHeader(3, 2, 3, 4, 3), rgbLines), "version 3"},
        {"4 bits per plane", Join(PcxHeader(3, 2, 3, 4, 5, 4), rgbLines), "8 bits per plane"},
        {"2 planes", Join(PcxHeader(3, 2, 2, 4), rgbLines), "8 bits per plane"},
        {"no palette marker", wrongMarker, "palette"},
        {"no palette at all", Join(PcxHeader(3, 2, 1, 4), PcxRuns(Bytes(8, 1))), "palette"},
        {"bytes per line below the width", Join(PcxHeader(3, 2, 3, 2), rgbLines), "bytes per line"},
        {"bytes per line far beyond the width", Join(PcxHeader(3, 2, 3, 9000), rgbLines),
         "bytes per line"},
        {"xmin above xmax", WithWord(good, 4, 5), "outside 1 to 4096"},
        {"ymin above ymax", WithWord(good, 6, 2), "outside 1 to 4096"},
        {"wider than 4096", WithWord(good, 8, 4096), "outside 1 to 4096"},
        {"60000 x 60000 claimed", WithWord(WithWord(good, 8, 59999), 10, 59999),
         "outside 1 to 4096"},
        {"4096 x 4096 claimed by a small file",
         Join(PcxHeader(4096, 4096, 3, 4096), Bytes(1000, 0xFF)), "too short"},
        {"data ends early", Join(PcxHeader(3, 2, 3, 4), PcxRuns(Bytes(20, 0x33))), "ends early"},
        {"run code as the last byte", Join(PcxHeader(3, 2, 3, 4), Bytes{0xC3, 1, 0xD4}),
         "ends early"},
        {"run past the end of the image", Join(PcxHeader(3, 2, 3, 4), Bytes{0xC0 | 20, 1, 0xC5, 2}),
         "passes the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Read read = ReadBytes(c.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        EXPECT_TRUE(read.description.IsEmpty());
    }
}

TEST_F(PcxFileTest, AFailedReadEmptiesTheDescriptionItWasGiven) {
    CPcxFile file;
    ASSERT_TRUE(file.OpenBinaryRead(Write("short.pcx", "PCX")));
    BitmapDescription description;
    // Filled in beforehand so that the checks below show the failed read clearing old values.
    description.width = 5;
    description.rows.assign(20, 1);
    EXPECT_FALSE(file.ReadImage(description));
    EXPECT_TRUE(description.IsEmpty());
    EXPECT_EQ(description.width, 0);
}

} // namespace
