// The pose file in the test data folder seeds the SPZ fuzz target and the truncation sweep. It is
// the fixtures' own file, written by this test when QUORVANE_WRITE_SPZ_SEEDS is set, so a change
// of the builder that would leave it stale fails here.
#include "SpzFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(SpzSeeds, TheCommittedPosesAreTheFixturesPoses) {
    const std::filesystem::path path = std::filesystem::path(QUORVANE_TEST_FIXTURES) / "poses.spz";
    const std::string bytes = spz_fixtures::BuildSpz(spz_fixtures::ThreePoses());
    if (std::getenv("QUORVANE_WRITE_SPZ_SEEDS") != nullptr) {
        WriteFile(path, bytes);
    }
    // Compared as a whole: the bytes themselves would bury the message.
    EXPECT_TRUE(ReadWholeFile(path) == bytes)
        << "poses.spz is stale: run this test with QUORVANE_WRITE_SPZ_SEEDS=1";
}

} // namespace
