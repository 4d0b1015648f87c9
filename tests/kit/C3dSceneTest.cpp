/*
 * Pins down lifetime and camera rules of the scene. Objects passed to Own belong to the scene and
 * go when it does, while a plain child outlives it, detached but otherwise unchanged. The camera
 * is set through the scene and read back through GetCamera, and a light takes its direction from
 * its orientation as a frame.
 */
#include "KitTestUtil.h"

#include "kit/C3dDirLight.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dTexture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(C3dScene, OwnedObjectsDieWithTheSceneAndOthersAreLetGo) {
    auto scene = std::make_unique<C3dScene>();
    auto* model = new C3dShape;
    auto* overlay = new C3dShape;
    auto* background = new C3dTexture;
    // Lives on the stack and is never passed to Own, so the scene must detach it and not delete
    // it.
    C3dShape kept;
    scene->AddChild(model);
    model->AddChild(overlay);
    scene->AddChild(&kept);
    kept.SetPosition({1, 2, 3});
    ASSERT_TRUE(scene->Own(model));
    ASSERT_TRUE(scene->Own(overlay));
    ASSERT_TRUE(scene->Own(background));
    scene->SetBackground(background);
    EXPECT_EQ(scene->GetBackground(), background);

    // An overlay removed by its owner before the reset is not deleted again.
    delete overlay;
    EXPECT_TRUE(model->GetChildren().empty());
    // Three objects were owned; deleting the overlay leaves the model and the background.
    EXPECT_EQ(scene->GetOwned().Count(), 2u);

    scene.reset();
    EXPECT_EQ(kept.GetParent(), nullptr);
    EXPECT_TRUE(VectorNear(kept.GetPosition(), {1, 2, 3}));
}

TEST(C3dScene, CameraAmbientAndBackground) {
    C3dScene scene;
    EXPECT_TRUE(scene.GetChildren().empty()); // the camera is not a child
    scene.SetCameraPosition({0, 0, 100});
    ASSERT_TRUE(scene.SetCameraDirection({0, 0, -1}, {0, 1, 0}));
    // Up is parallel to the direction here, which fixes no orientation; the call fails and the
    // earlier one stays.
    EXPECT_FALSE(scene.SetCameraDirection({0, 1, 0}, {0, 2, 0}));
    C3dVector direction, up;
    scene.GetCamera().GetOrientation(direction, up);
    EXPECT_TRUE(VectorNear(direction, {0, 0, -1}));
    EXPECT_TRUE(VectorNear(up, {0, 1, 0}));
    EXPECT_TRUE(VectorNear(scene.GetCamera().GetPosition(&scene), {0, 0, 100}));
    // Looking back along -z the camera's right is world -x: one to the right and 100 ahead is
    // (-1, 0, 0).
    EXPECT_TRUE(VectorNear(scene.GetCamera().LocalToWorld({1, 0, 100}), {-1, 0, 0}));

    scene.SetAmbientLight({0.8f, 0.8f, 0.8f});
    EXPECT_EQ(scene.GetAmbientLight(), (C3dColor{0.8f, 0.8f, 0.8f}));
    C3dTexture texture;
    scene.SetBackground(&texture);
    scene.ClearBackground();
    EXPECT_EQ(scene.GetBackground(), nullptr);
}

TEST(C3dDirLight, ShinesAlongItsDirection) {
    C3dScene scene;
    auto* light = new C3dDirLight({0.8f, 0.8f, 0.8f});
    scene.AddChild(light);
    scene.Own(light);
    light->SetPosition({2, -2, 5});
    // Up need not be perpendicular to the direction, only not parallel to it.
    ASSERT_TRUE(light->SetOrientation({-1, 1, -1}, {0, 1, 0}));
    EXPECT_TRUE(VectorNear(light->GetWorldDirection(), C3dVector{-1, 1, -1}.Normalized()));
    EXPECT_EQ(light->GetColor(), (C3dColor{0.8f, 0.8f, 0.8f}));
}

} // namespace
