// The packages in the test data folder seed the package fuzz target and the truncation sweep.
// They are the fixtures' own packages, written by this test when QUORVANE_WRITE_PACKAGE_SEEDS is
// set, so a change of the builders that would leave them stale fails here.
#include "PackageFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace package_fixtures;

PackageSpec OldWall() {
    return WallTexturePackage(62);
}

PackageSpec NewWall() {
    return WallTexturePackage();
}

const struct {
    const char* file;
    PackageSpec (*spec)();
} SEEDS[] = {
    {"wall.utx", NewWall},
    {"wall62.u", OldWall},
    {"walls.utx", WallFloorBrokenPackage},
    {"tiles.utx", PropertyFormsPackage},
};

TEST(PackageSeeds, TheCommittedPackagesAreTheFixturesPackages) {
    const bool write = std::getenv("QUORVANE_WRITE_PACKAGE_SEEDS") != nullptr;
    for (const auto& seed : SEEDS) {
        const std::filesystem::path path =
            std::filesystem::path(QUORVANE_TEST_FIXTURES) / seed.file;
        const Bytes bytes = BuildPackage(seed.spec());
        const std::string text(bytes.begin(), bytes.end());
        if (write) {
            WriteFile(path, text);
        }
        EXPECT_EQ(ReadWholeFile(path), text) << seed.file << " is stale: run this test with "
                                             << "QUORVANE_WRITE_PACKAGE_SEEDS=1";
    }
}

} // namespace
