// Index bit sets: range rules of setting and clearing, membership outside the set, searching,
// toggling, copying between the two kinds and loading short masks.

#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests set, clear, toggle, copy and load bits, then compare the members left with an expected
// list or count. Members collects them by asking FindSet for runs of one bit, restarting just past
// each hit until it gets a negative index, so every test using it also leans on FindSet.
// CVertexSet and CTriangleSet both hold 8192 bits and run through the same CBitSet calls, while a
// plain CBitSet starts with no bits and serves as the case of a different size.
std::vector<int> Members(const CBitSet& set) {
    std::vector<int> members;
    for (int i = set.FindSet(0, 1); i >= 0; i = set.FindSet(i + 1, 1)) {
        members.push_back(i);
    }
    return members;
}

// Both ends are included, so Range(5, 24) has 20 entries.
std::vector<int> Range(int first, int last) {
    std::vector<int> range;
    for (int i = first; i <= last; ++i) {
        range.push_back(i);
    }
    return range;
}

TEST(BitSet, NewSetsHoldEveryElementAndNoMembers) {
    CVertexSet vertices;
    CTriangleSet triangles;
    for (const CBitSet* set :
         {static_cast<const CBitSet*>(&vertices), static_cast<const CBitSet*>(&triangles)}) {
        EXPECT_FALSE(set->HasHeapStorage());
        EXPECT_EQ(set->BitCount(), 8192);
        EXPECT_EQ(set->ByteCount(), 1024);
        EXPECT_EQ(set->CountSet(), 0);
    }
    CBitSet plain;
    EXPECT_TRUE(plain.HasHeapStorage());
    EXPECT_EQ(plain.BitCount(), 0);
    // With no bits at all there is no clear one to find either.
    EXPECT_EQ(plain.FindClear(0, 1), -1);
}

TEST(BitSet, SetBitsThenCountUpToTheCapacity) {
    // The sizes lie on both sides of a byte's end (7, 8, 9) and of the capacity (8191, 8192,
    // 8193).
    for (int n : {0, 1, 7, 8, 9, 500, 8191, 8192, 8193, 100000}) {
        CVertexSet set;
        set.SetBits(0, n);
        EXPECT_EQ(set.CountSet(), std::min(n, 8192)) << n;
    }
}

TEST(BitSet, RangesAreCutToTheSet) {
    struct Case {
        int first, count;
        std::vector<int> members;
    };
    // A negative first moves to 0 but the count stays whole: (-5, 10) gives 0 to 9, not 0 to 4. At
    // the upper end the range is cut, so (8190, 10) keeps two bits. (7, 18) takes the last bit of
    // byte 0, bytes 1 and 2 whole and the first bit of byte 3; (16, 16) is exactly two whole
    // bytes.
    const Case cases[] = {
        {5, 20, Range(5, 24)}, {-5, 10, Range(0, 9)}, {8190, 10, Range(8190, 8191)},
        {8192, 5, {}},         {9000, 5, {}},         {3, 0, {}},
        {3, -4, {}},           {7, 18, Range(7, 24)}, {16, 16, Range(16, 31)},
    };
    for (const Case& c : cases) {
        CTriangleSet set;
        set.SetBits(c.first, c.count);
        EXPECT_EQ(Members(set), c.members) << c.first << " " << c.count;
        // ClearBits must cut its range by the same rule, so a full set loses just the listed
        // members.
        CTriangleSet full;
        full.SetBits(0, 8192);
        full.ClearBits(c.first, c.count);
        EXPECT_EQ(full.CountSet(), 8192 - static_cast<int>(c.members.size()));
        for (int i : c.members) {
            EXPECT_FALSE(full.IsSet(i)) << i;
        }
    }
}

TEST(BitSet, IndicesOutsideTheSetCountAsMembers) {
    CVertexSet set;
    EXPECT_TRUE(set.IsSet(-1));
    EXPECT_TRUE(set.IsSet(8192));
    EXPECT_FALSE(set.IsSet(0));
    EXPECT_FALSE(set.IsSet(8191));
}

TEST(BitSet, FindingRunsOfSetAndClearBits) {
    CVertexSet set;
    EXPECT_EQ(set.FindSet(0, 1), -1);
    set.SetBits(5, 1);
    EXPECT_EQ(set.FindSet(0, 1), 5);
    EXPECT_EQ(set.FindSet(5, 1), 5);
    EXPECT_EQ(set.FindSet(6, 1), -1);
    // A negative start searches from 0.
    EXPECT_EQ(set.FindSet(-3, 1), 5);
    set.SetBits(3000, 3);
    set.SetBits(8190, 2);
    struct Case {
        int from, run, set, clear;
    };
    // The members are now 5, 3000 to 3002, 8190 and 8191. A run must lie wholly at or after the
    // start and inside the set: from 3001 three set bits are no longer to be had, as 3001 and 3002
    // are only two, and from 8191 no clear bit is left.
    const Case cases[] = {
        {0, 1, 5, 0},      {0, 2, 3000, 0},       {0, 3, 3000, 0},       {3001, 3, -1, 3003},
        {0, 4, -1, 0},     {6, 1, 3000, 6},       {8185, 2, 8190, 8185}, {8191, 1, 8191, -1},
        {8192, 1, -1, -1}, {3000, 2, 3000, 3003},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.FindSet(c.from, c.run), c.set) << c.from << " " << c.run;
        EXPECT_EQ(set.FindClear(c.from, c.run), c.clear) << c.from << " " << c.run;
    }
    CVertexSet full;
    full.SetBits(0, 8192);
    EXPECT_EQ(full.FindClear(0, 1), -1);
    full.ClearBits(4000, 1);
    EXPECT_EQ(full.FindClear(0, 1), 4000);
}

TEST(BitSet, ToggleInsideFlipsAndOutsideChangesNothing) {
    CTriangleSet set;
    // Toggle returns the bit's new state. Outside the set it returns false, although IsSet gives
    // true there.
    EXPECT_TRUE(set.Toggle(9));
    EXPECT_TRUE(set.IsSet(9));
    EXPECT_FALSE(set.Toggle(9));
    EXPECT_FALSE(set.IsSet(9));
    set.SetBits(0, 8192);
    for (int outside : {-1, 8192, 100000}) {
        EXPECT_FALSE(set.Toggle(outside)) << outside;
        EXPECT_EQ(set.CountSet(), 8192);
    }
}

TEST(BitSet, CopyingNeedsStorageOfTheSameSize) {
    CVertexSet vertices;
    vertices.SetBits(10, 5);
    CTriangleSet triangles;
    triangles.SetBits(0, 3);
    // The copy replaces what was there: bits 0 to 2 are gone afterwards.
    EXPECT_TRUE(triangles.CopyFrom(vertices));
    EXPECT_EQ(Members(triangles), Range(10, 14));
    CBitSet plain;
    // Sizes of 0 and 8192 bits do not match in either direction, and the refused copy leaves the
    // target's members alone.
    EXPECT_FALSE(triangles.CopyFrom(plain));
    EXPECT_FALSE(plain.CopyFrom(vertices));
    EXPECT_EQ(Members(triangles), Range(10, 14));
    // Copies of a set carry its bits into storage of their own.
    CVertexSet copy = vertices;
    vertices.Clear();
    EXPECT_EQ(Members(copy), Range(10, 14));
    copy = vertices;
    EXPECT_EQ(copy.CountSet(), 0);
}

TEST(BitSet, ClearKeepsEmbeddedStorage) {
    CTriangleSet set;
    set.SetBits(0, 8192);
    set.Clear();
    EXPECT_EQ(set.BitCount(), 8192);
    EXPECT_EQ(set.CountSet(), 0);
}

TEST(BitSet, LoadingAShortMaskClearsTheRest) {
    // Bit i sits in byte i / 8 at value 1 << (i % 8), so 256 bytes reach up to bit 255 * 8 + 7 =
    // 2047. The set is filled before loading so that a bit left over from 2048 on would show.
    std::vector<std::uint8_t> mask(256, 0);
    mask[0] = 0x81;   // bits 0 and 7
    mask[255] = 0x80; // bit 2047
    CVertexSet set;
    set.SetBits(0, 8192);
    set.LoadBytes(mask.data(), static_cast<int>(mask.size()));
    EXPECT_EQ(Members(set), (std::vector<int>{0, 7, 2047}));
    // Twice the set's 1024 bytes: what does not fit is ignored.
    std::vector<std::uint8_t> large(2048, 0xFF);
    set.LoadBytes(large.data(), static_cast<int>(large.size()));
    EXPECT_EQ(set.CountSet(), 8192);
    // A null mask loads as an empty one, whatever length is given.
    set.LoadBytes(nullptr, 10);
    EXPECT_EQ(set.CountSet(), 0);
}

} // namespace
