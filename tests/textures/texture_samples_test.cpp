#include "kit/C3dBmpFile.h"
#include "textures/CPcxFile.h"
#include "textures/CTgaFile.h"

#include "TestFiles.h"
#include "TextureFixtures.h"

#include <gtest/gtest.h>

#ifdef QUORVANE_QT_IMAGES
#include <QImage>
#endif

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Every PCX, TGA and BMP sample file reads with its size or is refused for the reason its notes
// give; what reads exports as TGA and reads back with the same pixels, and agrees with Qt's own
// reader wherever that reads the file too.

namespace {

namespace fs = std::filesystem;
using namespace texture_fixtures;

struct Expected {
    int width = 0;
    int height = 0;
    int depth = 0;
    const char* refusal = nullptr; // a part of the reason when the file is refused
};

const std::map<std::string, Expected> PCX_FILES = {
    {"01r_00.pcx", {0, 0, 0, "bytes per line"}},
    {"mask.pcx", {420, 300, 24}},
    {"mysha.pcx", {320, 200, 8}},
    {"odd_stride.pcx", {371, 150, 8}},
    {"pil184.pcx", {0, 0, 0, "8 bits per plane"}},
    {"planet.pcx", {49, 49, 8}},
    {"sample.pcx", {23, 42, 24}},
};

const std::map<std::string, Expected> TGA_FILES = {
    {"200x32_p_bl_raw.tga", {200, 32, 8}},
    {"200x32_p_tl_raw.tga", {200, 32, 8}},
    {"200x32_rgb_bl_raw.tga", {200, 32, 24}},
    {"200x32_rgb_bl_rle.tga", {0, 0, 0, "type 10"}},
    {"200x32_rgb_tl_raw.tga", {0, 0, 0, "type 10"}},
    {"200x32_rgba_tl_raw.tga", {0, 0, 0, "24-bit pixels"}},
    {"b5-noattrib.tga", {0, 0, 0, "24-bit pixels"}},
    {"cmap_offset.tga", {12, 6, 8}},
    {"ctc24.tga", {0, 0, 0, "type 10"}},
    {"icon.tga", {0, 0, 0, "24-bit pixels"}},
    {"oakleaf_light.tga", {0, 0, 0, "type 10"}},
    {"p_8.tga", {0, 0, 0, "24-bit entries"}},
    {"sample.tga", {0, 0, 0, "type 10"}},
    {"tga_id_field.tga", {100, 100, 24}},
    {"top.tga", {256, 256, 24}},
    {"ucm8.tga", {0, 0, 0, "24-bit entries"}},
    {"utc24.tga", {128, 128, 24}},
};

// The kit's bitmap reader gives no reason of its own (the texture loader states what it reads),
// so a refused bitmap is only refused.
const char* const BMP_REFUSED = "";

const std::map<std::string, Expected> BMP_FILES = {
    {"alexlogo.bmp", {0, 0, 0, BMP_REFUSED}},
    {"badbitcount.bmp", {0, 0, 0, BMP_REFUSED}},
    {"fakeamp.bmp", {300, 200, 24}},
    {"pal4.bmp", {0, 0, 0, BMP_REFUSED}},
    {"pal8.bmp", {127, 64, 8}},
    {"pal8os2.bmp", {127, 64, 8}},
    {"pal8rle.bmp", {0, 0, 0, BMP_REFUSED}},
    {"pal8topdown.bmp", {127, 64, 8}},
    {"pal8v5.bmp", {127, 64, 8}},
    {"palette.bmp", {23, 42, 8}},
    {"rgb16.bmp", {0, 0, 0, BMP_REFUSED}},
    {"rgb24.bmp", {127, 64, 24}},
    {"rgb24pal.bmp", {127, 64, 24}},
    {"rgb32.bmp", {0, 0, 0, BMP_REFUSED}},
    {"sample.bmp", {23, 42, 24}},
    {"shortfile.bmp", {0, 0, 0, BMP_REFUSED}},
    {"sydney.bmp", {308, 193, 8}},
};

Read ReadBmp(const std::string& path) {
    Read read;
    read.ok = C3dBmpFile::ReadFile(path, read.image);
    return read;
}

void ExpectSamePixels(const C3dImage& a, const C3dImage& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            ASSERT_EQ(a.PixelColor(x, y), b.PixelColor(x, y)) << "pixel " << x << "," << y;
        }
    }
}

// Exported as TGA and read back, the image keeps its pixels and its top row.
void ExpectExportReadsBack(const C3dImage& image) {
    const fs::path out = TestFolder() / "export.tga";
    {
        CTgaFile file;
        ASSERT_TRUE(file.OpenBinaryWrite(out.string()));
        ASSERT_TRUE(file.WriteImage(image)) << file.Error();
    }
    Read back = ReadWith<CTgaFile>(out.string());
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.image.Depth(), 24);
    ExpectSamePixels(back.image, image);
}

#ifdef QUORVANE_QT_IMAGES
// Qt's reader, where it reads the file: the same colours everywhere. Qt 6.4 places the pixels of
// a TGA with an identification field one pixel late (utc24.tga against the same picture run-length
// coded in ctc24.tga shows it), so such files are left to the other checks.
void ExpectQtAgrees(const fs::path& path, const C3dImage& image) {
    const bool identified = path.extension() == ".tga" && ReadWholeFile(path).front() != '\0';
    QImage qt(QString::fromStdString(path.string()));
    if (qt.isNull() || identified) {
        return;
    }
    ASSERT_EQ(qt.width(), image.Width());
    ASSERT_EQ(qt.height(), image.Height());
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            ASSERT_EQ(qt.pixel(x, y) & 0xFFFFFFu, image.PixelColor(x, y))
                << "pixel " << x << "," << y;
        }
    }
}
#endif

void CheckFolder(const char* kind, const std::map<std::string, Expected>& table,
                 Read (*readPath)(const std::string&)) {
    std::optional<fs::path> folder = SampleFolder(kind);
    if (!folder) {
        GTEST_SKIP() << "no sample files of kind " << kind;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto expected = table.find(name);
        ASSERT_NE(expected, table.end()) << "a sample file the test does not know";
        Read read = readPath(entry.path().string());
        if (expected->second.refusal) {
            EXPECT_FALSE(read.ok);
            EXPECT_NE(read.error.find(expected->second.refusal), std::string::npos) << read.error;
            EXPECT_TRUE(read.description.IsEmpty());
            EXPECT_TRUE(read.image.IsEmpty());
            continue;
        }
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.image.Width(), expected->second.width);
        EXPECT_EQ(read.image.Height(), expected->second.height);
        EXPECT_EQ(read.image.Depth(), expected->second.depth);
        ExpectExportReadsBack(read.image);
#ifdef QUORVANE_QT_IMAGES
        ExpectQtAgrees(entry.path(), read.image);
#endif
    }
}

TEST(TextureSamples, EveryPcxReadsOrIsRefusedForItsFault) {
    CheckFolder("pcx", PCX_FILES, ReadWith<CPcxFile>);
}

TEST(TextureSamples, EveryTgaReadsOrIsRefusedForItsFault) {
    CheckFolder("tga", TGA_FILES, ReadWith<CTgaFile>);
}

TEST(TextureSamples, EveryBmpReadsOrIsRefused) {
    CheckFolder("bmp", BMP_FILES, ReadBmp);
}

// The same picture stored bottom row first and top row first reads as one image.
TEST(TextureSamples, BothRowOrdersOfOnePictureReadAlike) {
    std::optional<fs::path> folder = SampleFolder("tga");
    if (!folder) {
        GTEST_SKIP() << "no sample TGA files";
    }
    Read bottomUp = ReadWith<CTgaFile>((*folder / "200x32_p_bl_raw.tga").string());
    Read topDown = ReadWith<CTgaFile>((*folder / "200x32_p_tl_raw.tga").string());
    ASSERT_TRUE(bottomUp.ok) << bottomUp.error;
    ASSERT_TRUE(topDown.ok) << topDown.error;
    ExpectSamePixels(bottomUp.image, topDown.image);
}

} // namespace
