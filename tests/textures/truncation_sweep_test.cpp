#include "textures/CPcxFile.h"
#include "textures/CTgaFile.h"

#include "TestFiles.h"
#include "TextureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A sample image cut short never reads as another image: every prefix, cut at a few dozen
// points, is either refused with a reason and an empty description, or reads with the whole file's
// size and pixels. A PCX prefix may find a palette marker where the cut left one, so only TGA,
// whose colour map lies at a fixed place, must keep its palette too.

namespace {

namespace fs = std::filesystem;
using namespace texture_fixtures;

template <class File>
void SweepFolder(const char* kind, bool samePalette) {
    std::optional<fs::path> folder = SampleFolder(kind);
    if (!folder) {
        GTEST_SKIP() << "no sample files of kind " << kind;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    const fs::path prefix = TestFolder() / ("prefix." + std::string(kind));
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = ReadWholeFile(path);
        Read whole = ReadWith<File>(path.string());
        for (std::size_t cut : TruncationCuts(bytes.size())) {
            SCOPED_TRACE("first " + std::to_string(cut) + " bytes");
            Read part = ReadWith<File>(WriteFile(prefix, bytes.substr(0, cut)));
            if (!part.ok) {
                ASSERT_FALSE(part.error.empty());
                ASSERT_TRUE(part.description.IsEmpty());
                continue;
            }
            ASSERT_TRUE(whole.ok);
            ASSERT_EQ(part.image.Width(), whole.image.Width());
            ASSERT_EQ(part.image.Height(), whole.image.Height());
            ASSERT_EQ(part.image.Depth(), whole.image.Depth());
            ASSERT_EQ(part.image.Pixels(), whole.image.Pixels());
            if (samePalette) {
                ASSERT_EQ(part.image.Palette(), whole.image.Palette());
            }
        }
    }
}

TEST(TextureTruncationSweep, PcxPrefixesAreRefusedOrReadAsTheWholeFile) {
    SweepFolder<CPcxFile>("pcx", false);
}

TEST(TextureTruncationSweep, TgaPrefixesAreRefusedOrReadAsTheWholeFile) {
    SweepFolder<CTgaFile>("tga", true);
}

} // namespace
