/*
 * Checks how row order is reversed, first in a bare buffer through FlipRows and then through the
 * flip field that BuildImage obeys. The second test ties the two together: flipping the buffer by
 * hand must give the same picture as asking for a flip. The last one gives too little row data and
 * expects no image.
 */
#include "textures/BitmapDescription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FlipRows, ReversesTheRowOrderAndLeavesAMiddleRowInPlace) {
    const struct {
        int rows;
        Bytes before;
        Bytes after;
    } cases[] = {
        {0, {}, {}},
        {1, {1, 2}, {1, 2}},
        {2, {1, 2, 3, 4}, {3, 4, 1, 2}},
        {3, {1, 2, 3, 4, 5, 6}, {5, 6, 3, 4, 1, 2}},
        {4, {1, 2, 3, 4, 5, 6, 7, 8}, {7, 8, 5, 6, 3, 4, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Bytes buffer = c.before;
        FlipRows(buffer.data(), 2, c.rows);
        EXPECT_EQ(buffer, c.after);
    }
}

// Rows given top row first build the same image as those rows reversed and given last row
// first.
TEST(BitmapDescription, AFlipRequestBuildsTheSameImageAsReversedRows) {
    BitmapDescription topFirst;
    topFirst.width = 1;
    topFirst.height = 3;
    topFirst.bitCount = 24;
    topFirst.rowLength = 4;
    // One blue, green, red pixel and a zero padding byte in each 4-byte row, so bytes 1, 2, 3 read
    // as 0x030201.
    topFirst.rows = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    topFirst.flip = true;
    BitmapDescription bottomFirst = topFirst;
    bottomFirst.flip = false;
    FlipRows(bottomFirst.rows.data(), 4, 3);
    C3dImage a, b;
    ASSERT_TRUE(topFirst.BuildImage(a));
    ASSERT_TRUE(bottomFirst.BuildImage(b));
    EXPECT_EQ(a.Pixels(), b.Pixels());
    EXPECT_EQ(a.PixelColor(0, 0), 0x030201u);
    EXPECT_EQ(a.PixelColor(0, 2), 0x090807u);
}

TEST(BitmapDescription, RowsTooFewForTheHeightBuildNoImage) {
    BitmapDescription description;
    description.width = 2;
    description.height = 3;
    description.bitCount = 8;
    description.rowLength = 4;
    // Two rows of 4 bytes, where a height of 3 needs 12.
    description.rows.assign(8, 0);
    for (bool flip : {false, true}) {
        description.flip = flip;
        C3dImage image;
        EXPECT_FALSE(description.BuildImage(image)) << flip;
        EXPECT_TRUE(image.IsEmpty());
    }
}

} // namespace
