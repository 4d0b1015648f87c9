/*
 * Checks the fixed camera placements by applying a preset to a fresh scene and reading the camera
 * back. A table gives the expected position, view direction and up vector at distance 80. The
 * camera is then used through a 200 by 100 viewport, so that its orientation is also tested by
 * where the origin is projected. A second case applies two presets to one scene to show that the
 * later one replaces the earlier.
 */
#include "view/CCameraPresets.h"
#include "kit/C3dScene.h"
#include "kit/C3dViewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool Near(const C3dVector& a, const C3dVector& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f &&
           std::fabs(a.z - b.z) < 1e-4f;
}

TEST(CCameraPresets, EachPresetPlacesTheCameraLookingAtTheOrigin) {
    // Numbers 6 and -1, just outside 0 to 5, must give the same camera as preset 0.
    const struct {
        int preset;
        C3dVector position, direction, up;
    } cases[] = {
        {0, {0, 0, 80}, {0, 0, -1}, {0, 1, 0}},  {1, {0, 0, -80}, {0, 0, 1}, {0, 1, 0}},
        {2, {80, 0, 0}, {-1, 0, 0}, {0, 1, 0}},  {3, {-80, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {4, {0, 80, 0}, {0, -1, 0}, {0, 0, -1}}, {5, {0, -80, 0}, {0, 1, 0}, {0, 0, 1}},
        {6, {0, 0, 80}, {0, 0, -1}, {0, 1, 0}},  {-1, {0, 0, 80}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        C3dScene scene;
        CCameraPresets::Apply(scene, c.preset, 80.0);
        C3dVector direction, up;
        scene.GetCamera().GetOrientation(direction, up);
        EXPECT_TRUE(Near(scene.GetCamera().GetPosition(), c.position)) << c.preset;
        EXPECT_TRUE(Near(direction, c.direction)) << c.preset;
        EXPECT_TRUE(Near(up, c.up)) << c.preset;
        // Looking at the origin: it projects to the middle of the view.
        C3dViewport viewport(200, 100);
        viewport.SetScene(&scene);
        C3dProjection p = viewport.Project({0, 0, 0});
        EXPECT_NEAR(p.x / p.w, 100.0, 1e-6) << c.preset;
        EXPECT_NEAR(p.y / p.w, 50.0, 1e-6) << c.preset;
        // Before the division w is the depth along the view direction, so for the origin it equals
        // the camera's distance.
        EXPECT_NEAR(p.w, 80.0, 1e-4) << c.preset;
    }
}

TEST(CCameraPresets, ReapplyingMovesTheCameraBack) {
    C3dScene scene;
    CCameraPresets::Apply(scene, 4, 100.0);
    CCameraPresets::Apply(scene, 0, 125.0);
    EXPECT_TRUE(Near(scene.GetCamera().GetPosition(), {0, 0, 125}));
    C3dVector direction, up;
    scene.GetCamera().GetOrientation(direction, up);
    EXPECT_TRUE(Near(up, {0, 1, 0}));
}

} // namespace
