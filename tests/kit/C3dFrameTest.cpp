#include "KitTestUtil.h"

#include "kit/C3dFrame.h"
#include "kit/C3dObjectList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(C3dFrame, ChildrenAndInsideTest) {
    C3dFrame root, arm, hand, other;
    ASSERT_TRUE(root.AddChild(&arm));
    ASSERT_TRUE(arm.AddChild(&hand));
    const struct {
        const C3dFrame* frame;
        const C3dFrame* container;
        bool inside;
    } cases[] = {
        {&hand, &hand, true},  {&hand, &arm, true},   {&hand, &root, true},
        {&root, &hand, false}, {&arm, &other, false}, {&hand, nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.frame->IsInside(c.container), c.inside);
    }
    // No cycles: a frame cannot take itself or one of its ancestors as a child.
    EXPECT_FALSE(hand.AddChild(&root));
    EXPECT_FALSE(hand.AddChild(&hand));
    EXPECT_FALSE(root.AddChild(nullptr));
    // Moving a child to a new parent takes it out of the old one.
    ASSERT_TRUE(other.AddChild(&hand));
    EXPECT_TRUE(arm.GetChildren().empty());
    EXPECT_EQ(hand.GetParent(), &other);
    EXPECT_FALSE(arm.RemoveChild(&hand));
    EXPECT_TRUE(other.RemoveChild(&hand));
    EXPECT_EQ(hand.GetParent(), nullptr);
}

TEST(C3dFrame, ReparentingKeepsTheWorldPlacement) {
    C3dFrame parent, child;
    parent.SetPosition({10, 0, 0});
    parent.AddRotation({0, 1, 0}, 90);
    child.SetPosition({1, 2, 3});
    ASSERT_TRUE(parent.AddChild(&child));
    EXPECT_TRUE(VectorNear(child.GetPosition(&parent), child.GetPosition()));
    EXPECT_TRUE(VectorNear(child.LocalToWorld({}), {1, 2, 3}));
    // Now it follows the parent.
    parent.AddTranslation({0, 5, 0}, C3dCombine::After);
    EXPECT_TRUE(VectorNear(child.LocalToWorld({}), {1, 7, 3}));
    ASSERT_TRUE(parent.RemoveChild(&child));
    EXPECT_TRUE(VectorNear(child.GetPosition(), {1, 7, 3}));
}

TEST(C3dFrame, PositionRelativeToParentOrReference) {
    C3dFrame scene, parent, child, reference;
    scene.AddChild(&parent);
    scene.AddChild(&reference);
    parent.SetPosition({10, 0, 0});
    parent.AddRotation({0, 0, 1}, 90); // the kit's sense: own x now points along world -y
    parent.AddChild(&child);
    reference.SetPosition({0, 0, -5});

    child.SetPosition({1, 0, 0});
    EXPECT_TRUE(VectorNear(child.GetPosition(), {1, 0, 0}));
    EXPECT_TRUE(VectorNear(child.LocalToWorld({}), {10, -1, 0}));
    EXPECT_TRUE(VectorNear(child.GetPosition(&scene), {10, -1, 0}));
    EXPECT_TRUE(VectorNear(child.GetPosition(&reference), {10, -1, 5}));

    child.SetPosition({0, 0, 0}, &reference);
    EXPECT_TRUE(VectorNear(child.LocalToWorld({}), {0, 0, -5}));
    EXPECT_TRUE(VectorNear(child.GetPosition(), parent.WorldToLocal({0, 0, -5})));
    EXPECT_TRUE(VectorNear(child.WorldToLocal(child.LocalToWorld({3, 4, 5})), {3, 4, 5}));
}

TEST(C3dFrame, OrientationIsDirectionAndUp) {
    C3dFrame parent, frame;
    parent.AddChild(&frame);
    parent.AddRotation({0, 1, 0}, 90); // Ky(90): the parent's z now points along world -x
    frame.SetPosition({1, 2, 3});

    ASSERT_TRUE(frame.SetOrientation({0, 0, 5}, {0, 3, 1}));
    C3dVector direction, up;
    frame.GetOrientation(direction, up);
    EXPECT_TRUE(VectorNear(direction, {0, 0, 1}));
    EXPECT_TRUE(VectorNear(up, {0, 1, 0})); // made square to the direction
    EXPECT_TRUE(VectorNear(frame.GetPosition(), {1, 2, 3}));
    frame.GetOrientation(direction, up, &frame);
    EXPECT_TRUE(VectorNear(direction, {0, 0, 1}));

    // Relative to the world: the parent turned, so its own z is world -x.
    C3dFrame world;
    frame.GetOrientation(direction, up, &world);
    EXPECT_TRUE(VectorNear(direction, {-1, 0, 0}));
    ASSERT_TRUE(frame.SetOrientation({0, -1, 0}, {0, 0, 1}, &world));
    frame.GetOrientation(direction, up, &world);
    EXPECT_TRUE(VectorNear(direction, {0, -1, 0}));
    EXPECT_TRUE(VectorNear(up, {0, 0, 1}));
    // The frame's own x axis is up × direction, the left-handed way: (0,0,1)×(0,-1,0) = (1,0,0).
    EXPECT_TRUE(VectorNear(frame.LocalToWorld({1, 0, 0}) - frame.LocalToWorld({}), {1, 0, 0}));

    EXPECT_FALSE(frame.SetOrientation({0, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(frame.SetOrientation({0, 2, 0}, {0, 1, 0}));
    frame.GetOrientation(direction, up, &world);
    EXPECT_TRUE(VectorNear(direction, {0, -1, 0})); // unchanged by the refusals
}

TEST(C3dFrame, AddRotationCombinesBeforeOrAfter) {
    const struct {
        C3dCombine combine;
        C3dVector position;  // where the frame's origin ends
        C3dVector direction; // where its z axis ends
    } cases[] = {
        // In its own coordinates the frame turns in place.
        {C3dCombine::Before, {5, 0, 0}, {-1, 0, 0}},
        // In the parent's coordinates its position turns about the parent's origin too.
        {C3dCombine::After, {0, 0, 5}, {-1, 0, 0}},
        {C3dCombine::Replace, {0, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        C3dFrame frame;
        frame.SetPosition({5, 0, 0});
        frame.AddRotation({0, 1, 0}, 90, c.combine);
        C3dVector direction, up;
        frame.GetOrientation(direction, up);
        EXPECT_TRUE(VectorNear(frame.GetPosition(), c.position)) << int(c.combine);
        EXPECT_TRUE(VectorNear(direction, c.direction)) << int(c.combine);
    }
}

TEST(C3dFrame, DeletingAFrameFreesItsChildrenInPlace) {
    C3dFrame root, child;
    auto middle = std::make_unique<C3dFrame>();
    root.AddChild(middle.get());
    middle->SetPosition({0, 3, 0});
    middle->AddChild(&child);
    child.SetPosition({1, 0, 0});
    middle.reset();
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(VectorNear(child.GetPosition(), {1, 3, 0}));
}

TEST(C3dFrame, SpinTurnsInPlaceEachTick) {
    C3dFrame scene, frame;
    scene.AddChild(&frame);
    frame.SetPosition({2, 0, 0});
    frame.SetSpin({0, 1, 0}, 45, &scene);
    scene.Tick(2.0);
    C3dVector direction, up;
    frame.GetOrientation(direction, up);
    EXPECT_TRUE(VectorNear(direction, {-1, 0, 0})); // 90 degrees: Ky(90) takes z to -x
    EXPECT_TRUE(VectorNear(frame.GetPosition(), {2, 0, 0}));
    frame.SetSpin({0, 1, 0}, 0);
    scene.Tick(1.0);
    frame.GetOrientation(direction, up);
    EXPECT_TRUE(VectorNear(direction, {-1, 0, 0}));
}

TEST(C3dObjectList, DeletesOwnedObjectsOnceWhateverTheOrder) {
    auto list = std::make_unique<C3dObjectList>();
    auto* parent = new C3dFrame;
    auto* child = new C3dFrame;
    auto* early = new C3dFrame;
    parent->AddChild(child);
    EXPECT_TRUE(list->Add(child));
    EXPECT_TRUE(list->Add(parent));
    EXPECT_TRUE(list->Add(early));
    EXPECT_TRUE(list->Add(early)); // already owned here: nothing changes
    EXPECT_EQ(list->Count(), 3u);
    C3dObjectList other;
    EXPECT_FALSE(other.Add(early)); // one owner only
    EXPECT_FALSE(list->Add(nullptr));
    // Deleted by someone else: it leaves the list, so the list does not delete it again.
    delete early;
    EXPECT_EQ(list->Count(), 2u);
    EXPECT_TRUE(list->Contains(parent));
    list.reset(); // deletes the parent and then the child; AddressSanitizer checks the rest
}

TEST(C3dObject, IdsAreUniqueAndNamesKept) {
    C3dFrame a, b;
    EXPECT_NE(a.GetId(), b.GetId());
    a.SetName("Model");
    EXPECT_EQ(a.GetName(), "Model");
    EXPECT_EQ(b.GetName(), "");
}

} // namespace
