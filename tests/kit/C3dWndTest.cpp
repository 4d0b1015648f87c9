/*
 * Drives an offscreen window through its public calls. The window renders and counts a frame only
 * while it has a scene, and it turns a click at a pixel into a callback with the frame found
 * there, or with null. The click test keeps one window and one list of clicks throughout, so an
 * index into that list depends on the order of the calls before it.
 */
#include "KitTestUtil.h"

#include "kit/C3dOffscreenWnd.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Click {
    C3dFrame* frame;
    int x, y;
};

TEST(C3dOffscreenWnd, RendersOnlyWithASceneAndAdvancesIt) {
    C3dOffscreenWnd wnd(320, 200);
    EXPECT_EQ(wnd.GetViewport().GetWidth(), 320);
    EXPECT_FALSE(wnd.Render(1.0));
    EXPECT_EQ(wnd.GetCameraFrame(), nullptr);
    EXPECT_EQ(wnd.GetFrameCount(), 0);

    C3dScene scene;
    C3dFrame spinner;
    scene.AddChild(&spinner);
    // 30 degrees per unit of time, so Render(3.0) turns it by 3 × 30 = 90 degrees.
    spinner.SetSpin({0, 0, 1}, 30);
    wnd.SetScene(&scene);
    EXPECT_EQ(wnd.GetCameraFrame(), &scene.GetCamera());
    EXPECT_EQ(wnd.GetViewport().GetScene(), &scene);
    EXPECT_TRUE(wnd.Render(3.0));
    EXPECT_EQ(wnd.GetFrameCount(), 1);
    C3dVector direction, up;
    spinner.GetOrientation(direction, up);
    EXPECT_TRUE(VectorNear(up, {1, 0, 0})); // Kz(90) takes y to x

    wnd.SetScene(nullptr);
    EXPECT_FALSE(wnd.Render(0.0));
    EXPECT_EQ(wnd.GetViewport().GetScene(), nullptr);
}

TEST(C3dOffscreenWnd, ClickReportsTheNearestFrameOrNone) {
    C3dOffscreenWnd wnd;
    C3dScene scene;
    scene.SetCameraPosition({0, 0, 100});
    scene.SetCameraDirection({0, 0, -1}, {0, 1, 0});
    C3dShape back, front;
    back.CreateCuboid(20, 20, 20);
    front.CreateCuboid(4, 4, 4);
    front.SetPosition({0, 0, 30});
    scene.AddChild(&back);
    scene.AddChild(&front);
    wnd.SetScene(&scene);

    std::vector<Click> clicks;
    wnd.Click(320, 240); // no callback yet: nothing happens
    wnd.SetPickCallback([&clicks](C3dFrame* frame, int x, int y) {
        clicks.push_back({frame, x, y});
    });
    wnd.Click(320, 240);
    wnd.Click(0, 0);
    // Two entries for three clicks: the one made before the callback was set is not delivered
    // later.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].frame, &front);
    EXPECT_EQ(clicks[0].x, 320);
    EXPECT_EQ(clicks[1].frame, nullptr);
    EXPECT_EQ(clicks[1].y, 0);

    // A front-layer shape is drawn over the others, so a click finds it first though it is
    // farther; where the mouse is over no front-layer shape the nearest shape wins as before.
    C3dShape aside;
    aside.CreateCuboid(4, 4, 4);
    aside.SetPosition({16, 0, 30});
    scene.AddChild(&aside);
    wnd.SetFrontLayer([&back](const C3dShape& shape) { return &shape == &back; });
    EXPECT_TRUE(wnd.IsInFrontLayer(back));
    EXPECT_FALSE(wnd.IsInFrontLayer(front));
    // The middle of aside's near face, at z = 30 + 4 / 2. Dividing by w gives the pixel, which
    // lies beside back, whose half width is 10.
    C3dProjection p = wnd.GetViewport().Project({16, 0, 32});
    const int asideX = int(p.x / p.w), asideY = int(p.y / p.w);
    wnd.Click(320, 240);
    wnd.Click(asideX, asideY);
    // An empty function clears the layer, so the same pixel gives front again.
    wnd.SetFrontLayer({});
    wnd.Click(320, 240);
    ASSERT_EQ(clicks.size(), 5u);
    EXPECT_EQ(clicks[2].frame, &back);
    EXPECT_EQ(clicks[3].frame, &aside);
    EXPECT_EQ(clicks[4].frame, &front);
}

} // namespace
