/*
 * Checks that the textures command lists the textures of images and model files, exports them as
 * TGA files and refuses what it cannot read. The fixture writes small TGA and PCX images whose
 * pixels are known, and a stored model file supplies two named textures. Exported files are read
 * back through the image readers and compared with their sources. The rules for turning texture
 * names into file names are tested both through the command and by calling TextureFileNames
 * directly.
 */
#include "cli/CCliApp.h"
#include "cli/CCliTextures.h"

#include "CTempFolderTest.h"
#include "CliRun.h"
#include "ScmFixtures.h"
#include "TextureFixtures.h"
#include "textures/CPcxFile.h"
#include "textures/CTgaFile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace texture_fixtures;

namespace {

class CliTextures : public CTempFolderTest {
protected:
    // A 3 x 2 24-bit TGA, bottom row first, every byte different.
    std::string WriteTga(const std::string& name) const {
        Bytes pixels;
        // 3 x 2 pixels of 3 bytes make 18 bytes, running 1, 11, 21 up to 171. As no two are alike,
        // a swapped channel, row or column shows up in the comparison.
        for (int b = 0; b < 18; ++b) {
            pixels.push_back(std::uint8_t(10 * b + 1));
        }
        return Write(name, Text(Join(TgaHeader(2, 3, 2, 24), pixels)));
    }
    // A 4 x 2 8-bit PCX with its palette at the end.
    std::string WritePcx(const std::string& name) const {
        // One byte for each of the 4 x 2 pixels. 200 and 255 matter here: PCX takes a byte of 192
        // or more as a run count, so such values have to be stored as runs.
        const Bytes lines = {7, 200, 255, 0, 1, 2, 3, 128};
        return Write(name, Text(Join(Join(PcxHeader(4, 2, 1, 4), PcxRuns(lines)), PcxPalette())));
    }
};

const std::string HERO = std::string(QUORVANE_TEST_FIXTURES) + "/hero.kvr";

} // namespace

TEST_F(CliTextures, ListsTheTexturesOfImagesAndModelFiles) {
    struct Case {
        std::string path;
        std::string out;
    };
    // The capital letters of "floor.PCX" show that the extension's case does not matter. An image
    // has one texture, named after the file without its extension; a model file lists each of its
    // textures.
    const Case cases[] = {
        {WriteTga("wall.tga"), "textures: 1\n  0 name=wall size=3x2\n"},
        {WritePcx("floor.PCX"), "textures: 1\n  0 name=floor size=4x2\n"},
        {HERO, "textures: 2\n  0 name=cloth size=3x2\n  1 name=skin size=2x2\n"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli({"textures", c.path});
        EXPECT_EQ(run.code, CCliApp::EXIT_OK) << c.path << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.path;
        EXPECT_EQ(run.err, "") << c.path;
    }
}

TEST_F(CliTextures, RefusalsAndUsageErrorsHaveTheirExitCodes) {
    const std::string tga = WriteTga("wall.tga");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* errorText;
    };
    // "short.tga" is a header that announces 18 bytes of pixels with none after it. The .utx and
    // .ums files have a known extension but the wrong content, so they get the package reader's
    // reason, while "notes.txt" is turned down for its kind.
    const Case cases[] = {
        {{"textures", Write("notes.txt", "hello")},
         CCliApp::EXIT_REFUSED,
         "could not read 'notes.txt': the program does not read textures from this kind of file"},
        {{"textures", In("absent.tga")}, CCliApp::EXIT_REFUSED, "'absent.tga'"},
        {{"textures", In("absent.kvr")}, CCliApp::EXIT_REFUSED, "'absent.kvr'"},
        {{"textures", Write("short.tga", Text(TgaHeader(2, 3, 2, 24)))},
         CCliApp::EXIT_REFUSED,
         "'short.tga'"},
        {{"textures", Write("pack.utx", "not read")},
         CCliApp::EXIT_REFUSED,
         "could not read 'pack.utx': the file is not an Unreal or Rune package"},
        {{"textures", Write("hero.ums", "not read")},
         CCliApp::EXIT_REFUSED,
         "could not read 'hero.ums': the file is not an Unreal or Rune package"},
        {{"textures", Write("ship.x", "xof 0303txt 0032\n")},
         CCliApp::EXIT_REFUSED,
         "DirectX files hold no textures"},
        {{"textures"}, CCliApp::EXIT_USAGE, "takes 1 file"},
        {{"textures", tga, "--export"}, CCliApp::EXIT_USAGE, "needs a value"},
        {{"textures", tga, "--export", ""}, CCliApp::EXIT_USAGE, "needs a folder"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.errorText;
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << run.err;
        // A failed run prints nothing on the normal output, not even the start of a listing.
        EXPECT_EQ(run.out, "") << c.errorText;
    }
}

// The written files read back with the pixels they were made from, an 8-bit image in its
// palette's colours; the folder is made when it is missing.
TEST_F(CliTextures, ExportWritesEachTextureAsATgaWithItsPixels) {
    struct Case {
        std::string path;
        // The reader for the source's own format, so that the expected pixels do not come from the
        // TGA file under test.
        Read (*read)(const std::string&);
    };
    const Case cases[] = {
        {WriteTga("wall.tga"), ReadWith<CTgaFile>},
        {WritePcx("floor.pcx"), ReadWith<CPcxFile>},
    };
    // Two levels deep and missing at first: the first case needs both folders made, the second
    // finds them there.
    const fs::path folder = m_dir / "out" / "textures";
    for (const Case& c : cases) {
        CliRun run = RunCli({"textures", c.path, "--export", folder.string()});
        ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
        const fs::path written = folder / (fs::path(c.path).stem().string() + ".tga");
        // The newline in front makes sure that the "wrote" line stands on its own after the
        // listing.
        EXPECT_NE(run.out.find("\nwrote " + written.string() + "\n"), std::string::npos) << run.out;
        const Read source = c.read(c.path);
        const Read back = ReadWith<CTgaFile>(written.string());
        ASSERT_TRUE(source.ok && back.ok) << source.error << back.error;
        EXPECT_EQ(back.image.Width(), source.image.Width());
        // Colours are compared and not stored bytes, because the PCX source keeps palette indices
        // and the TGA copy need not.
        EXPECT_EQ(Colours(back.image), Colours(source.image)) << c.path;
    }
}

// Material names that are no file names, and that come to the same one once made safe, are
// each written to a file of their own.
TEST_F(CliTextures, ExportMakesNamesSafeAndKeepsCollidingOnesApart) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    // The lambda below relies on material 0 being cloth, so this is checked before it is renamed.
    ASSERT_EQ(model.MaterialName(0), "cloth");
    ASSERT_TRUE(model.SetMaterialName(0, "a/b"));
    ASSERT_TRUE(model.SetMaterialName(1, "A_b"));
    CScmTextures textures;
    const std::string path = In("renamed.kvr");
    // The images are known under their first names only, so the lambda leads "a/b" back to cloth
    // and any other name, here "A_b", to skin.
    SaveScm(
        model, path, skeleton.get(),
        [&](const std::string& name) { return &textures.Image(name == "a/b" ? "cloth" : "skin"); },
        false);

    const fs::path folder = m_dir / "out";
    CliRun run = RunCli({"textures", path, "--export", folder.string()});
    ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
    // The listing keeps the names as they are; only the file names change. "a/b" becomes "a_b",
    // which equals "A_b" when case is ignored, so the second file gets "-2". Without that it would
    // replace the first on a file system that ignores case.
    EXPECT_EQ(run.out, "textures: 2\n  0 name=a/b size=3x2\n  1 name=A_b size=2x2\n"
                       "wrote " +
                           (folder / "a_b.tga").string() + "\nwrote " +
                           (folder / "A_b-2.tga").string() + "\n");
    // Cloth is 3 wide and skin 2, so the widths tell which texture went into which file.
    EXPECT_EQ(ReadWith<CTgaFile>((folder / "a_b.tga").string()).image.Width(), 3);
    EXPECT_EQ(ReadWith<CTgaFile>((folder / "A_b-2.tga").string()).image.Width(), 2);
    // Counts the folder's entries, so a stray third file would be noticed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// A texture that cannot be written is told and the others are written all the same.
TEST_F(CliTextures, AFailedWriteIsToldAfterTheRestAreWritten) {
    const fs::path folder = m_dir / "out";
    fs::create_directories(folder / "cloth.tga"); // a folder where the file should go
    CliRun run = RunCli({"textures", HERO, "--export", folder.string()});
    EXPECT_EQ(run.code, CCliApp::EXIT_REFUSED);
    // The exit code reports the failure although skin.tga is written: one bad texture does not
    // stop the export, and it does not go untold either.
    EXPECT_NE(run.err.find("could not write 'cloth.tga'"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("wrote " + (folder / "skin.tga").string() + "\n"), std::string::npos)
        << run.out;
    EXPECT_TRUE(ReadWith<CTgaFile>((folder / "skin.tga").string()).ok);

    // A plain file already has the folder's name, so the folder cannot be made.
    const std::string notAFolder = Write("plain", "x");
    run = RunCli({"textures", HERO, "--export", notAFolder});
    EXPECT_EQ(run.code, CCliApp::EXIT_REFUSED);
    EXPECT_NE(run.err.find("could not make the folder"), std::string::npos) << run.err;
}

TEST(CliTextureFileNames, NamesAreMadeSafeAndKeptApart) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> files;
    };
    // Slashes, backslashes and control characters each become "_", and an empty name becomes
    // "texture". "." and ".." would mean folders, so their dots are replaced, while "..." may
    // stay. Names are compared without regard to case and a number already in use is passed over:
    // with "a-2" and "a" taken, the next "a" becomes "a-3". The length 8 is given because a string
    // built from a plain literal would end at the zero byte.
    const Case cases[] = {
        {{"skin", "cloth"}, {"skin", "cloth"}},
        {{"arm/left", "back\\slash", std::string("nul\0tab\t", 8), "del\x7f"},
         {"arm_left", "back_slash", "nul_tab_", "del_"}},
        {{"", ".", "..", "..."}, {"texture", "_", "__", "..."}},
        {{"skin", "skin", "Skin"}, {"skin", "skin-2", "Skin-3"}},
        {{"a-2", "a", "a"}, {"a-2", "a", "a-3"}},
        {{"a/b", "a_b", "", "texture"}, {"a_b", "a_b-2", "texture", "texture-2"}},
        {{"héros"}, {"héros"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureFileNames(c.names), c.files) << c.names.size();
    }
}

TEST(CliTexturesUsage, TheUsageTextNamesTheCommand) {
    CliRun run = RunCli({"--help"});
    EXPECT_NE(run.out.find("  textures FILE [--export DIR]\n"), std::string::npos) << run.out;
}

// Every sample file, of any kind, is listed or refused with a reason; none crashes the tool.
TEST(CliTextureSamples, EverySampleFileIsListedOrRefused) {
    // No sample folder skips the test, but an empty one fails it.
    const auto samples = SampleFiles();
    if (!samples) {
        GTEST_SKIP() << "no sample files at " << QUORVANE_TESTDATA;
    }
    EXPECT_FALSE(samples->empty());
    for (const fs::path& sample : *samples) {
        CliRun run = RunCli({"textures", sample.string()});
        // Only two outcomes are allowed: a listing that starts the output, or a refusal that says
        // the file could not be read.
        if (run.code == CCliApp::EXIT_OK) {
            EXPECT_EQ(run.out.rfind("textures: ", 0), 0u) << sample;
        } else {
            EXPECT_EQ(run.code, CCliApp::EXIT_REFUSED) << sample;
            EXPECT_NE(run.err.find("could not read"), std::string::npos) << sample;
        }
    }
}
