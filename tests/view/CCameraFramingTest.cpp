// The camera framing without a display: the zoom rule, how much of the view a framed model
// takes through the viewport's own projection, orbits, pans and the clipping planes.
#include "view/CCameraFraming.h"

#include "KitTestUtil.h"
#include "kit/C3dScene.h"
#include "kit/C3dViewport.h"
#include "view/CCameraPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(CCameraFraming, ZoomKeepsTheMenusRuleAndComesHomeToOneHundred) {
    EXPECT_DOUBLE_EQ(CCameraFraming::Zoom(100, 0.8), 80.0);
    EXPECT_DOUBLE_EQ(CCameraFraming::Zoom(100, 1.25), 125.0);
    // Within 1 of the normal distance snaps to it exactly; 1 or more away does not.
    EXPECT_EQ(CCameraFraming::Zoom(100.9, 1.0), 100.0);
    EXPECT_EQ(CCameraFraming::Zoom(99.1, 1.0), 100.0);
    EXPECT_DOUBLE_EQ(CCameraFraming::Zoom(101.0, 1.0), 101.0);

    struct Case {
        double in, out;
        int steps;
    };
    for (Case c : {Case{0.8, 1.25, 5}, Case{0.9, 1 / 0.9, 3}, Case{0.9, 1 / 0.9, 40}}) {
        double distance = 100.0;
        for (int i = 0; i < c.steps; ++i) {
            distance = CCameraFraming::Zoom(distance, c.in);
            EXPECT_LT(distance, 100.0);
        }
        for (int i = 0; i < c.steps; ++i) {
            distance = CCameraFraming::Zoom(distance, c.out);
        }
        EXPECT_EQ(distance, 100.0) << c.in << " x" << c.steps;
    }
}

struct BoxCase {
    const char* name;
    C3dVector min, max;
};

struct Extent {
    double height, width; // fractions of the viewport's height
};

// How far apart the projected corners of the box lie, up and across, as fractions of the
// viewport's height (its smaller side), with every corner checked to lie in front of the camera
// and between the clipping planes.
Extent ProjectedExtent(const C3dViewport& viewport, const BoxCase& box) {
    double top = 1e30, bottom = -1e30, left = 1e30, right = -1e30;
    for (int corner = 0; corner < 8; ++corner) {
        C3dVector point{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                        corner & 4 ? box.max.z : box.min.z};
        C3dProjection p = viewport.Project(point);
        EXPECT_GT(p.w, 0.0) << box.name;
        EXPECT_GT(p.z / p.w, 0.0) << box.name << " corner " << corner << " before the front plane";
        EXPECT_LT(p.z / p.w, 1.0) << box.name << " corner " << corner << " beyond the back plane";
        top = std::min(top, p.y / p.w);
        bottom = std::max(bottom, p.y / p.w);
        left = std::min(left, p.x / p.w);
        right = std::max(right, p.x / p.w);
    }
    return {(bottom - top) / viewport.GetHeight(), (right - left) / viewport.GetHeight()};
}

class FramedBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(FramedBoxTest, FillsMostOfTheViewFromEveryPreset) {
    const BoxCase& box = GetParam();
    C3dScene scene;
    C3dViewport viewport(640, 480);
    viewport.SetScene(&scene);
    CCameraFraming framing;
    framing.Frame(box.min, box.max, viewport);
    const C3dVector centre = (box.min + box.max) * 0.5f;
    const double radius = (box.max - box.min).Length() / 2.0;
    EXPECT_TRUE(VectorNear(framing.Centre(), centre));
    for (int preset = 0; preset < CCameraPresets::PRESET_COUNT; ++preset) {
        framing.SetPreset(preset);
        framing.Apply(scene, CCameraFraming::NORMAL_DISTANCE);
        framing.FitClipping(viewport);
        const double distance = (scene.GetCamera().GetPosition() - centre).Length();
        EXPECT_NEAR(distance / framing.Scale(), 100.0, 1e-3) << box.name;

        // The bounding sphere's outline spans 70 % of the smaller side, the height here.
        const double outline = viewport.Scale() * std::tan(std::asin(radius / distance));
        EXPECT_NEAR(2.0 * outline / viewport.GetHeight(), CCameraFraming::FILL, 1e-4)
            << box.name << " preset " << preset;

        const C3dProjection middle = viewport.Project(centre);
        EXPECT_NEAR(middle.x / middle.w, 320.0, 1e-2) << box.name << " preset " << preset;
        EXPECT_NEAR(middle.y / middle.w, 240.0, 1e-2) << box.name << " preset " << preset;
        // From the front the model fills 40 to 95 % of the height; seen from elsewhere a tall
        // model may show its narrow side, so then the larger of its two extents counts.
        const Extent extent = ProjectedExtent(viewport, box);
        const double fraction = preset == 0 ? extent.height : std::max(extent.height, extent.width);
        EXPECT_GT(fraction, 0.4) << box.name << " preset " << preset;
        EXPECT_LT(fraction, 0.95) << box.name << " preset " << preset;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FramedBoxTest,
    testing::Values(
        BoxCase{"unit cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        BoxCase{"tall 1000-unit model off the origin", {4700, -100, -425}, {5300, 900, -175}},
        BoxCase{"2-centimetre part", {0.01f, 0.02f, 0}, {0.03f, 0.04f, 0.02f}},
        BoxCase{"100000-unit cube", {-5e4f, -5e4f, -5e4f}, {5e4f, 5e4f, 5e4f}}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::to_string(info.index); });

TEST(CCameraFraming, AnEmptyBoxLooksAtTheOriginAtScaleOne) {
    C3dViewport viewport(640, 480);
    CCameraFraming framing;
    framing.Frame({1, 1, 1}, {3, 3, 3}, viewport);
    ASSERT_NE(framing.Scale(), 1.0);
    // CMesh's box of no vertices: a minimum above the maximum.
    framing.Frame({1e6f, 1e6f, 1e6f}, {-1e6f, -1e6f, -1e6f}, viewport);
    EXPECT_EQ(framing.Scale(), 1.0);
    EXPECT_EQ(framing.Centre(), (C3dVector{}));
    EXPECT_TRUE(VectorNear(framing.CameraPosition(100), {0, 0, 100}));
    // A single point has no size to fit.
    EXPECT_EQ(CCameraFraming::FitScale(0.0, viewport), 1.0);
    EXPECT_EQ(CCameraFraming::FitScale(std::nan(""), viewport), 1.0);
}

TEST(CCameraFraming, ClippingPlanesFollowTheScaleAndKeepThePicture) {
    struct Case {
        double scale;
        double front, back, field;
    };
    C3dScene scene;
    for (Case c : {Case{1.0, 1.0, 20000.0, 0.5}, Case{0.01, 0.01, 20000.0, 0.005},
                   Case{250.0, 1.0, 5e6, 0.5}}) {
        C3dViewport viewport(400, 300);
        const double pixelsPerUnit = viewport.Scale();
        CCameraFraming framing;
        // A sphere of this radius fits at scale c.scale.
        const double radius = c.scale * CCameraFraming::NORMAL_DISTANCE *
                              std::sin(std::atan(CCameraFraming::FILL * 0.5));
        framing.Frame({float(-radius), 0, 0}, {float(radius), 0, 0}, viewport);
        ASSERT_NEAR(framing.Scale(), c.scale, c.scale * 1e-5);
        framing.FitClipping(viewport);
        EXPECT_NEAR(viewport.GetFront(), c.front, c.front * 1e-5) << c.scale;
        EXPECT_NEAR(viewport.GetBack(), c.back, c.back * 1e-5) << c.scale;
        EXPECT_NEAR(viewport.GetField(), c.field, c.field * 1e-5) << c.scale;
        EXPECT_NEAR(viewport.Scale(), pixelsPerUnit, 1e-9) << c.scale;
    }
}

TEST(CCameraFraming, OrbitTurnsAboutTheCentreAndAPresetEndsIt) {
    C3dScene scene;
    C3dViewport viewport(640, 480);
    viewport.SetScene(&scene);
    CCameraFraming framing;
    const C3dVector centre{10, 20, 30};
    framing.Frame(centre - C3dVector{2, 2, 2}, centre + C3dVector{2, 2, 2}, viewport);
    framing.SetPreset(4); // over: looking straight down
    const C3dVector start = framing.CameraPosition(100);
    const double distance = (start - centre).Length();
    for (auto [yaw, pitch] : {std::pair{30.0, 0.0}, {0.0, 100.0}, {-45.0, -20.0}, {720.0, 33.0}}) {
        framing.Orbit(yaw, pitch);
        framing.Apply(scene, 100);
        EXPECT_NEAR((framing.CameraPosition(100) - centre).Length(), distance, 1e-3);
        EXPECT_NEAR(framing.Direction().Length(), 1.0, 1e-5);
        EXPECT_NEAR(framing.Up().Length(), 1.0, 1e-5);
        EXPECT_NEAR(framing.Direction().Dot(framing.Up()), 0.0, 1e-5);
        C3dProjection middle = viewport.Project(centre);
        EXPECT_NEAR(middle.x / middle.w, 320.0, 1e-2);
        EXPECT_NEAR(middle.y / middle.w, 240.0, 1e-2);
    }
    EXPECT_FALSE(VectorNear(framing.CameraPosition(100), start, 1e-2f));

    // A turn about the world's y axis and back again, then a preset, each lands where it began.
    framing.SetPreset(0);
    const C3dVector front = framing.CameraPosition(100);
    framing.Orbit(90, 0);
    // A quarter turn about y takes the front camera round to a side preset's axis.
    C3dVector side = framing.CameraPosition(100) - centre;
    EXPECT_NEAR(std::fabs(side.x), distance, 1e-3);
    EXPECT_NEAR(side.z, 0.0, 1e-3);
    framing.Orbit(-90, 0);
    EXPECT_TRUE(VectorNear(framing.CameraPosition(100), front, 1e-3f));
    framing.Orbit(10, 50);
    framing.SetPreset(0);
    EXPECT_TRUE(VectorNear(framing.CameraPosition(100), front, 1e-4f));
    EXPECT_TRUE(VectorNear(framing.Up(), {0, 1, 0}));
}

TEST(CCameraFraming, PanMovesTheCentreAlongTheCameraAxes) {
    C3dViewport viewport(640, 480);
    CCameraFraming framing;
    framing.SetPreset(2); // right: looking along -x, so the camera's x axis is world +z
    EXPECT_TRUE(VectorNear(framing.Right(), {0, 0, 1}));
    framing.Pan(3, -2);
    EXPECT_TRUE(VectorNear(framing.Centre(), {0, -2, 3}));
    EXPECT_TRUE(VectorNear(framing.CameraPosition(50), {50, -2, 3}));
    // Framing again looks at the box's centre whatever was panned.
    framing.Frame({-1, -1, -1}, {1, 1, 1}, viewport);
    EXPECT_EQ(framing.Centre(), (C3dVector{}));
}

} // namespace
