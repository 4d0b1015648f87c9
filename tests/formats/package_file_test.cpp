// Packages: compact indices, both name-table forms, class detection and the look-ups over the
// tables, and the refusal of what does not fit.
#include "formats/CPackageFile.h"

#include "CTempFolderTest.h"
#include "PackageFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace package_fixtures;
using Names = std::vector<std::string>;

// Two SkelModels, a Texture, a Palette and an object of a class the program does not read.
PackagePlan MixedPackage() {
    PackagePlan plan;
    // Exports are numbered from 1 in this order: hero 1, wall 2, wallPal 3, script 4 and villain
    // 5. The bytes are each object's data, and the tests below rely on both the numbers and the
    // sizes.
    plan.objects = {{"hero", "SkelModel", {1, 2, 3}},
                    {"wall", "Texture", {4, 5}},
                    {"wallPal", "Palette", {6}},
                    {"script", "", {}},
                    {"villain", "SkelModel", {7}}};
    return plan;
}

// Puts raw bytes in a file and opens it. Opening does not look at the package tables, so the tests
// can also use bytes that are no package at all.
class PackageFileTest : public CTempFolderTest {
protected:
    bool Open(CPackageFile& file, const Bytes& bytes, const std::string& name = "p.u") {
        return file.OpenBinaryRead(Write(name, Text(bytes)));
    }
};

// In the first byte bit 7 is the sign, bit 6 says that another byte follows, and the low six bits
// are the value. In the next three bytes bit 7 says that more follows and seven bits are value,
// shifted by 6, 13 and 20; a fifth byte is shifted by 27. So 41 81 01 is 1 + 64 + 8192 = 8257. The
// largest case, 255 << 27, does not fit 32 bits, which is why the values are 64 bits wide.
TEST_F(PackageFileTest, CompactIndicesReadTheirSignAndEveryByteCount) {
    const struct {
        Bytes bytes;
        std::int64_t value;
        int used;
    } cases[] = {
        {{0x05}, 5, 1},
        {{0x85}, -5, 1},
        {{0x40, 0x01}, 64, 2},
        {{0xC0, 0x01}, -64, 2},
        {{0x7F, 0x7F}, 63 + (127 << 6), 2},
        {{0x41, 0x81, 0x01}, 1 + (1 << 6) + (1 << 13), 3},
        {{0x40, 0x80, 0x80, 0x01}, 1 << 20, 4},
        // The fifth byte is taken whole, bit 7 included.
        {{0x40, 0x80, 0x80, 0x80, 0xFF}, std::int64_t{0xFF} << 27, 5},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.bytes;
        bytes.push_back(0x2A); // what follows is not part of the index
        CPackageFile file;
        ASSERT_TRUE(Open(file, bytes));
        // Peeking must leave the position at the start of the index, or the read after it would
        // begin in the middle.
        EXPECT_EQ(file.PeekCompactIndexLength(), c.used);
        EXPECT_EQ(file.GetPosition(), 0);
        int used = 0;
        EXPECT_EQ(file.ReadCompactIndex(used), c.value);
        EXPECT_EQ(used, c.used);
        // Reading the marker byte next proves that the index took exactly its own bytes.
        EXPECT_EQ(file.ReadByte(), 0x2A);
        // The last byte of the file has now been read, but the end counts as hit only when a read
        // goes past it.
        EXPECT_FALSE(file.HitEnd());
        // The writer of the test packages makes the same bytes.
        EXPECT_EQ(CompactIndex(c.value), c.bytes) << c.value;
    }
    CPackageFile cut;
    // 0x40 has the bit for a following byte set, but the file ends there.
    ASSERT_TRUE(Open(cut, {0x40}));
    cut.ReadCompactIndex();
    EXPECT_TRUE(cut.HitEnd());
}

TEST_F(PackageFileTest, BothNameTableFormsReadTheSameNames) {
    // Versions 63 and 64 lie on either side of the change in how the name table is stored. The
    // same plan must give the same names in both forms.
    for (std::uint32_t version : {63u, 64u, 69u}) {
        PackagePlan plan = MixedPackage();
        plan.version = version;
        CPackageFile file;
        ASSERT_TRUE(Open(file, BuildPackage(plan)));
        ASSERT_TRUE(file.LoadPackageTables()) << version << ": " << file.Error();
        EXPECT_EQ(file.Names(), PackageNames(plan)) << version;
        EXPECT_EQ(file.Header().version, version);
        ASSERT_EQ(file.Exports().size(), 5u);
        // ExportName takes the export number, which counts from 1, while Exports() is indexed from
        // 0. ExportName(2) and Exports()[1] are therefore both wall.
        EXPECT_EQ(file.ExportName(2), "wall");
        EXPECT_EQ(file.Exports()[1].size, 2);
        // The script object has no data, so it has size 0 and an offset of 0, not a place in the
        // file.
        EXPECT_EQ(file.Exports()[3].size, 0);
        EXPECT_EQ(file.Exports()[3].offset, 0);
        // The position read from stays where it was.
        EXPECT_EQ(file.GetPosition(), 0);
    }
}

TEST_F(PackageFileTest, ClassesAreFoundThroughTheirImportsAndExportsByNameAndClass) {
    CPackageFile file;
    ASSERT_TRUE(Open(file, BuildPackage(MixedPackage())));
    int count = 0;
    Names names;
    // LoadPackageTables is not called first here: the listing loads the tables itself when it
    // needs them.
    ASSERT_TRUE(file.ListSkelModels(count, names));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, (Names{"hero", "villain"}));
    // The list is replaced, not added to, so the model names from the call before are gone.
    ASSERT_TRUE(file.ListPackageTextures(count, names));
    EXPECT_EQ(names, (Names{"wall"}));

    const struct {
        const char* name;
        int kind;
        int found;
    } lookups[] = {
        {"hero", PACKAGE_SKELMODEL, 1}, {"hero", PACKAGE_TEXTURE, 0},
        {"wall", PACKAGE_TEXTURE, 2},   {"wallPal", PACKAGE_PALETTE, 3},
        {"script", PACKAGE_ANY, 4},     {"script", PACKAGE_TEXTURE, 0},
        {"Hero", PACKAGE_SKELMODEL, 0}, {"villain", 7, 5},
        {"nobody", PACKAGE_ANY, 0},
    };
    // The result is the export number, and 0 means not found, which is why the numbers start at 1.
    // The name must match in case, so Hero finds nothing, and the class must match too, so hero is
    // not found as a texture.
    for (const auto& l : lookups) {
        EXPECT_EQ(file.FindExport(l.name, l.kind), l.found) << l.name << " " << l.kind;
    }
    // Export 2 is wall with the data 4, 5, so the first byte read there is 4. The numbers 0 and 6
    // lie just outside the five exports.
    ASSERT_TRUE(file.SeekExport(2));
    EXPECT_EQ(file.ReadByte(), 4);
    EXPECT_FALSE(file.SeekExport(0));
    EXPECT_FALSE(file.SeekExport(6));
}

TEST_F(PackageFileTest, APackageWithoutAClassImportHasNoExportOfThatClass) {
    // The object of no class has class reference 0; no Texture import must not make it one.
    PackagePlan plan;
    plan.objects = {{"script", "", {1}}, {"hero", "SkelModel", {2}}};
    CPackageFile file;
    ASSERT_TRUE(Open(file, BuildPackage(plan)));
    int count = 0;
    Names names;
    // Having no texture is not a failure: the call succeeds with an empty list.
    ASSERT_TRUE(file.ListPackageTextures(count, names));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(file.FindExport("script", PACKAGE_TEXTURE), 0);
    EXPECT_EQ(file.FindExport("hero", PACKAGE_SKELMODEL), 2);
}

TEST_F(PackageFileTest, NamesLongerThanTheirFieldAreCutAndTheNextNameStillReads) {
    const std::string longName(80, 'n');
    // Both name-table forms are run, since each has its own way of finding where a long name ends.
    for (std::uint32_t version : {63u, 69u}) {
        PackagePlan plan;
        plan.version = version;
        plan.extraNames = {longName, "after"};
        plan.objects = {{"after", "", {}}};
        CPackageFile file;
        ASSERT_TRUE(Open(file, BuildPackage(plan)));
        ASSERT_TRUE(file.LoadPackageTables()) << file.Error();
        const Names& names = file.Names();
        ASSERT_EQ(names.size(), 5u);
        // Of the 80 letters the first 63 are kept.
        EXPECT_EQ(names[4], std::string(63, 'n')) << version;
        // An export holds only an index into the name table, so a correct name here shows that the
        // cut entry did not shift the others.
        EXPECT_EQ(file.ExportName(1), "after");
    }
}

TEST_F(PackageFileTest, BrokenTablesAreRefusedWithAReason) {
    const Bytes good = BuildPackage(MixedPackage());
    // Returns a copy of the good package with one 32-bit header field replaced, low byte first.
    // Fields are counted in fours from the start of the file, so field 3 is bytes 12 to 15. Each
    // case thus has a single fault.
    const auto withField = [&good](int field, std::uint32_t value) {
        Bytes bytes = good;
        for (int b = 0; b < 4; ++b) {
            bytes[std::size_t(4 * field + b)] = static_cast<std::uint8_t>(value >> (8 * b));
        }
        return bytes;
    };
    // The first export's name index follows its class and super references (a byte each) and
    // its package (4 bytes): pointing it past the name table is refused.
    Bytes badName = good;
    // This is header field 6, the offset of the export table. Its three low bytes are enough for a
    // package this small.
    const std::size_t exportOffset = good[24] | good[25] << 8 | good[26] << 16;
    // 0x3F has neither the sign bit nor the bit for a following byte, so it reads as the index 63
    // in one byte. It replaces one byte by one byte, so nothing after it moves.
    badName[exportOffset + 1 + 1 + 4] = 0x3F;
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"wrong tag", withField(0, 0x12345678), "not an Unreal or Rune package"},
        {"names past the end", withField(3, 60000), "do not fit the file"},
        {"exports past the end", withField(6, 0xFFFFFF00u), "do not fit the file"},
        {"imports before the header ends", withField(8, 4), "do not fit the file"},
        {"a name index outside the table", badName, "outside the name table"},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 20), "not an Unreal"},
    };
    // The last case keeps 20 bytes, so its tag is whole, yet a header that ends early is refused
    // with the same reason as a wrong tag.
    for (const auto& c : cases) {
        CPackageFile file;
        ASSERT_TRUE(Open(file, c.bytes));
        EXPECT_FALSE(file.LoadPackageTables()) << c.what;
        EXPECT_NE(file.Error().find(c.reason), std::string::npos) << c.what << ": " << file.Error();
        // A refused load leaves no names behind, so nothing can work on half-read tables, and a
        // listing afterwards fails too.
        EXPECT_TRUE(file.Names().empty()) << c.what;
        int count = 0;
        Names names;
        EXPECT_FALSE(file.ListSkelModels(count, names)) << c.what;
        EXPECT_EQ(count, 0);
    }
}

// Runs on real packages where the sample folder exists and is skipped elsewhere. One file must
// load with exact table sizes; the other opens but is refused as belonging to another engine
// generation, with its tables left empty.
TEST(PackageSamples, CodePackagesLoadTheirTablesAndHoldNoSkelModel) {
    std::optional<std::filesystem::path> folder = SampleFolder("unreal");
    if (!folder) {
        GTEST_SKIP() << "no sample packages";
    }
    const struct {
        const char* file;
        bool loads;
        std::size_t names, exports, imports;
    } cases[] = {
        {"TestUC1.u", true, 106, 102, 26},
        {"TestUC3.u", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CPackageFile file;
        ASSERT_TRUE(file.OpenBinaryRead((*folder / c.file).string())) << c.file;
        EXPECT_EQ(file.LoadPackageTables(), c.loads) << c.file << ": " << file.Error();
        EXPECT_EQ(file.Names().size(), c.names) << c.file;
        EXPECT_EQ(file.Exports().size(), c.exports) << c.file;
        EXPECT_EQ(file.Imports().size(), c.imports) << c.file;
        // Starting from -1 shows that the listing sets the count to 0 itself, for the refused file
        // as well.
        int count = -1;
        Names names;
        file.ListSkelModels(count, names);
        EXPECT_EQ(count, 0) << c.file;
        if (!c.loads) {
            EXPECT_NE(file.Error().find("another engine generation"), std::string::npos)
                << file.Error();
        }
    }
}

} // namespace
