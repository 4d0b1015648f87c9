/*
 * Checks the path from world points to pixels and back, and the picking built on it. Project gives
 * homogeneous values that callers divide by w, Unproject reverses that, and the renderer's
 * matrices must land points on the same pixels. Pick is then tested for order by distance, ties,
 * placed shapes and misses. Most tests share a fixed front view of 640 by 480 whose scale is 480
 * pixels per unit at depth 1.
 */
#include "KitTestUtil.h"

#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dViewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A scene seen from (0, 0, 100) looking back at the origin, as the front camera preset does.
struct FrontView {
    // Declared before the viewport that points to it, so it is destroyed after it.
    C3dScene scene;
    C3dViewport viewport{640, 480};
    FrontView() {
        scene.SetCameraPosition({0, 0, 100});
        scene.SetCameraDirection({0, 0, -1}, {0, 1, 0});
        viewport.SetScene(&scene);
    }
    // A square of side 2·half facing the camera at depth z (world), centred on (x, y).
    C3dShape& AddSquare(float x, float y, float z, float half) {
        auto* shape = new C3dShape;
        scene.AddChild(shape);
        // AddChild places the shape in the scene and Own hands over its lifetime, so the returned
        // reference is good as long as the view exists.
        scene.Own(shape);
        std::vector<C3dVertex> corners(4);
        const float offsets[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (int i = 0; i < 4; ++i) {
            corners[i].position = {x + half * offsets[i][0], y + half * offsets[i][1], z};
        }
        // Two triangles share the diagonal from corner 0 to corner 2, which runs through the
        // square's centre.
        shape->AddFaceGroup(corners, {0, 1, 2, 0, 2, 3});
        return *shape;
    }
};

TEST(C3dViewport, DefaultsShowAFiftyUnitModelWholeAtDistanceHundred) {
    FrontView view;
    EXPECT_EQ(view.viewport.GetFront(), 1.0);
    EXPECT_GE(view.viewport.GetBack(), 10000.0);
    for (float x : {-25.f, 25.f}) {
        for (float y : {-25.f, 25.f}) {
            for (float z : {-25.f, 25.f}) {
                // The tightest corners are those nearest the camera: at z = 25 the depth is 75, so
                // 25 units span 25 * 480 / 75 = 160 pixels, giving x from 160 to 480 and y from 80
                // to 400.
                C3dProjection p = view.viewport.Project({x, y, z});
                // Here w is the depth in front of the camera; it must be positive before dividing,
                // as a point behind would come out mirrored.
                ASSERT_GT(p.w, 0.0);
                EXPECT_GT(p.x / p.w, 0.0);
                EXPECT_LT(p.x / p.w, 640.0);
                EXPECT_GT(p.y / p.w, 0.0);
                EXPECT_LT(p.y / p.w, 480.0);
                EXPECT_GT(p.z / p.w, 0.0);
                EXPECT_LT(p.z / p.w, 1.0);
            }
        }
    }
}

TEST(C3dViewport, ProjectionPlacesPointsTheLeftHandedWay) {
    FrontView view;
    const struct {
        C3dVector world;
        double x, y, w;
    } cases[] = {
        {{0, 0, 0}, 320, 240, 100},
        // Looking along -z, world +x lies to the camera's left; k = 480 pixels per unit at z 1.
        {{10, 0, 0}, 320 - 48, 240, 100},
        {{0, 10, 0}, 320, 240 - 48, 100},
        {{0, 0, 50}, 320, 240, 50},
        {{5, 0, 50}, 320 - 48, 240, 50},
    };
    // Halving the depth doubles the scale: 10 units at depth 100 and 5 units at depth 50 both move
    // 48 pixels. Screen y grows downwards, so world +y lowers it.
    for (const auto& c : cases) {
        C3dProjection p = view.viewport.Project(c.world);
        EXPECT_NEAR(p.x / p.w, c.x, 1e-4);
        EXPECT_NEAR(p.y / p.w, c.y, 1e-4);
        EXPECT_NEAR(p.w, c.w, 1e-4);
    }
    // Depth runs 0 on the front plane to 1 on the back plane.
    C3dProjection front = view.viewport.Project({0, 0, 99});
    // The camera stands at z = 100 looking along -z, so a point at depth d has z = 100 - d.
    C3dProjection back = view.viewport.Project({0, 0, float(100 - view.viewport.GetBack())});
    EXPECT_NEAR(front.z / front.w, 0.0, 1e-9);
    EXPECT_NEAR(back.z / back.w, 1.0, 1e-6);
}

TEST(C3dViewport, UnprojectUndoesProjectFromAnyCamera) {
    const struct {
        C3dVector position, direction, up;
    } cameras[] = {
        {{0, 0, 100}, {0, 0, -1}, {0, 1, 0}},
        {{0, 100, 0}, {0, -1, 0}, {0, 0, -1}},
        {{30, -40, 70}, {-0.3f, 0.4f, -0.7f}, {0.2f, 1, 0}},
    };
    const C3dVector points[] = {{0, 0, 0}, {12.5f, -3, 7}, {-20, 25, -25}, {1, 2, 3}};
    // The second camera looks straight down, so its up must be some other axis than y. The third
    // has a direction that is not of unit length and an up that is not perpendicular to it.
    for (const auto& camera : cameras) {
        C3dScene scene;
        scene.SetCameraPosition(camera.position);
        ASSERT_TRUE(scene.SetCameraDirection(camera.direction, camera.up));
        C3dViewport viewport(800, 600);
        viewport.SetScene(&scene);
        for (const auto& point : points) {
            C3dProjection p = viewport.Project(point);
            ASSERT_GT(p.w, 0.0);
            // Takes pixels and the 0 to 1 depth after the divide. That depth is far from linear:
            // with the default planes a point 100 away is already at about 0.99, so small depth
            // errors grow in the result.
            C3dVector back = viewport.Unproject(p.x / p.w, p.y / p.w, p.z / p.w);
            EXPECT_TRUE(VectorNear(back, point, 2e-3f));
        }
    }
}

// The matrices handed to the renderer put every point where Project does.
TEST(C3dViewport, RendererMatricesAgreeWithProject) {
    FrontView view;
    // Turns the camera off the axis so that a wrong rotation in the view matrix cannot go
    // unnoticed.
    view.scene.GetCamera().AddRotation({0, 1, 0}, 20);
    C3dMatrix clip = view.viewport.GetProjectionMatrix() * view.viewport.GetViewMatrix();
    for (C3dVector point : {C3dVector{0, 0, 0}, C3dVector{10, -5, 20}, C3dVector{-30, 12, -40}}) {
        double in[4] = {point.x, point.y, point.z, 1};
        double out[4] = {};
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                // Multiplied out by hand to keep the fourth component, which the perspective
                // divide below needs.
                out[row] += clip.m[row][k] * in[k];
            }
        }
        C3dProjection p = view.viewport.Project(point);
        EXPECT_NEAR((out[0] / out[3] + 1) / 2 * 640, p.x / p.w, 1e-6);
        // Clip y points up and pixel y down, hence the flip: clip 1 maps to row 0 and clip -1 to
        // row 480. The x and depth checks map -1 to 1 onto 0 to 640 and 0 to 1 without it.
        EXPECT_NEAR((1 - out[1] / out[3]) / 2 * 480, p.y / p.w, 1e-6);
        EXPECT_NEAR((out[2] / out[3] + 1) / 2, p.z / p.w, 1e-6);
    }
}

TEST(C3dViewport, PickReturnsGroupsNearestFirst) {
    FrontView view;
    // The farther square is added first, so scene order alone would give the wrong result.
    C3dShape& far = view.AddSquare(0, 0, -10, 5);
    C3dShape& near = view.AddSquare(0, 0, 10, 5);
    C3dShape& aside = view.AddSquare(40, 0, 20, 5);
    C3dShape& behind = view.AddSquare(0, 0, 150, 5); // behind the camera
    auto picks = view.viewport.Pick(320, 240);
    // The centre ray meets the diagonal shared by both triangles of each square, yet each group
    // may appear only once.
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].shape, &near);
    EXPECT_EQ(picks[0].frame, &near);
    EXPECT_EQ(picks[1].shape, &far);
    EXPECT_TRUE(VectorNear(picks[0].point, {0, 0, 10}, 1e-3f));
    // From the camera at z = 100 to the square at z = 10 is 90, and to the one at z = -10 it is
    // 110.
    EXPECT_NEAR(picks[0].distance, 90.0, 1e-3);
    EXPECT_NEAR(picks[1].distance, 110.0, 1e-3);
    EXPECT_EQ(picks[0].group, 0);
    // The side square lies where its centre projects, and only there.
    C3dProjection p = view.viewport.Project({40, 0, 20});
    // At depth 80 the centre lies 40 * 480 / 80 = 240 pixels left of the middle, at pixel (80,
    // 240).
    picks = view.viewport.Pick(int(std::lround(p.x / p.w)), int(std::lround(p.y / p.w)));
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].shape, &aside);
    EXPECT_TRUE(view.viewport.Pick(5, 5).empty());
    EXPECT_FALSE(view.viewport.PickShape(behind, 320, 240).has_value());
}

TEST(C3dViewport, EqualDepthKeepsTheLowerFaceAndSceneOrder) {
    FrontView view;
    auto* shape = new C3dShape;
    view.scene.AddChild(shape);
    view.scene.Own(shape);
    std::vector<C3dVertex> corners(4);
    corners[0].position = {-5, -5, 0};
    corners[1].position = {-5, 5, 0};
    corners[2].position = {5, 5, 0};
    corners[3].position = {5, -5, 0};
    // Face 0 lies off the ray; faces 1 and 2 are the same triangle at the same depth.
    shape->AddFaceGroup(corners, {0, 1, 3, 1, 2, 3, 1, 2, 3});
    // Up and left of the centre on screen is world (+x, +y): off face 0.
    auto hit = view.viewport.PickShape(*shape, 310, 230);
    ASSERT_TRUE(hit.has_value());
    // Ten pixels at depth 100 are 10 * 100 / 480, about 2.08 units, so the ray meets z = 0 near
    // (2.08, 2.08). Face 0 covers only x + y <= 0; faces 1 and 2 tie and the lower index wins.
    EXPECT_EQ(hit->face, 1);

    // Polygon faces report the face, not the triangle.
    shape->AddPolygonGroup(corners, {3, 4}, {0, 1, 3, 0, 1, 2, 3});
    auto picks = view.viewport.Pick(310, 230);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].group, 0); // same depth: scene and group order
    EXPECT_EQ(picks[1].group, 1);
    // The quad is face 1 but its triangles are numbers 1 and 2 of the group; whichever is hit, the
    // answer must be 1.
    EXPECT_EQ(picks[1].face, 1);
}

TEST(C3dViewport, PicksFollowTheShapesPlacement) {
    FrontView view;
    auto* parent = new C3dFrame;
    auto* cube = new C3dShape;
    view.scene.AddChild(parent);
    parent->AddChild(cube);
    view.scene.Own(parent);
    view.scene.Own(cube);
    ASSERT_EQ(cube->CreateCuboid(10, 10, 10), 0);
    // Only the parent is moved and turned, so the cube is found only if picking uses the whole
    // chain of frames.
    parent->SetPosition({20, 0, 0});
    parent->AddRotation({0, 1, 0}, 45);
    // Turned by 45 degrees the cube reaches about 7.07 either side of x = 20, well clear of the
    // centre ray at x = 0.
    EXPECT_TRUE(view.viewport.Pick(320, 240).empty());
    C3dProjection p = view.viewport.Project({20, 0, 0});
    auto picks = view.viewport.Pick(int(std::lround(p.x / p.w)), int(std::lround(p.y / p.w)));
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].shape, cube);
    // The hit lies on the cube's surface, in its own coordinates.
    C3dVector local = cube->WorldToLocal(picks[0].point);
    // On the surface of a cube of side 10 the largest coordinate is 5 in size, whichever side was
    // hit.
    EXPECT_NEAR(std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)}), 5.0f,
                1e-3f);
    auto corners = cube->GetFaceCornerPositions(picks[0].group, picks[0].face);
    // CreateCuboid makes triangles, so a picked face has three corners and not four.
    ASSERT_EQ(corners.size(), 3u);
}

TEST(C3dViewport, RefusesBadClippingAndField) {
    C3dViewport viewport(0, -5);
    // Sizes below 1 are raised to 1.
    EXPECT_EQ(viewport.GetWidth(), 1);
    EXPECT_FALSE(viewport.SetClipping(0, 100));
    EXPECT_FALSE(viewport.SetClipping(10, 10));
    EXPECT_FALSE(viewport.SetField(0));
    // The front plane must be above 0 and the back plane beyond it; refused values leave the
    // default in place.
    EXPECT_EQ(viewport.GetFront(), 1.0);
    EXPECT_TRUE(viewport.SetClipping(2, 50000));
    EXPECT_TRUE(viewport.Pick(0, 0).empty()); // no scene: nothing to see
}

} // namespace
