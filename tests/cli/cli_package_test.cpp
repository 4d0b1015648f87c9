// Packages through the command-line tool: info lists the SkelModels, the chosen one's meshes and
// events and the textures; skeleton and animation read the chosen SkelModel; --object chooses
// it and --sequence the sequence.
#include "CTempFolderTest.h"
#include "CliRun.h"
#include "PackageFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace package_fixtures;

// Each test gets a package with two SkelModels, hero as 0 and villain as 1, and one wall texture
// that belongs to the package and not to either model.
class CliPackage : public CTempFolderTest {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        PackagePlan textures = WallTexturePackage();
        m_path =
            Write("models.ums",
                  Text(BuildSkelPackage({{"hero", Hero()}, {"villain", Villain()}}, textures)));
    }
    std::string m_path;
};

TEST_F(CliPackage, InfoListsTheModelsTheChosenModelsMeshesAndEventsAndTheTextures) {
    // An empty contents field means that only the head of the report is checked. Hero is the
    // default, with 2 meshes and 3 events; villain has 1 mesh and no events, yet lists the same
    // models and texture. --frame 1 picks hero's second mesh, as meshes count from 0.
    const struct {
        std::vector<std::string> options;
        std::string mesh;
        std::string contents;
    } cases[] = {
        {{},
         "mesh: hero_mesh001\n",
         "skelmodels: 2\n  0 name=hero\n  1 name=villain\n"
         "meshes: 2\n  0 name=hero_mesh001\n  1 name=hero_mesh002\n"
         "textures: 1\n  0 name=wall size=3x2\n"
         "events: 3\n  0 name=step\n  1 name=stomp\n  2 name=jump\n"},
        {{"--object", "1"},
         "mesh: villain_mesh001\n",
         "skelmodels: 2\n  0 name=hero\n  1 name=villain\n"
         "meshes: 1\n  0 name=villain_mesh001\n"
         "textures: 1\n  0 name=wall size=3x2\n"
         "events: 0\n"},
        {{"--frame", "1"}, "mesh: hero_mesh002\n", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"info", m_path};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun run = RunCli(args);
        SCOPED_TRACE(run.out + run.err);
        ASSERT_EQ(run.code, CCliApp::EXIT_OK);
        // rfind with position 0 can match only at the start, so this asks whether the output
        // begins with the two lines.
        EXPECT_EQ(run.out.rfind("format: ums\n" + c.mesh, 0), 0u);
        EXPECT_NE(run.out.find("lod records: "), std::string::npos);
        if (!c.contents.empty()) {
            const std::size_t lod = run.out.find("lod records: ");
            // Everything after the end of the "lod records" line is compared whole, so an extra
            // section or entry fails the case.
            EXPECT_EQ(run.out.substr(run.out.find('\n', lod) + 1), c.contents);
        }
    }
}

// Without --object both commands read model 0, the hero.
TEST_F(CliPackage, SkeletonAndAnimationReadTheChosenModel) {
    CliRun skeleton = RunCli({"skeleton", m_path});
    SCOPED_TRACE(skeleton.out + skeleton.err);
    ASSERT_EQ(skeleton.code, CCliApp::EXIT_OK);
    EXPECT_NE(skeleton.out.find("joints: 3"), std::string::npos);
    EXPECT_NE(skeleton.out.find("head"), std::string::npos);

    CliRun run = RunCli({"animation", m_path, "--sequence", "run"});
    SCOPED_TRACE(run.out + run.err);
    ASSERT_EQ(run.code, CCliApp::EXIT_OK);
    EXPECT_EQ(run.out.rfind("name: run\nkind: 0\nframes: 2\nrate: 24\n", 0), 0u);

    // With --object 1 and no --sequence the animation is the villain's idle, so the choice of
    // model reaches the animation reader too.
    CliRun villain = RunCli({"animation", m_path, "--object", "1"});
    SCOPED_TRACE(villain.out + villain.err);
    ASSERT_EQ(villain.code, CCliApp::EXIT_OK);
    EXPECT_EQ(villain.out.rfind("name: idle\nkind: 0\nframes: 1\nrate: 10\n", 0), 0u);
}

TEST_F(CliPackage, APackageWithoutAModelIsRefusedWithItsReason) {
    // A valid package with a texture but no model.
    const std::string walls = Write("walls.u", Text(BuildPackage(WallTexturePackage())));
    for (const char* command : {"info", "skeleton", "animation"}) {
        CliRun run = RunCli({command, walls});
        EXPECT_EQ(run.code, CCliApp::EXIT_REFUSED) << command;
        EXPECT_NE(run.err.find("the package holds no SkelModel"), std::string::npos)
            << command << ": " << run.err;
    }
    // Listing the textures of the same file works, which shows that the refusals above come from
    // the absent model and not from an unreadable package.
    CliRun textures = RunCli({"textures", walls});
    EXPECT_EQ(textures.code, CCliApp::EXIT_OK) << textures.err;
    EXPECT_EQ(textures.out, "textures: 1\n  0 name=wall size=3x2\n");
}

} // namespace
