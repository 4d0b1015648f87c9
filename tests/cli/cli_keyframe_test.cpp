// Quake 2 and Heretic II models through the command-line tool: described, converted and read as
// animations in the same form as every other format, and refused as output.
#include "cli/CCliApp.h"

#include "CTempFolderTest.h"
#include "CliRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

using CliKeyFrames = CTempFolderTest;

std::string Fixture(const char* name) {
    return (fs::path(QUORVANE_TEST_FIXTURES) / name).string();
}

// Each line is looked for separately, so their order is not checked; a failure prints the missing
// line and the whole output.
void ExpectLines(const std::string& out, std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
    }
}

} // namespace

// Both fixtures hold the same small model, so one set of expectations serves the two formats,
// apart from the format line and the mesh node.
TEST_F(CliKeyFrames, InfoConvertAndAnimationReadBothFormats) {
    for (const char* name : {"knight.md2", "knight.fm"}) {
        SCOPED_TRACE(name);
        const bool fm = std::string(name).ends_with(".fm");
        CliRun info = RunCli({"info", Fixture(name), "--object", "3"});
        ASSERT_EQ(info.code, CCliApp::EXIT_OK) << info.err;
        ExpectLines(info.out,
                    {fm ? "format: fm\n" : "format: md2\n", "vertices: 4\n", "triangles: 2\n",
                     "texture vertices: 4\n", "material=models/knight/skin.pcx"});
        // Compares two truth values: the mesh node must be listed for the .fm file and must be
        // absent for the .md2 file.
        EXPECT_EQ(info.out.find("MeshNode1") != std::string::npos, fm) << info.out;

        // Both rounds write the same path, so the second conversion replaces the first one's file
        // before it is read back.
        const std::string out = (m_dir / "knight.obj").string();
        CliRun convert = RunCli({"convert", Fixture(name), out});
        ASSERT_EQ(convert.code, CCliApp::EXIT_OK) << convert.err;
        CliRun back = RunCli({"info", out});
        ExpectLines(back.out, {"vertices: 4\n", "triangles: 2\n"});

        CliRun animation = RunCli({"animation", Fixture(name), "--sequence", "run"});
        ASSERT_EQ(animation.code, CCliApp::EXIT_OK) << animation.err;
        ExpectLines(animation.out, {"name: run\n", "kind: 2\n", "frames: 2\n", "rate: 15\n",
                                    "vertices per frame: 4\n"});

        // Converting to .md2 is refused even when the source is itself an .md2 file, and nothing
        // may be left at the output path.
        CliRun refused = RunCli({"convert", Fixture(name), (m_dir / "copy.md2").string()});
        EXPECT_EQ(refused.code, CCliApp::EXIT_REFUSED);
        EXPECT_FALSE(fs::exists(m_dir / "copy.md2"));
    }
}
