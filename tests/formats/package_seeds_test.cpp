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

PackagePlan OldWall() {
    return WallTexturePackage(62);
}

PackagePlan NewWall() {
    return WallTexturePackage();
}

Bytes Built(PackagePlan (*plan)()) {
    return BuildPackage(plan());
}

// Two SkelModels and a Texture one of their materials names.
Bytes Models() {
    PackagePlan textures = WallTexturePackage();
    textures.objects[0].name = "skinA";
    return BuildSkelPackage({{"hero", Hero()}, {"villain", Villain()}}, textures);
}

const struct {
    const char* file;
    Bytes (*bytes)();
} SEEDS[] = {
    {"wall.utx", [] { return Built(NewWall); }},
    {"wall62.u", [] { return Built(OldWall); }},
    {"walls.utx", [] { return Built(WallFloorBrokenPackage); }},
    {"tiles.utx", [] { return Built(PropertyFormsPackage); }},
    {"models.ums", Models},
};

TEST(PackageSeeds, TheCommittedPackagesAreTheFixturesPackages) {
    const bool write = std::getenv("QUORVANE_WRITE_PACKAGE_SEEDS") != nullptr;
    for (const auto& seed : SEEDS) {
        const std::filesystem::path path =
            std::filesystem::path(QUORVANE_TEST_FIXTURES) / seed.file;
        const Bytes bytes = seed.bytes();
        const std::string text(bytes.begin(), bytes.end());
        if (write) {
            WriteFile(path, text);
        }
        EXPECT_EQ(ReadWholeFile(path), text) << seed.file << " is stale: run this test with "
                                             << "QUORVANE_WRITE_PACKAGE_SEEDS=1";
    }
}

} // namespace
