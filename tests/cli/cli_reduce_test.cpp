// `quorvane-cli reduce IN OUT --triangles N`: the reduced model written and described, and the
// usage errors and refusals with their exit codes.
#include "cli/CCliApp.h"

#include "CTempFolderTest.h"
#include "CliRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using CliReduce = CTempFolderTest;

constexpr int GRID = 8; // vertices along each side
// With 8 vertices a side the sheet has 7 x 7 cells of two triangles, 98 in all. The reduction
// targets below must stay under this number, and the too-large count above it, for the tests to
// mean what they do.
constexpr int GRID_TRIANGLES = 2 * (GRID - 1) * (GRID - 1);

// A wavy sheet as OBJ text, two triangles per cell, in one group.
std::string WavyGridObj() {
    std::string text = "o sheet\n";
    char line[96];
    for (int row = 0; row < GRID; ++row) {
        for (int column = 0; column < GRID; ++column) {
            std::snprintf(line, sizeof line, "v %d %d %.4f\n", column, row,
                          std::sin(column * 0.9) * std::cos(row * 0.6));
            text += line;
        }
    }
    text += "g sheet\nusemtl skin\n";
    for (int row = 0; row + 1 < GRID; ++row) {
        for (int column = 0; column + 1 < GRID; ++column) {
            // The cell's first corner; the vertex below it in the next row is GRID further on. For
            // row 0, column 0 this is 1, and the faces are 1 2 10 and 1 10 9, which share the
            // diagonal 1-10 and wind the same way.
            const int a = row * GRID + column + 1; // OBJ counts from 1
            std::snprintf(line, sizeof line, "f %d %d %d\nf %d %d %d\n", a, a + 1, a + GRID + 1, a,
                          a + GRID + 1, a + GRID);
            text += line;
        }
    }
    return text;
}

// The number on the report line "key: N", or -1 when the report has no such line.
int ReportNumber(const std::string& report, const std::string& key) {
    // The newline in front ties the key to the start of a line; the same newline put before the
    // report lets its first line match too.
    const std::string start = "\n" + key + ": ";
    const std::size_t at = ("\n" + report).find(start);
    // The search ran on text one character longer than the report, hence the minus 1: for
    // "triangles: 80" the match is at 0, start has 12 characters, and the number begins at 11.
    // stoi stops at the line's end.
    return at == std::string::npos ? -1 : std::stoi(report.substr(at + start.size() - 1));
}

} // namespace

TEST_F(CliReduce, ReduceWritesTheReducedModelAndDescribesIt) {
    const std::string in = Write("sheet.obj", WavyGridObj());
    const std::string out = In("small.obj");
    // Both targets write to the same path, so the second pass also needs the first pass's file to
    // be replaced.
    for (int target : {80, 60}) {
        SCOPED_TRACE("target " + std::to_string(target));
        CliRun run =
            RunCli({"reduce", in, out, "--triangles", std::to_string(target), "--mesh-name", "s"});
        ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
        const int triangles = ReportNumber(run.out, "triangles");
        // A collapse removes one or two triangles; the reduction stops before going below N.
        EXPECT_GE(triangles, target) << run.out;
        EXPECT_LE(triangles, target + 1) << run.out;
        for (const char* line : {"format: obj\n", "mesh: s\n", "triangle groups: 1\n"}) {
            EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
        }
        EXPECT_NE(run.out.find("wrote " + out + "\n"), std::string::npos) << run.out;

        // Reading the written file back checks that the report describes what is on disk, not
        // merely the mesh in memory.
        CliRun info = RunCli({"info", out});
        ASSERT_EQ(info.code, CCliApp::EXIT_OK) << info.err;
        EXPECT_EQ(ReportNumber(info.out, "triangles"), triangles) << info.out;
        EXPECT_EQ(ReportNumber(info.out, "vertices"), ReportNumber(run.out, "vertices"));
    }
}

TEST_F(CliReduce, ACountAboveTheTriangleCountWritesTheModelWhole) {
    const std::string in = Write("sheet.obj", WavyGridObj());
    // 5000 is above the sheet's 98 triangles, so there is nothing to remove: all 98 triangles and
    // 64 vertices must come out.
    CliRun run = RunCli({"reduce", in, In("same.obj"), "--triangles", "5000"});
    ASSERT_EQ(run.code, CCliApp::EXIT_OK) << run.err;
    EXPECT_EQ(ReportNumber(run.out, "triangles"), GRID_TRIANGLES) << run.out;
    EXPECT_EQ(ReportNumber(run.out, "vertices"), GRID * GRID) << run.out;
}

TEST_F(CliReduce, UsageErrorsAndRefusalsHaveTheirExitCodes) {
    const std::string good = Write("sheet.obj", WavyGridObj());
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* errorText;
    };
    const Case cases[] = {
        {{"reduce", good, In("a.obj")}, CCliApp::EXIT_USAGE, "needs --triangles"},
        {{"reduce", good, In("a.obj"), "--triangles", "-3"}, CCliApp::EXIT_USAGE, "0 or more"},
        {{"reduce", good, In("a.obj"), "--triangles", "ten"}, CCliApp::EXIT_USAGE, "0 or more"},
        {{"reduce", good, In("a.obj"), "--triangles"}, CCliApp::EXIT_USAGE, "needs a value"},
        {{"reduce", good, "--triangles", "10"}, CCliApp::EXIT_USAGE, "takes 2 files"},
        {{"reduce", In("absent.obj"), In("a.obj"), "--triangles", "10"},
         CCliApp::EXIT_REFUSED,
         "could not read 'absent.obj'"},
        {{"reduce", good, In("a.md2"), "--triangles", "10"},
         CCliApp::EXIT_REFUSED,
         "could not write 'a.md2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorText);
        CliRun run = RunCli(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << run.err;
        // A failed command keeps stdout empty, so a script reading it finds no half-finished
        // report.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // Checked after the loop because the cases share these names: no failed run may leave an
    // output file behind.
    EXPECT_FALSE(fs::exists(In("a.obj")));
    EXPECT_FALSE(fs::exists(In("a.md2")));
}

TEST(CliReduceUsage, TheUsageTextNamesTheCommand) {
    CliRun run = RunCli({"--help"});
    EXPECT_NE(run.out.find("  reduce IN OUT --triangles N"), std::string::npos) << run.out;
}
