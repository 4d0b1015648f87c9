// The Quake 2 and Heretic II models in the test data folder seed their fuzz targets and the
// truncation sweep. They are the fixtures' own models, written by this test when
// QUORVANE_WRITE_KEYFRAME_SEEDS is set, so a change of the builders that would leave them stale
// fails here.
#include "KeyFrameFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace keyframe_fixtures;

// Two sequences, and for FM two mesh nodes.
ModelPlan Knight() {
    ModelPlan plan = TwoTriangleModel({"stand1", "stand2", "stand3", "run1", "run2"});
    plan.meshNodes = {{0, 1}, {2, 3}};
    return plan;
}

const struct {
    const char* file;
    std::string (*bytes)();
} SEEDS[] = {
    {"knight.md2", [] { return BuildMd2(Knight()); }},
    {"knight.fm", [] { return BuildFm(Knight()); }},
};

TEST(KeyFrameSeeds, TheCommittedModelsAreTheFixturesModels) {
    const bool write = std::getenv("QUORVANE_WRITE_KEYFRAME_SEEDS") != nullptr;
    for (const auto& seed : SEEDS) {
        const std::filesystem::path path =
            std::filesystem::path(QUORVANE_TEST_FIXTURES) / seed.file;
        const std::string bytes = seed.bytes();
        if (write) {
            WriteFile(path, bytes);
        }
        EXPECT_EQ(ReadWholeFile(path), bytes) << seed.file << " is stale: run this test with "
                                              << "QUORVANE_WRITE_KEYFRAME_SEEDS=1";
    }
}

} // namespace
