/*
 * Runs the info and convert commands in process, along with skeleton and animation for project
 * files, and checks exit codes, chosen lines of output and written files. Inputs are written to a
 * temporary folder first, and results are read from the streams that RunCli captures. Most checks
 * look for a piece of text rather than the whole output, so lines can be added to a report without
 * breaking them. The sample test accepts success or a refusal with a message, but no other exit
 * code.
 */
#include "cli/CCliApp.h"

#include "CTempFolderTest.h"
#include "CliRun.h"
#include "ScmFixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;

namespace {

using CliCommands = CTempFolderTest;

// Two objects, two materials: a quad (two triangles) of "skin" and a triangle of "cloth".
const char* const TWO_PARTS_OBJ = "o body\n"
                                  "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                  "usemtl skin\n"
                                  "f 1 2 3 4\n"
                                  "o hat\n"
                                  "v 0 2 0\nv 1 2 0\nv 0 3 0\n"
                                  "usemtl cloth\n"
                                  "f 5 6 7\n";

} // namespace

// The expected numbers follow from the two parts: 4 + 3 = 7 vertices, and a quad split into two
// triangles plus one more makes three. Each object becomes a vertex group with its own vertices as
// members. The mesh name comes from the option, not from the file name parts.obj.
TEST_F(CliCommands, InfoReportsTheImportedModel) {
    std::string path = Write("parts.obj", TWO_PARTS_OBJ);
    CliRun run = RunCli({"info", path, "--mesh-name", "hero"});
    ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
    for (const char* line :
         {"format: obj\n", "mesh: hero\n", "vertices: 7\n", "triangles: 3\n", "vertex groups: 2\n",
          "  0 name=body members=4\n", "  1 name=hat members=3\n", "lod records: 0\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
    }
    EXPECT_NE(run.out.find("material=skin"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("material=cloth"), std::string::npos) << run.out;
}

// Objects are numbered from zero, so 1 is the hat. Its face names vertices 5 to 7 of the whole
// file, yet the result holds only those three, so the body's four must still be counted while
// reading.
TEST_F(CliCommands, InfoOfOneObjectReadsOnlyThatObject) {
    std::string path = Write("parts.obj", TWO_PARTS_OBJ);
    CliRun run = RunCli({"info", path, "--object", "1"});
    ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
    EXPECT_NE(run.out.find("vertices: 3\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("triangles: 1\n"), std::string::npos) << run.out;
}

// The output format follows from the extension of the second path. Reading the copy back shows
// that the quad still gives two triangles and the other face one.
TEST_F(CliCommands, ConvertWritesAModelThatReadsBack) {
    std::string in = Write("parts.obj", TWO_PARTS_OBJ);
    std::string out = (m_dir / "copy.obj").string();
    CliRun convert = RunCli({"convert", in, out});
    ASSERT_EQ(convert.code, CCliApp::EXIT_OK) << convert.err;
    ASSERT_TRUE(fs::exists(out));
    CliRun info = RunCli({"info", out});
    ASSERT_EQ(info.code, CCliApp::EXIT_OK) << info.err;
    EXPECT_NE(info.out.find("triangles: 3\n"), std::string::npos) << info.out;
}

TEST_F(CliCommands, RefusalsAndUsageErrorsHaveTheirExitCodes) {
    std::string good = Write("parts.obj", TWO_PARTS_OBJ);
    std::string broken = Write("broken.obj", "v 0 0 0\nf 1 2 3\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* errorText;
    };
    // Problems with a file, whether absent, malformed, of an unknown kind or not writable in the
    // asked format, give EXIT_REFUSED. Problems with the arguments give EXIT_USAGE, among them
    // --all together with --object, which contradict each other.
    const Case cases[] = {
        {{"info", (m_dir / "absent.obj").string()}, CCliApp::EXIT_REFUSED, "absent.obj"},
        {{"info", broken}, CCliApp::EXIT_REFUSED, "line 2"},
        {{"info", Write("notes.txt", "hello")}, CCliApp::EXIT_REFUSED, "notes.txt"},
        {{"convert", good, (m_dir / "out.md2").string()}, CCliApp::EXIT_REFUSED, "out.md2"},
        {{"info"}, CCliApp::EXIT_USAGE, "takes 1 file"},
        {{"info", good, "--object"}, CCliApp::EXIT_USAGE, "needs a value"},
        {{"info", good, "--object", "x"}, CCliApp::EXIT_USAGE, "needs a number"},
        {{"info", good, "--all", "--object", "1"}, CCliApp::EXIT_USAGE, "exclude"},
        {{"info", good, "--colour"}, CCliApp::EXIT_USAGE, "unknown option"},
        {{"convert", good}, CCliApp::EXIT_USAGE, "takes 2 files"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.errorText;
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << run.err;
    }
    // The refused conversion must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(m_dir / "out.md2"));
}

// Every sample file, of any kind, is read or refused with a reason; none crashes the tool.
TEST(CliSamples, EverySampleFileIsReadOrRefused) {
    const auto samples = SampleFiles();
    if (!samples) {
        GTEST_SKIP() << "no sample files at " << QUORVANE_TESTDATA;
    }
    // Guards against a folder that exists but holds nothing, with which the loop would pass
    // without checking a file.
    EXPECT_FALSE(samples->empty());
    for (const fs::path& sample : *samples) {
        CliRun run = RunCli({"info", sample.string()});
        EXPECT_TRUE(run.code == CCliApp::EXIT_OK || run.code == CCliApp::EXIT_REFUSED) << sample;
        if (run.code == CCliApp::EXIT_REFUSED) {
            EXPECT_NE(run.err.find("could not read"), std::string::npos) << sample;
        }
    }
}

// A project file reads in the same forms as OBJ, with its textures, events and collapse
// records; its skeleton and animation go through the skeleton and animation commands.
TEST_F(CliCommands, ProjectFilesAreDescribedWithTheirTexturesEventsSkeletonAndAnimation) {
    CMesh model;
    auto skeleton = std::make_unique<CSkeleton>();
    BuildSkinnedModel(model, *skeleton);
    CScmTextures textures;
    const std::string path = In("hero.kvr");
    // The skeleton is lent as a plain pointer; the unique_ptr still owns it. The textures are
    // reached through the lookup, so they must live until the save is done.
    SaveScm(model, path, skeleton.get(), textures.Lookup(), true);

    CliRun info = RunCli({"info", path});
    ASSERT_EQ(info.code, CCliApp::EXIT_OK) << info.err;
    // These four lines are matched as one string, which fixes their order as well as their values.
    EXPECT_NE(info.out.find("format: kvr\nmesh: hero\nvertices: 10\ntriangles: 8\n"),
              std::string::npos)
        << info.out;
    for (const char* text : {"lod records: 2\n", "  2 name=face material=skin",
                             "textures: 2\n  0 name=cloth size=3x2\n  1 name=skin size=2x2\n"
                             "events: 1\n  0 name=None\n"}) {
        EXPECT_NE(info.out.find(text), std::string::npos) << text << " in\n" << info.out;
    }

    // The same file is read again by another command; info has no part in the joints checked here.
    CliRun joints = RunCli({"skeleton", path});
    ASSERT_EQ(joints.code, CCliApp::EXIT_OK) << joints.err;
    EXPECT_NE(joints.out.find("joints: 3\n  0 name=root parent=-1"), std::string::npos)
        << joints.out;
    EXPECT_NE(joints.out.find("  2 name=head parent=1"), std::string::npos) << joints.out;

    // No animation was handed to SaveScm, and the command still succeeds, reporting a single base
    // frame.
    CliRun animation = RunCli({"animation", path});
    ASSERT_EQ(animation.code, CCliApp::EXIT_OK) << animation.err;
    EXPECT_NE(animation.out.find("name: baseframe\nkind: 0\nframes: 1\nrate: 30\n"),
              std::string::npos)
        << animation.out;
}
