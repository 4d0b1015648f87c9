// The 3D Studio files in the test data folder seed the 3DS fuzz target and the truncation sweep.
// They are built by the fixtures, and written by this test when QUORVANE_WRITE_3DS_SEEDS is set,
// so a change of the builders that would leave them stale fails here.
#include "C3dsFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace c3ds_fixtures;

// Two objects, one mapped, with material groups that leave a face to the default group.
Bytes Pair() {
    ObjectPlan box = Quad("box", 0, true);
    box.groups = {{"Wood", {0}}, {"Metal", {1}}};
    ObjectPlan ball = Tetrahedron("ball");
    ball.groups = {{"Wood", {0, 3}}};
    return File({box, ball});
}

// Three frames of a walk after an object of another size.
Bytes Walk() {
    return File({Tetrahedron("jump1"), Quad("walk1", 0, true), Quad("walk2", 0.5f, true),
                 Quad("walk3", 1, true)});
}

const struct {
    const char* file;
    Bytes (*bytes)();
} SEEDS[] = {
    {"pair.3ds", Pair},
    {"walk.3ds", Walk},
};

TEST(C3dsSeeds, TheCommittedFilesAreTheFixturesFiles) {
    const bool write = std::getenv("QUORVANE_WRITE_3DS_SEEDS") != nullptr;
    for (const auto& seed : SEEDS) {
        const std::filesystem::path path =
            std::filesystem::path(QUORVANE_TEST_FIXTURES) / seed.file;
        const Bytes bytes = seed.bytes();
        if (write) {
            WriteFile(path, bytes);
        }
        EXPECT_EQ(ReadWholeFile(path), bytes)
            << seed.file << " is stale: run this test with QUORVANE_WRITE_3DS_SEEDS=1";
    }
}

} // namespace
