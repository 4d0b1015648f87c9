/*
 * Builds small 3DS files in memory, writes them to a temporary folder and runs the info and
 * convert commands on them in the test's own process. Each run is judged by its exit code and by
 * lines searched for in its output, so other lines may change freely.
 */
#include "cli/CCliApp.h"

#include "C3dsFixtures.h"
#include "CTempFolderTest.h"
#include "CliRun.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace c3ds_fixtures;
using Cli3ds = CTempFolderTest;

// Two objects of 4 vertices each; 2 + 4 triangles make the 6 that the tests below look for.
Bytes TwoObjects() {
    ObjectPlan box = Quad("box", 0, true);
    box.groups = {{"Wood", {0, 1}}};
    ObjectPlan ball = Tetrahedron("ball");
    ball.groups = {{"Metal", {0, 1, 2, 3}}};
    return File({box, ball});
}

TEST_F(Cli3ds, InfoReadsEveryObjectOrTheOneChosen) {
    const std::string path = Write("pair.3ds", TwoObjects());
    CliRun all = RunCli({"info", path});
    ASSERT_EQ(all.code, CCliApp::EXIT_OK) << all.err;
    for (const char* line :
         {"format: 3ds\n", "vertices: 8\n", "triangles: 6\n", "vertex groups: 2\n",
          "  0 name=box members=4\n", "  1 name=ball members=4\n"}) {
        EXPECT_NE(all.out.find(line), std::string::npos) << line << "in\n" << all.out;
    }
    // Object 1 is the ball, as objects count from 0, so only its 4 triangles remain.
    CliRun one = RunCli({"info", path, "--object", "1"});
    ASSERT_EQ(one.code, CCliApp::EXIT_OK) << one.err;
    EXPECT_NE(one.out.find("triangles: 4\n"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find("material=Metal"), std::string::npos) << one.out;
}

TEST_F(Cli3ds, ConvertWritesBothWaysAndTheCopiesReadBack) {
    const std::string in = Write("pair.3ds", TwoObjects());
    const std::string obj = (m_dir / "copy.obj").string();
    const std::string back = (m_dir / "back.3ds").string();
    // The order matters: the second conversion reads the OBJ file that the first one wrote.
    for (const auto& [from, to] : {std::pair{in, obj}, std::pair{obj, back}}) {
        CliRun convert = RunCli({"convert", from, to});
        ASSERT_EQ(convert.code, CCliApp::EXIT_OK) << convert.err;
    }
    CliRun info = RunCli({"info", back});
    ASSERT_EQ(info.code, CCliApp::EXIT_OK) << info.err;
    EXPECT_NE(info.out.find("triangles: 6\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("material=Wood"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("material=Metal"), std::string::npos) << info.out;
}

TEST_F(Cli3ds, ABrokenFileIsRefusedWithTheReadersReason) {
    ObjectPlan broken = Quad("box", 0, false);
    // The quad has faces 0 and 1 only, so a group naming face 5 breaks the reader's range check.
    broken.groups = {{"Wood", {5}}};
    CliRun run = RunCli({"info", Write("broken.3ds", File({broken}))});
    EXPECT_EQ(run.code, CCliApp::EXIT_REFUSED);
    EXPECT_NE(run.err.find("could not read 'broken.3ds'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("names face 5 of 2"), std::string::npos) << run.err;
}

} // namespace
