// The collapse record list: header words and their links, the placement of texture changes
// before removed triangles, walking, growth, copying and the fraction encoding.

#include "mesh/CLodRecordList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The tests add records and compare the raw words, because the layout itself is what they pin
// down. A record is named by the offset of its first word and runs to the next record or to the
// end of the used words, which is how RecordWords cuts it out. AddCollapse opens a record, and
// texture changes and removed triangles then go into the last one opened, so a collapse has to
// come first. The remaining tests cover buffer growth, copying and the coding of texture
// coordinates as 32-bit fractions.
std::vector<std::int32_t> RecordWords(const CLodRecordList& list, int r) {
    auto words = list.Words();
    int next = list.NextRecord(r);
    int end = next >= 0 ? next : list.UsedWords();
    return {words.begin() + r, words.begin() + end};
}

TEST(LodRecordList, HeadersLinkRecordsIntoTheSameVertex) {
    CLodRecordList list;
    list.SetBaseVertexCount(100);
    const int collapses[][2] = {{5, 3}, {7, 3}, {9, 4}, {3, 4}};
    for (const auto& collapse : collapses) {
        ASSERT_TRUE(list.AddCollapse(collapse[0], collapse[1]));
    }
    ASSERT_EQ(list.RecordCount(), 4);
    // Word 0 is the length of the record before, 0 for the first. Words 1 and 2 are the two
    // vertices, and word 3 is a new number, the base count plus the record's index. Word 4 is the
    // number last given to the target vertex, or the vertex itself: 7 into 3 finds 100 from the
    // first record, and 3 into 4 finds 102 from the third. The last two words are counts.
    const std::vector<std::vector<std::int32_t>> expected = {
        {0, 5, 3, 100, 3, 0, 0},
        {7, 7, 3, 101, 100, 0, 0},
        {7, 9, 4, 102, 4, 0, 0},
        {7, 3, 4, 103, 102, 0, 0},
    };
    int r = list.FirstRecord();
    for (const auto& words : expected) {
        ASSERT_GE(r, 0);
        EXPECT_EQ(RecordWords(list, r), words);
        r = list.NextRecord(r);
    }
    EXPECT_EQ(r, -1);
    EXPECT_EQ(list.LastRecord(), 21);
    EXPECT_EQ(list.PreviousRecord(21), 14);
    EXPECT_EQ(list.PreviousRecord(0), -1);
}

TEST(LodRecordList, TextureChangesGoBeforeRemovedTriangles) {
    CLodRecordList list;
    EXPECT_FALSE(list.AddRemovedTriangle(1));
    EXPECT_FALSE(list.AddTexChange(0, 0, 0, 0, 0, 0));
    list.AddCollapse(1, 2);
    ASSERT_TRUE(list.AddRemovedTriangle(11));
    ASSERT_TRUE(list.AddTexChange(4, 2, 0.5f, 0.25f, 0.75f, 0.0f));
    ASSERT_TRUE(list.AddRemovedTriangle(12));
    ASSERT_TRUE(list.AddTexChange(5, 1, 0.125f, 0.0f, 0.0f, 0.5f));
    list.AddCollapse(2, 6);
    // 7 header words, two texture changes of 6 words and two removed triangles make 21, the offset
    // of the next record. Triangle 11 was added before either texture change, so each change
    // pushed it back, yet 11 and 12 keep their order.
    const std::vector<std::int32_t> first = {0, 1,       2,       0,       2,       2,  2,
                                             4, 2,       1 << 31, 1 << 30, 3 << 30, 0,  5,
                                             1, 1 << 29, 0,       0,       1 << 31, 11, 12};
    EXPECT_EQ(RecordWords(list, 0), first);
    EXPECT_EQ(list.NextRecord(0), 21);
    EXPECT_EQ(list.PreviousRecord(21), 0);
    LodTexChange change = list.TexChange(0, 1);
    EXPECT_EQ(change.triangle, 5);
    EXPECT_EQ(change.corner, 1);
    EXPECT_EQ(change.oldU, 0.125f);
    EXPECT_EQ(change.newV, 0.5f);
    EXPECT_EQ(list.RemovedTriangle(0, 1), 12);
    EXPECT_EQ(list.RemovedTriangle(0, 2), -1);
    // The record at 21 has no texture changes, and the result still names triangle 0, so check the
    // count before relying on it.
    EXPECT_EQ(list.TexChange(21, 0).triangle, 0);
}

TEST(LodRecordList, BufferGrowsByAtLeast1024Words) {
    CLodRecordList list;
    EXPECT_EQ(list.CapacityWords(), 0);
    list.AddCollapse(0, 1);
    EXPECT_EQ(list.CapacityWords(), 1024);
    // 146 records of 7 words fill 1022 of the 1024; the 147th needs 1029 and makes the buffer
    // grow.
    while (list.UsedWords() + CLodRecordList::HEADER_WORDS <= 1024) {
        list.AddCollapse(0, 1);
    }
    EXPECT_EQ(list.CapacityWords(), 1024);
    list.AddCollapse(0, 1);
    EXPECT_EQ(list.CapacityWords(), 2048);
    EXPECT_EQ(list.RecordCount(), 147);
    list.Clear();
    EXPECT_EQ(list.CapacityWords(), 0);
    EXPECT_EQ(list.FirstRecord(), -1);
}

TEST(LodRecordList, CopyContinuesWhereTheSourceStopped) {
    CLodRecordList source;
    source.SetBaseVertexCount(10);
    source.AddCollapse(4, 3);
    source.AddRemovedTriangle(2);
    CLodRecordList copy;
    // This record must vanish when the source is copied in.
    copy.AddCollapse(8, 8);
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(copy.BaseVertexCount(), 10);
    // The new record depends on state carried over: 8 is the copied record's length with its one
    // removed triangle, 11 is base 10 plus index 1, and 10 is the number vertex 3 got from the
    // copied record.
    ASSERT_TRUE(copy.AddCollapse(5, 3));
    EXPECT_EQ(RecordWords(copy, copy.LastRecord()),
              (std::vector<std::int32_t>{8, 5, 3, 11, 10, 0, 0}));
    EXPECT_EQ(source.RecordCount(), 1);
}

TEST(LodRecordList, FractionsKeepOnlyTheFractionalPartButOneStaysAtTheEdge) {
    struct Case {
        float value;
        std::uint32_t word;
    };
    // The word is the fractional part times 2^32, so 0.5 gives 1 << 31. Negative values wrap
    // upwards: -0.25 is stored as 0.75. Exactly 1.0 takes the largest word instead of 0, but 2.0
    // does not. 1e30 is a whole number as a float and gives 0, as do NaN and infinity.
    const Case cases[] = {
        {0.0f, 0},
        {0.5f, 1u << 31},
        {0.25f, 1u << 30},
        {1.0f, 0xFFFFFFFFu},
        {2.0f, 0},
        {1.75f, 3u << 30},
        {-0.25f, 3u << 30},
        {1e30f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLodRecordList::EncodeFraction(c.value), c.word) << c.value;
    }
    // The largest fraction reads back as 1.0 in single precision: an edge corner stays put.
    EXPECT_EQ(CLodRecordList::DecodeFraction(CLodRecordList::EncodeFraction(1.0f)), 1.0f);
    EXPECT_EQ(CLodRecordList::DecodeFraction(3u << 30), 0.75f);
    // Truncation toward zero: the largest float below 1 keeps all of its bits.
    EXPECT_EQ(CLodRecordList::EncodeFraction(std::nextafter(1.0f, 0.0f)), 0xFFFFFF00u);
}

} // namespace
