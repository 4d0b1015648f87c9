// Packages: Textures with the Palettes they name, the property lists before both, and the
// refusal of what does not make a whole image.
#include "formats/CPackageFile.h"
#include "textures/CKvrTexture.h"

#include "CTempFolderTest.h"
#include "PackageFixtures.h"
#include "TestFiles.h"
#include "TextureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace package_fixtures;

const Bytes WALL_PIXELS = {0, 1, 2, 3, 4, 5};

// The colour of the wall's palette entry i as the image gives it.
std::uint32_t WallColour(int i) {
    const std::uint32_t red = 10u * i;
    return red << 16 | (red + 1) << 8 | (red + 2);
}

// The wall package with the names the property lists below use, and the texture's data made
// from properties (which must end the list) and its pixels.
PackagePlan WallWith(Bytes (*properties)(const PackagePlan&), std::uint32_t width = 3,
                     std::uint32_t height = 2, const Bytes& pixels = WALL_PIXELS) {
    PackagePlan plan = WallTexturePackage();
    plan.extraNames = {"USize", "Tint", "Color", "bMasked", "Frames"};
    plan.objects[0].data = TextureData(properties(plan), plan.version, pixels, width, height);
    return plan;
}

class PackageTextureTest : public CTempFolderTest {
protected:
    // Reads the first export of the package as a texture; the reason when refused.
    bool ReadWall(const Bytes& package, CKvrTexture& texture, std::string& reason) {
        CPackageFile file;
        if (!file.OpenBinaryRead(Write("p.utx", texture_fixtures::Text(package)))) {
            reason = "not opened";
            return false;
        }
        const bool read = file.ReadPackageTexture(texture, 1);
        reason = read ? "" : file.Error();
        return read;
    }
};

TEST_F(PackageTextureTest, ATextureReadsWithItsPaletteTopRowFirstUnderItsName) {
    // Before version 63 no uint32 follows the mipmap count, and names end with a NUL.
    for (std::uint32_t version : {62u, 63u, 69u}) {
        SCOPED_TRACE(version);
        CKvrTexture texture;
        std::string reason;
        ASSERT_TRUE(ReadWall(BuildPackage(WallTexturePackage(version)), texture, reason)) << reason;
        const C3dImage& image = texture.GetImage();
        ASSERT_EQ(image.Width(), 3);
        ASSERT_EQ(image.Height(), 2);
        EXPECT_EQ(image.Depth(), 8);
        EXPECT_EQ(texture.GetName(), "wall");
        EXPECT_FALSE(texture.IsCreated());
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(image.Row(y)[x], 3 * y + x) << x << "," << y;
                EXPECT_EQ(image.PixelColor(x, y), WallColour(3 * y + x)) << x << "," << y;
            }
        }
        // Entries the palette does not give are black; alpha is not kept.
        EXPECT_EQ(image.Palette()[5], (C3dPaletteEntry{50, 51, 52, 0}));
        EXPECT_EQ(image.Palette()[6], (C3dPaletteEntry{0, 0, 0, 0}));
    }
}

// Every property form is stepped over to the palette reference that follows, so the texture
// reads whole.
TEST_F(PackageTextureTest, PropertiesOfEverySizeAndFormAreSteppedOver) {
    using Build = Bytes (*)(const PackagePlan&);
    const struct {
        const char* what;
        Build properties;
    } cases[] = {
#define BEFORE_PALETTE(bytes)                                                                      \
    [](const PackagePlan& plan) {                                                                  \
        return Joined(Joined(bytes, PaletteProperty(plan, ExportOf(plan, "wallPal"))),             \
                      EndOfProperties(plan));                                                      \
    }
        {"size code 0: 1 byte", BEFORE_PALETTE(Property(plan, "USize", 0x01, {7}))},
        {"size code 1: 2 bytes", BEFORE_PALETTE(Property(plan, "USize", 0x12, {7, 0}))},
        {"size code 2: 4 bytes", BEFORE_PALETTE(Property(plan, "USize", 0x22, {7, 0, 0, 0}))},
        {"size code 3: 12 bytes", BEFORE_PALETTE(Property(plan, "Tint", 0x34, Bytes(12, 0x40)))},
        {"size code 4: 16 bytes", BEFORE_PALETTE(Property(plan, "Tint", 0x44, Bytes(16, 0xC0)))},
        {"size code 5: a size byte",
         BEFORE_PALETTE(Property(plan, "Tint", 0x5D, Joined({3}, Bytes(3, 0xFF))))},
        {"size code 6: a uint16 size",
         BEFORE_PALETTE(Property(plan, "Tint", 0x6D, Joined({0x2C, 0x01}, Bytes(300, 0x41))))},
        {"size code 7: a uint32 size",
         BEFORE_PALETTE(Property(plan, "Tint", 0x7D, Joined({5, 0, 0, 0}, Bytes(5, 0x80))))},
        {"a struct with its name",
         BEFORE_PALETTE(Property(plan, "Tint", 0x2A,
                                 Joined(CompactIndex(NameIndex(plan, "Color")), {1, 2, 3, 4})))},
        {"a struct in an array",
         BEFORE_PALETTE(Property(plan, "Tint", 0xAA,
                                 Joined(CompactIndex(NameIndex(plan, "Color")), {2, 1, 2, 3, 4})))},
        {"an array index of one byte", BEFORE_PALETTE(Property(plan, "Frames", 0x85, {5, 9}))},
        {"an index of one byte from 64", BEFORE_PALETTE(Property(plan, "Frames", 0x85, {0x41, 9}))},
        {"an array index of two bytes",
         BEFORE_PALETTE(Property(plan, "Frames", 0x85, {0x81, 0x00, 9}))},
        {"an array index of four bytes",
         BEFORE_PALETTE(Property(plan, "Frames", 0x85, {0xC0, 0x00, 0x01, 0x00, 9}))},
        {"a true boolean: no value and no index",
         BEFORE_PALETTE(Property(plan, "bMasked", 0x83, {}))},
        {"a false boolean", BEFORE_PALETTE(Property(plan, "bMasked", 0x03, {}))},
        {"a reference of two bytes",
         [](const PackagePlan& plan) {
             // Palette reference 2 stored in two bytes of a compact index (0x42 0x00 is 2).
             return Joined(Property(plan, "Palette", 0x15, {0x42, 0x00}), EndOfProperties(plan));
         }},
        {"the palette property after others, not first",
         [](const PackagePlan& plan) {
             return Joined(Joined(Property(plan, "USize", 0x02, {3}),
                                  PaletteProperty(plan, ExportOf(plan, "wallPal"))),
                           Joined(Property(plan, "bMasked", 0x83, {}), EndOfProperties(plan)));
         }},
#undef BEFORE_PALETTE
    };
    for (const auto& c : cases) {
        CKvrTexture texture;
        std::string reason;
        ASSERT_TRUE(ReadWall(BuildPackage(WallWith(c.properties)), texture, reason))
            << c.what << ": " << reason;
        EXPECT_EQ(texture_fixtures::Colours(texture.GetImage()),
                  (std::vector<std::uint32_t>{WallColour(0), WallColour(1), WallColour(2),
                                              WallColour(3), WallColour(4), WallColour(5)}))
            << c.what;
    }
}

Bytes PaletteFirst(const PackagePlan& plan) {
    return Joined(PaletteProperty(plan, ExportOf(plan, "wallPal")), EndOfProperties(plan));
}

// The wall package with the palette's data replaced.
Bytes WithPaletteData(const Bytes& data) {
    PackagePlan plan = WallTexturePackage();
    plan.objects[1].data = data;
    return BuildPackage(plan);
}

TEST_F(PackageTextureTest, WhatMakesNoWholeImageIsRefusedWithAReason) {
    using Build = Bytes (*)(const PackagePlan&);
    const Build sameProperties = PaletteFirst;
    const struct {
        const char* what;
        Bytes package;
        const char* reason;
    } cases[] = {
        {"no palette property",
         BuildPackage(WallWith([](const PackagePlan& plan) { return EndOfProperties(plan); })),
         "names no palette"},
        {"a palette in another package", BuildPackage(WallWith([](const PackagePlan& plan) {
             return Joined(PaletteProperty(plan, -1), EndOfProperties(plan));
         })),
         "lies in another package"},
        {"a palette that is the texture itself", BuildPackage(WallWith([](const PackagePlan& plan) {
             return Joined(PaletteProperty(plan, 1), EndOfProperties(plan));
         })),
         "is not a Palette object"},
        {"a palette past the export table", BuildPackage(WallWith([](const PackagePlan& plan) {
             return Joined(PaletteProperty(plan, 1 << 20), EndOfProperties(plan));
         })),
         "is not a Palette object"},
        {"a property name outside the name table",
         BuildPackage(WallWith([](const PackagePlan&) { return CompactIndex(500); })),
         "outside the name table"},
        {"a property size past the end", BuildPackage(WallWith([](const PackagePlan& plan) {
             return Property(plan, "Tint", 0x7D, {0xFF, 0xFF, 0xFF, 0x7F});
         })),
         "ends inside a property's value"},
        {"a reference longer than its property", BuildPackage(WallWith([](const PackagePlan& plan) {
             return Joined(Property(plan, "Palette", 0x05, {0x42, 0x00}), EndOfProperties(plan));
         })),
         "longer than its property"},
        {"a width of 0", BuildPackage(WallWith(sameProperties, 0, 2)), "no size"},
        {"a height past 4096", BuildPackage(WallWith(sameProperties, 1, 4097)), "no size"},
        {"fewer pixel bytes than the sides need", BuildPackage(WallWith(sameProperties, 3, 3)),
         "fewer pixels than its size needs"},
        // 4096 × 4096 overflows 32 bits in no way that could pass as six bytes.
        {"the largest sides over six bytes", BuildPackage(WallWith(sameProperties, 4096, 4096)),
         "fewer pixels than its size needs"},
        {"a pixel count past the end",
         [] {
             Bytes package = BuildPackage(WallTexturePackage());
             // The texture's data starts after the header: the "Palette" property (3 bytes),
             // the end (1), the mipmap count (1) and its uint32 (4), then the pixel count, made
             // a five-byte index over the pixels.
             const Bytes huge = {0x7F, 0xFF, 0xFF, 0xFF, 0x0F};
             std::copy(huge.begin(), huge.end(), package.begin() + 36 + 9);
             return package;
         }(),
         "texture 'wall' runs past its data"},
        {"a colour count past the end",
         WithPaletteData(Joined({0x00}, Joined(CompactIndex(1 << 30), Bytes(8, 1)))),
         "palette 'wallPal' runs past its data"},
        {"a negative colour count", WithPaletteData({0x00, 0x81}), "runs past its data"},
    };
    for (const auto& c : cases) {
        CKvrTexture texture;
        ASSERT_TRUE(texture.MakeBlank24(2, 2, 1, 2, 3));
        std::string reason;
        EXPECT_FALSE(ReadWall(c.package, texture, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_TRUE(texture.GetImage().IsEmpty()) << c.what;
    }
}

TEST_F(PackageTextureTest, APaletteOfMoreThan256ColoursKeepsTheFirst256) {
    std::vector<Colour> colours;
    for (int i = 0; i < 300; ++i) {
        colours.push_back({std::uint8_t(i), std::uint8_t(i >> 8), 7, 0});
    }
    PackagePlan plan = WallTexturePackage();
    // Pixels 255 and 0: the last colour kept and the first.
    plan.objects[0].data = TextureData(PaletteFirst(plan), plan.version, {255, 0}, 2, 1);
    plan.objects[1].data = PaletteData(EndOfProperties(plan), colours);
    CKvrTexture texture;
    std::string reason;
    ASSERT_TRUE(ReadWall(BuildPackage(plan), texture, reason)) << reason;
    EXPECT_EQ(texture.GetImage().Palette().size(), 256u);
    EXPECT_EQ(texture_fixtures::Colours(texture.GetImage()),
              (std::vector<std::uint32_t>{0xFF0007, 0x000007}));
}

TEST_F(PackageTextureTest, MorePixelBytesThanTheSidesNeedKeepTheFirstRows) {
    // The bytes of the mipmaps after the first are not part of the image.
    PackagePlan plan = WallTexturePackage();
    plan.objects[0].data = TextureData(PaletteFirst(plan), plan.version, {1, 2, 3, 4}, 1, 2);
    CKvrTexture texture;
    std::string reason;
    ASSERT_TRUE(ReadWall(BuildPackage(plan), texture, reason)) << reason;
    EXPECT_EQ(texture_fixtures::Colours(texture.GetImage()),
              (std::vector<std::uint32_t>{WallColour(1), WallColour(2)}));
}

// With the tables whole and an object's data cut short, what follows the cut belongs to the next
// object or the tables: taken for the texture's, it would read as another image.
TEST_F(PackageTextureTest, ATextureOrPaletteCutInsideItsOwnDataIsRefused) {
    const PackagePlan whole = WallTexturePackage();
    for (std::size_t object : {0u, 1u}) {
        for (std::size_t cut = 0; cut < whole.objects[object].data.size(); ++cut) {
            SCOPED_TRACE(whole.objects[object].name + " cut to " + std::to_string(cut));
            PackagePlan plan = whole;
            plan.objects[object].data.resize(cut);
            CKvrTexture texture;
            std::string reason;
            EXPECT_FALSE(ReadWall(BuildPackage(plan), texture, reason));
            EXPECT_FALSE(reason.empty());
            EXPECT_TRUE(texture.GetImage().IsEmpty());
        }
    }
}

} // namespace
