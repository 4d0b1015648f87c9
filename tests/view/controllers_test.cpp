// The program's controllers on scripted device states: the view mapping of the position
// controller per camera preset, its edit-mode rules, joint dragging and bone rolls on the
// working skeleton's markers, the game-style keyboard's steps, and the flying controller.
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "skeleton/CSkeleton.h"
#include "view/C3dKvrFlyCtlr.h"
#include "view/CControlHost.h"
#include "view/CViewMapping.h"

#include "KitTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

C3dDeviceState State(double x, double y, double z, double r = 0, double u = 0, double v = 0) {
    C3dDeviceState s;
    s.x = x;
    s.y = y;
    s.z = z;
    s.r = r;
    s.u = u;
    s.v = v;
    return s;
}

// The translation (x, y, z) and the rotation (r, u, v) are turned by the same rule. Preset 2, for
// instance, yields (-z, y, x), so (1, 2, 3) becomes (-3, 2, 1) and (4, 5, 6) becomes (-6, 5, 4).
// Presets 6 and -1 fall back to the row of preset 0.
TEST(ViewMapping, EachPresetTurnsTheStateByItsRow) {
    struct Row {
        int preset;
        double t[3];
        double w[3];
    };
    // Device state (1, 2, 3, 4, 5, 6).
    const Row rows[] = {
        {0, {-1, 2, -3}, {-4, 5, -6}}, {1, {1, 2, 3}, {4, 5, 6}},       {2, {-3, 2, 1}, {-6, 5, 4}},
        {3, {3, 2, -1}, {6, 5, -4}},   {4, {-1, -3, -2}, {-4, -6, -5}}, {5, {-1, 3, 2}, {-4, 6, 5}},
        {6, {-1, 2, -3}, {-4, 5, -6}}, {-1, {-1, 2, -3}, {-4, 5, -6}},
    };
    C3dDeviceState in = State(1, 2, 3, 4, 5, 6);
    // The hat and the buttons have no direction in the scene, so the mapping must hand them
    // through unchanged in whichever view.
    in.hat = 225;
    in.buttons = 0x81;
    for (const Row& row : rows) {
        const C3dDeviceState out = MapToView(in, row.preset);
        EXPECT_EQ(out.x, row.t[0]) << row.preset;
        EXPECT_EQ(out.y, row.t[1]) << row.preset;
        EXPECT_EQ(out.z, row.t[2]) << row.preset;
        EXPECT_EQ(out.r, row.w[0]) << row.preset;
        EXPECT_EQ(out.u, row.w[1]) << row.preset;
        EXPECT_EQ(out.v, row.w[2]) << row.preset;
        EXPECT_EQ(out.hat, 225) << row.preset;
        EXPECT_EQ(out.buttons, 0x81u) << row.preset;
    }
}

// One step is 0.02, and a plain press makes three, giving 0.06. Pressing the opposite key from
// -0.06 spends the first of its three steps on returning to 0, and the other two reach 0.04.
TEST(GameKeyboard, APressStepsThreeTimesOrOnceWithShiftAndReversingStopsFirst) {
    C3dKvrKeyInDev keys;
    keys.KeyPressed(37); // left
    EXPECT_NEAR(keys.ReadState().x, -0.06, 1e-12);
    keys.KeyPressed(39); // right: stop, then two steps
    EXPECT_NEAR(keys.ReadState().x, 0.04, 1e-12);
    keys.KeyReleased(39);
    EXPECT_EQ(keys.ReadState().x, 0.0);

    keys.KeyPressed(16); // Shift: fine steps
    // With Shift held a press has a single step. Reversing from -0.02 therefore just stops at 0,
    // and a second press is needed to reach 0.02.
    keys.KeyPressed(37);
    EXPECT_NEAR(keys.ReadState().x, -0.02, 1e-12);
    keys.KeyPressed(39);
    EXPECT_EQ(keys.ReadState().x, 0.0);
    keys.KeyPressed(39);
    EXPECT_NEAR(keys.ReadState().x, 0.02, 1e-12);
    // Shift counts as held until its release is reported, so without this call the next press
    // would add 0.02 instead of 0.06.
    keys.KeyReleased(16);
    keys.KeyPressed(38); // up: three steps again
    EXPECT_NEAR(keys.ReadState().y, 0.06, 1e-12);
}

// In each row the first key raises the value and the second lowers it. Only the z row has 0.02 a
// press, because its two keys make one step even without Shift.
TEST(GameKeyboard, EveryValueHasItsKeysAndTheNumericPadSignsStepOnce) {
    struct Case {
        int up;
        int down;
        double C3dDeviceState::*value;
        double perPress;
    };
    const Case cases[] = {
        {39, 37, &C3dDeviceState::x, 0.06},   {38, 40, &C3dDeviceState::y, 0.06},
        {109, 107, &C3dDeviceState::z, 0.02}, {33, 45, &C3dDeviceState::r, 0.06},
        {111, 106, &C3dDeviceState::u, 0.06}, {34, 46, &C3dDeviceState::v, 0.06},
    };
    for (const Case& c : cases) {
        C3dKvrKeyInDev keys;
        // Presses in the same direction add up: two of them give 0.12 for x and 0.04 for z.
        keys.KeyPressed(c.up);
        keys.KeyPressed(c.up);
        EXPECT_NEAR(keys.ReadState().*c.value, 2 * c.perPress, 1e-12) << c.up;
        // The value persists between reads until its key is released.
        EXPECT_NEAR(keys.ReadState().*c.value, 2 * c.perPress, 1e-12) << c.up;
        // Releasing either key of the pair clears the value, even the one that was not pressed.
        // The next press then starts from 0 and has no stop to make, so it gets its full amount.
        keys.KeyReleased(c.down);
        EXPECT_EQ(keys.ReadState().*c.value, 0.0) << c.down;
        keys.KeyPressed(c.down);
        EXPECT_NEAR(keys.ReadState().*c.value, -c.perPress, 1e-12) << c.down;
    }
}

TEST(GameKeyboard, TheNumericPadRingHoldsTheHatAndCtrlStopsEveryMotion) {
    // The keys are listed clockwise from forward, so the index times 45 is the expected angle: key
    // 102 at index 2 gives 90, and key 103 at index 7 gives 315.
    const int ring[] = {104, 105, 102, 99, 98, 97, 100, 103};
    C3dKvrKeyInDev keys;
    EXPECT_LT(keys.ReadState().hat, 0.0);
    for (int i = 0; i < 8; ++i) {
        keys.KeyPressed(ring[i]);
        EXPECT_EQ(keys.ReadState().hat, 45.0 * i) << ring[i];
        keys.KeyReleased(ring[i]);
        EXPECT_EQ(keys.ReadState().hat, -1.0) << ring[i];
    }
    // Unlike the ring keys, whose release brings the hat back to -1, the middle key leaves 360
    // behind after it is released.
    keys.KeyPressed(101); // numeric pad 5
    keys.KeyReleased(101);
    EXPECT_EQ(keys.ReadState().hat, 360.0);

    keys.KeyPressed(39);
    keys.KeyPressed(40);
    keys.KeyPressed(34);
    keys.KeyPressed(65); // ignored
    // Ctrl clears the six motion values set by the keys above but does not touch the hat, which
    // still reads 360 from the middle key.
    keys.KeyPressed(17); // Ctrl
    const C3dDeviceState s = keys.ReadState();
    for (double value : {s.x, s.y, s.z, s.r, s.u, s.v}) {
        EXPECT_EQ(value, 0.0);
    }
    EXPECT_EQ(s.hat, 360.0);
}

// A scene with a plain shape and a two-joint skeleton whose markers are shown.
class ControlHostFixture : public testing::Test, public CControlHost {
public:
    int CameraView() const override { return m_view; }
    int EditMode() const override { return m_mode; }
    CSkeleton& WorkingSkeleton() override { return m_skeleton; }
    C3dFrame* SceneFrame() override { return &m_scene; }

protected:
    // Apply made callable with a scripted state.
    class CTestCtlr : public C3dKvrCtlr {
    public:
        using C3dKvrCtlr::Apply;
        using C3dKvrCtlr::C3dKvrCtlr;
    };

    // The scene owns the shape, so the fixture never deletes it. The skeleton must be given its
    // scene frame before BuildMarkers, since the markers are placed in that frame.
    void SetUp() override {
        m_shape = new C3dShape();
        m_shape->CreateCuboid(1, 1, 1);
        m_scene.AddChild(m_shape);
        m_scene.Own(m_shape);
        m_root = m_skeleton.CreateRoot("root");
        m_child = m_skeleton.AddJoint(m_root, "arm", "hand"); // at (10, 0, 0)
        m_bone = m_skeleton.Joint(m_child).m_incomingBone;
        m_skeleton.SetSceneFrame(&m_scene);
        ASSERT_TRUE(m_skeleton.BuildMarkers());
    }
    // The markers go while the scene and the skeleton are both still alive; the members are
    // destroyed only after TearDown.
    void TearDown() override { m_skeleton.DestroyMarkers(); }

    // The marker is looked up on each call rather than kept, because a test may add joints and
    // build the markers again.
    C3dShape& JointMarker(int joint) { return *m_skeleton.Joint(joint).m_pMarker; }
    C3dShape& BoneMarker(int bone) { return *m_skeleton.Bone(bone).m_pMarker; }

    int m_view = 1; // back: the device state as it is
    int m_mode = 0;
    C3dScene m_scene;
    CSkeleton m_skeleton;
    C3dShape* m_shape = nullptr;
    int m_root = -1;
    int m_child = -1;
    int m_bone = -1;
    // The fixture is its own host: the controller asks it for the view, the edit mode and the
    // skeleton, so a test steers the controller by setting m_view and m_mode. It is declared last,
    // so the members it may ask for are constructed before it and destroyed after it.
    CTestCtlr m_ctlr{C3dInputEnvironment{}, this};
};

// The moves add up on one shape. Front turns (1, 0.5, 0) into (-1, 0.5, 0); back then adds (1,
// 0.5, 0) unchanged and reaches (0, 1, 0); over turns z = 2 into y = -2 and ends at (0, -1, 0).
TEST_F(ControlHostFixture, TheSameDeviceMotionMovesOppositeWaysFromFrontAndBack) {
    m_view = 0;
    EXPECT_TRUE(m_ctlr.Apply(*m_shape, State(1, 0.5, 0)));
    EXPECT_TRUE(VectorNear(m_shape->GetPosition(&m_scene), {-1, 0.5f, 0}));
    EXPECT_EQ(m_ctlr.LastCameraView(), 0);
    m_view = 1;
    m_ctlr.Apply(*m_shape, State(1, 0.5, 0));
    EXPECT_TRUE(VectorNear(m_shape->GetPosition(&m_scene), {0, 1, 0}));
    EXPECT_EQ(m_ctlr.LastCameraView(), 1);
    m_view = 4; // over: device z comes out as -y
    m_ctlr.Apply(*m_shape, State(0, 0, 2));
    EXPECT_TRUE(VectorNear(m_shape->GetPosition(&m_scene), {0, -1, 0}));
}

TEST_F(ControlHostFixture, EachEditModeMovesOnlyWhatItMay) {
    struct Case {
        int mode;
        bool shapeMoves;
        bool markerMoves;
    };
    // Mode 0 moves plain shapes, mode 1 moves markers, 2 and 3 move neither, and 4 and 7 move
    // both.
    const Case cases[] = {{0, true, false},  {1, false, true}, {2, false, false},
                          {3, false, false}, {4, true, true},  {7, true, true}};
    for (const Case& c : cases) {
        m_mode = c.mode;
        // Earlier rows have already moved things, so the places are read afresh for each mode. The
        // result of Apply must agree with what really moved: a true without motion, or the
        // reverse, fails here.
        const C3dVector shapeAt = m_shape->GetPosition(&m_scene);
        const C3dVector jointAt = m_skeleton.Joint(m_root).m_position;
        EXPECT_EQ(m_ctlr.Apply(*m_shape, State(0, 1, 0)), c.shapeMoves) << c.mode;
        EXPECT_EQ(m_ctlr.Apply(JointMarker(m_root), State(0, 1, 0)), c.markerMoves) << c.mode;
        EXPECT_EQ(m_shape->GetPosition(&m_scene) == shapeAt, !c.shapeMoves) << c.mode;
        EXPECT_EQ(m_skeleton.Joint(m_root).m_position == jointAt, !c.markerMoves) << c.mode;
    }
}

TEST_F(ControlHostFixture, DraggingAJointOnARigidBoneKeepsTheBoneLength) {
    m_mode = 1;
    m_ctlr.Apply(JointMarker(m_child), State(0, 10, 0));
    // The drag asks for (10, 10, 0), which is 14.14 from the root. The rigid bone keeps that
    // direction but pulls the joint back to length 10, so x and y are both 10 / sqrt(2), about
    // 7.07.
    const float h = 10.0f / std::sqrt(2.0f);
    EXPECT_TRUE(VectorNear(m_skeleton.Joint(m_child).m_position, {h, h, 0}, 1e-4f));
    EXPECT_NEAR(m_skeleton.Bone(m_bone).m_length, 10.0, 1e-4);
    // The marker follows the joint and the bone's tube points at it.
    EXPECT_TRUE(VectorNear(JointMarker(m_child).GetPosition(&m_scene), {h, h, 0}, 1e-4f));
    C3dVector direction;
    C3dVector up;
    BoneMarker(m_bone).GetOrientation(direction, up, &m_scene);
    EXPECT_TRUE(VectorNear(direction, C3dVector{1, 1, 0}.Normalized(), 1e-4f));
    // The correction falls on the dragged joint alone; its parent must not be drawn along.
    EXPECT_EQ(m_skeleton.Joint(m_root).m_position, (C3dVector{0, 0, 0}));
}

TEST_F(ControlHostFixture, DraggingAJointOnAFreeBoneStretchesItAndMovesTheSubtree) {
    m_mode = 1;
    const int tip = m_skeleton.AddJoint(m_child, "finger", "tip"); // at (20, 0, 0)
    // The markers were built in SetUp, before this joint existed, so they are built again to give
    // the tip one.
    ASSERT_TRUE(m_skeleton.BuildMarkers());
    m_skeleton.Bone(m_bone).m_rigid = false;
    // A free bone takes the new length, the square root of 10² + 10², about 14.14. The tip is
    // shifted by the same (0, 10, 0) as its parent, from (20, 0, 0) to (20, 10, 0), so the bone
    // between them keeps its length.
    m_ctlr.Apply(JointMarker(m_child), State(0, 10, 0));
    EXPECT_TRUE(VectorNear(m_skeleton.Joint(m_child).m_position, {10, 10, 0}));
    EXPECT_NEAR(m_skeleton.Bone(m_bone).m_length, std::sqrt(200.0), 1e-4);
    EXPECT_TRUE(VectorNear(m_skeleton.Joint(tip).m_position, {20, 10, 0}));
    EXPECT_TRUE(VectorNear(JointMarker(tip).GetPosition(&m_scene), {20, 10, 0}, 1e-4f));
}

TEST_F(ControlHostFixture, ABoneMarkerDoesNotMoveButRollsItsUpVector) {
    m_mode = 1;
    C3dShape& bone = BoneMarker(m_bone);
    // A bone's place follows from its joints, so a pure translation changes nothing and Apply
    // reports false.
    EXPECT_FALSE(m_ctlr.Apply(bone, State(5, 5, 5)));
    EXPECT_TRUE(VectorNear(bone.GetPosition(&m_scene), {0, 0, 0}));
    EXPECT_TRUE(m_ctlr.Apply(bone, State(0, 0, 0, 1, 0, 0)));
    // Kx(-3 degrees) turns (0, 1, 0) to (0, cos 3, sin 3).
    const double a = 3.0 * std::numbers::pi / 180.0;
    const C3dVector expected{0, float(std::cos(a)), float(std::sin(a))};
    // The roll has to reach both the skeleton's bone and its marker. It turns about the bone's own
    // axis, here x, so the direction and the child joint at (10, 0, 0) stay where they were.
    EXPECT_TRUE(VectorNear(m_skeleton.Bone(m_bone).m_up, expected, 1e-5f));
    C3dVector direction;
    C3dVector up;
    bone.GetOrientation(direction, up, &m_scene);
    EXPECT_TRUE(VectorNear(direction, {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(VectorNear(up, expected, 1e-5f));
    EXPECT_TRUE(VectorNear(m_skeleton.Joint(m_child).m_position, {10, 0, 0}, 1e-5f));
}

TEST_F(ControlHostFixture, TurningAJointMarkerTurnsTheJointsBelowIt) {
    m_mode = 1;
    // u = -30 turns 90 degrees about y: Ky(90) takes (10, 0, 0) to (0, 0, 10).
    EXPECT_TRUE(m_ctlr.Apply(JointMarker(m_root), State(0, 0, 0, 0, -30, 0)));
    EXPECT_TRUE(VectorNear(m_skeleton.Joint(m_child).m_position, {0, 0, 10}, 1e-4f));
    EXPECT_TRUE(VectorNear(m_skeleton.Joint(m_root).m_position, {0, 0, 0}, 1e-5f));
    // The subtree is turned rigidly about the root, so the bone gets a new direction without a new
    // length.
    EXPECT_NEAR(m_skeleton.Bone(m_bone).m_length, 10.0, 1e-6);
}

TEST_F(ControlHostFixture, TheGameKeyboardIsDeviceThreeAndAnUnknownNumberFails) {
    EXPECT_TRUE(m_ctlr.SelectDevice(3));
    EXPECT_EQ(m_ctlr.CurrentDeviceNumber(), 3);
    EXPECT_EQ(m_ctlr.DeviceName(3), "Game-style keyboard controler");
    EXPECT_EQ(m_ctlr.DeviceName(0), "Keyboard");
    // A refused number leaves the device chosen before in place.
    EXPECT_FALSE(m_ctlr.SelectDevice(4));
    EXPECT_EQ(m_ctlr.CurrentDeviceNumber(), 3);
    // This is a known number whose device is absent, and it ends differently from an unknown one:
    // the selection falls back to the keyboard, device 0, instead of staying at 3.
    m_ctlr.SelectDevice(2); // no joystick
    EXPECT_EQ(m_ctlr.CurrentDeviceNumber(), 0);
}

// The flying controller is built without a host and applied straight to a bare frame, so neither a
// camera preset nor an edit mode takes part. A new frame looks along +z with +y up, which the
// expected values below rely on.
class FlyingTest : public testing::Test {
protected:
    class CTestFly : public C3dKvrFlyCtlr {
    public:
        using C3dKvrFlyCtlr::Apply;
        using C3dKvrFlyCtlr::C3dKvrFlyCtlr;
    };

    C3dVector Up() const {
        C3dVector direction;
        C3dVector up;
        m_frame.GetOrientation(direction, up);
        return up;
    }
    // The up vector after a roll of degrees about z in the kit's sense: Kz(a)·(0, 1, 0).
    static C3dVector RolledUp(double degrees) {
        // A positive angle tips the up vector towards +x: 90 degrees gives (1, 0, 0), and the
        // hat's -90 gives (-1, 0, 0).
        const double a = degrees * std::numbers::pi / 180.0;
        return {float(std::sin(a)), float(std::cos(a)), 0};
    }

    C3dFrame m_frame;
    CTestFly m_fly{C3dInputEnvironment{}};
};

TEST_F(FlyingTest, FliesAlongItsOwnAxesAsTheyWereBeforeTheTurn) {
    // A full deflection moves 16 units: y goes along the view direction, r along the up vector and
    // u sideways. Half a deflection of r therefore gives 8. The positions accumulate through the
    // test.
    m_fly.Apply(m_frame, State(0, 1, 0));
    EXPECT_TRUE(VectorNear(m_frame.GetPosition(), {0, 0, 16}));
    m_fly.Apply(m_frame, State(0, 0, 0, 0.5, 0, 0));
    EXPECT_TRUE(VectorNear(m_frame.GetPosition(), {0, 8, 16}));
    m_fly.Apply(m_frame, State(0, 0, 0, 0, 1, 0)); // sideways along d x e = (-1, 0, 0)
    EXPECT_TRUE(VectorNear(m_frame.GetPosition(), {-16, 8, 16}));
    // A turn about y and a move together: the move takes the direction from before the turn.
    m_fly.Apply(m_frame, State(1, 1, 0));
    // Moving along the old direction adds exactly 16 to z and nothing to x. If the turn of 0.3
    // radians came first, x would also change, by about -4.7.
    EXPECT_TRUE(VectorNear(m_frame.GetPosition(), {-16, 8, 32}, 1e-4f));
    C3dVector direction;
    C3dVector up;
    m_frame.GetOrientation(direction, up);
    const double a = 0.3; // radians; Ky(a)·(0, 0, 1) = (-sin a, 0, cos a)
    EXPECT_TRUE(VectorNear(direction, {float(-std::sin(a)), 0, float(std::cos(a))}, 1e-5f));
}

TEST_F(FlyingTest, ZRollsAndVPitches) {
    m_fly.Apply(m_frame, State(0, 0, 1));
    EXPECT_TRUE(VectorNear(Up(), RolledUp(0.3 * 180.0 / std::numbers::pi), 1e-5f));
    // The first frame is already rolled, so the pitch is tried on a fresh one to keep the two
    // turns apart.
    C3dFrame other;
    m_fly.Apply(other, State(0, 0, 0, 0, 0, 1));
    C3dVector direction;
    C3dVector up;
    other.GetOrientation(direction, up);
    // Kx(-0.3 rad)·(0, 0, 1) = (0, sin(-0.3), cos 0.3).
    EXPECT_TRUE(VectorNear(direction, {0, float(std::sin(-0.3)), float(std::cos(0.3))}, 1e-5f));
}

// LastHat holds the direction already acted on, and the same direction again is ignored until the
// hat changes. Forward, 0, is never stored, which is why it repeats on each call. The rolls add
// up: -90, then twice -4 to -98, then -90 again to -188.
TEST_F(FlyingTest, TheHatRollsOncePerDirectionButForwardKeepsRolling) {
    EXPECT_EQ(m_fly.LastHat(), -1.0);
    C3dDeviceState s;
    s.hat = 90;
    EXPECT_TRUE(m_fly.Apply(m_frame, s));
    EXPECT_TRUE(VectorNear(Up(), RolledUp(-90), 1e-5f));
    EXPECT_FALSE(m_fly.Apply(m_frame, s)); // held: no further roll
    EXPECT_TRUE(VectorNear(Up(), RolledUp(-90), 1e-5f));
    EXPECT_EQ(m_fly.LastHat(), 90.0);

    s.hat = 0;
    m_fly.Apply(m_frame, s);
    m_fly.Apply(m_frame, s);
    EXPECT_TRUE(VectorNear(Up(), RolledUp(-98), 1e-5f));
    // Forward has not replaced the remembered 90. Only the released state, -1, clears it and lets
    // the next 90 roll again.
    EXPECT_EQ(m_fly.LastHat(), 90.0);

    s.hat = -1;
    m_fly.Apply(m_frame, s);
    EXPECT_EQ(m_fly.LastHat(), -1.0);
    s.hat = 90;
    m_fly.Apply(m_frame, s); // released and pressed again: rolls again
    EXPECT_TRUE(VectorNear(Up(), RolledUp(-188), 1e-5f));
}

TEST_F(FlyingTest, AFirstForwardHatRollsWithoutRemembering) {
    C3dDeviceState s;
    s.hat = 0;
    EXPECT_TRUE(m_fly.Apply(m_frame, s));
    EXPECT_TRUE(VectorNear(Up(), RolledUp(-4), 1e-5f));
    EXPECT_EQ(m_fly.LastHat(), -1.0);
    // With the hat no longer forward and no motion in the state there is nothing to apply, so the
    // result is false.
    EXPECT_FALSE(m_fly.Apply(m_frame, State(0, 0, 0)));
}

} // namespace
