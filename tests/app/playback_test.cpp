// The Play commands, Loop, QuickPick and the playback tick run through the main frame with
// animations built here: the posed shape and the skeleton's markers frame by frame, the working
// skeleton kept and given back, and what the check and enable rules say.
#include "app/CMainFrame.h"
#include "app/CSkeletonCommands.h"
#include "app/PlaybackTime.h"
#include "formats/CProjectFile.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"

#include "CFrameFolderTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Stop is left out because it follows another rule: these eight wait for an animation with frames,
// while Stop waits for playback to be running.
const CommandId PLAYBACK_COMMANDS[] = {ID_ANIM_LOOP,         ID_PLAY_REWIND,    ID_PLAY_REVERSE,
                                       ID_PLAY_BACK,         ID_PLAY_NEXT,      ID_PLAY_FORWARD,
                                       ID_PLAY_FAST_FORWARD, ID_ANIM_QUICK_PICK};

// Four frames of a walk: a triangle at x = 0, 1, 2 and 3.
const char* const WALK_OBJ = "o walk001\nv 0 0 0\nv 0 2 0\nv 0 0 4\nf 1 2 3\n"
                             "o walk002\nv 1 0 0\nv 1 2 0\nv 1 0 4\nf 4 5 6\n"
                             "o walk003\nv 2 0 0\nv 2 2 0\nv 2 0 4\nf 7 8 9\n"
                             "o walk004\nv 3 0 0\nv 3 2 0\nv 3 0 4\nf 10 11 12\n";

// The tests fill the main frame's own members through the builders, run real commands and then
// call Tick by hand, so no timer takes part. A model vertex at x = 5 bound to the root is expected
// at 5 + 10 f in frame f when there is no working skeleton, and at 10 f with BuildWorkingSkeleton,
// whose root rests at x = 5.
class Playback : public CFrameFolderTest {
protected:
    // A joint animation of `frames` frames at `rate`: a root whose element moves it to
    // (10 f, 0, 0) in frame f, with one child 5 along y.
    void BuildJointAnimation(int frames, float rate) {
        // Both joints are in place before the columns are refreshed and the frames allocated, as
        // the 2 passed to AllocJointFrames is one element for each joint.
        CAnimation& animation = m_frame->m_animation;
        animation.ClearAnimation();
        animation.Skeleton().CreateRoot("hip");
        ASSERT_NE(animation.Skeleton().AddJoint(0, "spine_b", "spine"), -1);
        animation.RefreshJointColumns();
        ASSERT_TRUE(animation.AllocJointFrames(frames, 2));
        animation.SetKind(ANIMATION_KIND_BVH_ZXY);
        animation.SetFrameRate(rate);
        animation.SetPath("/anims/walk.bvh");
        for (int f = 0; f < frames; ++f) {
            // The child's element is relative to its parent. In frame 2 the root stands at (20, 0,
            // 0), so the child's (0, 5, 0) puts it at (20, 5, 0).
            auto elements = animation.GetJointFrame(f);
            elements[0].m_position = {10.0f * f, 0, 0};
            elements[1].m_position = {0, 5, 0};
        }
    }

    // One triangle bound to joint 0 (absolute positions), shown at rest.
    void BuildModel() {
        CMesh& model = m_frame->m_model;
        for (C3dVector v : {C3dVector{5, 0, 0}, C3dVector{6, 0, 0}, C3dVector{5, 1, 0}}) {
            model.AddVertex(v);
        }
        model.AddTriangle(0, 1, 2);
        model.EnsureDefaults();
        model.DeleteAllVertexGroups();
        // The group has to get index 0, since the loop below binds the vertices by that number and
        // not by the name.
        ASSERT_EQ(model.CreateVertexGroup("hip"), 0);
        for (int v = 0; v < 3; ++v) {
            model.SetVertexGroups(v, 0, MESH_NONE, 0);
        }
        model.SetMeshName("tri");
        m_frame->ShowModelAtRest();
        ASSERT_NE(m_frame->m_pModelShape, nullptr);
    }

    // The user's own skeleton: a root at (5, 0, 0) with a joint 10 along +x, shown.
    void BuildWorkingSkeleton() {
        // The root is placed before the child is added, and the tests expect the child at (15, 0,
        // 0), which is 10 beyond the root.
        Skeleton().CreateRoot("hip");
        Skeleton().Joint(0).m_position = {5, 0, 0};
        ASSERT_NE(Skeleton().AddJoint(0, "arm_b", "arm"), -1);
        ShowSkeletonMarkers(*m_frame);
    }

    // Runs playback ticks synchronously. How many frames one tick covers depends on the rate: two
    // at 30 frames per second, one at 15.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_frame->PlaybackTick();
        }
    }

    // Where the posed shape shows model vertex 0.
    C3dVector PosedFirstVertex() {
        // The posed mesh has its own vertex order, so the model vertex is looked up through
        // OriginVertex, not by using 0 as the index. The result is in the mesh's coordinates and
        // leaves out any position given to the shape.
        const CSectionedMesh& posed = m_frame->m_posedModel;
        for (int i = 0; i < posed.VertexCount(); ++i) {
            if (posed.OriginVertex(i) == 0) {
                return posed.Vertices()[i];
            }
        }
        // ASSERT macros need a function returning void, so this records a failure and returns a
        // default vector, and the calling test runs on.
        ADD_FAILURE() << "model vertex 0 is not posed";
        return {};
    }
};

// No model is built here: having frames is enough to enable the commands, even with nothing to
// pose.
TEST_F(Playback, EveryCommandWaitsForFramesAndStopForPlayback) {
    for (CommandId id : PLAYBACK_COMMANDS) {
        EXPECT_FALSE(m_frame->m_commands.IsEnabled(id)) << id;
    }
    EXPECT_FALSE(m_frame->m_commands.IsEnabled(ID_PLAY_STOP));
    BuildJointAnimation(4, 30.0f);
    for (CommandId id : PLAYBACK_COMMANDS) {
        EXPECT_TRUE(m_frame->m_commands.IsEnabled(id)) << id;
    }
    EXPECT_FALSE(m_frame->m_commands.IsEnabled(ID_PLAY_STOP));
    EXPECT_FALSE(m_frame->m_commands.IsEnabled(ID_PLAY_RECORD));
    // Loop is on from the start, so running the command once turns it off. Tests that need
    // playback to end rely on this.
    EXPECT_TRUE(m_frame->m_commands.IsChecked(ID_ANIM_LOOP));
    RunCommand(ID_ANIM_LOOP);
    EXPECT_FALSE(m_frame->m_loop);
    EXPECT_FALSE(m_frame->m_commands.IsChecked(ID_ANIM_LOOP));
    // Stop becomes available as soon as Forward has run, before any tick has shown a frame.
    RunCommand(ID_PLAY_FORWARD);
    EXPECT_TRUE(m_frame->m_commands.IsEnabled(ID_PLAY_STOP));
    EXPECT_FALSE(m_frame->m_commands.IsEnabled(ID_PLAY_RECORD));
}

// Each row: the commands run from stopped, then what the state and the checks say.
TEST_F(Playback, PlayCommandsMoveBetweenPlayingSteppingAndStopped) {
    struct Case {
        const char* label;
        std::vector<CommandId> commands;
        bool playing;
        bool stepping;
        float speed;
        CommandId checked; // 0: none of the four
    };
    // Pressing Forward a second time stops playback but leaves the speed at 1, whereas Stop sets
    // it to 0. That is why the two stopped rows expect different speeds.
    const Case cases[] = {
        {"forward", {ID_PLAY_FORWARD}, true, false, 1.0f, ID_PLAY_FORWARD},
        {"forward twice stops", {ID_PLAY_FORWARD, ID_PLAY_FORWARD}, false, false, 1.0f, 0},
        {"reverse turns forward",
         {ID_PLAY_FORWARD, ID_PLAY_REVERSE},
         true,
         false,
         -1.0f,
         ID_PLAY_REVERSE},
        {"next", {ID_PLAY_NEXT}, true, true, 1.0f, ID_PLAY_NEXT},
        {"forward leaves stepping",
         {ID_PLAY_NEXT, ID_PLAY_FORWARD},
         true,
         false,
         1.0f,
         ID_PLAY_FORWARD},
        {"back", {ID_PLAY_BACK}, true, true, -1.0f, ID_PLAY_BACK},
        {"stop", {ID_PLAY_REVERSE, ID_PLAY_STOP}, false, false, 0.0f, 0},
    };
    BuildModel();
    BuildJointAnimation(4, 30.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (CommandId id : c.commands) {
            RunCommand(id);
            // The posed shape is checked after a tick has followed the command. The tick after a
            // stopping command also shows that a stopped animation stays stopped.
            Tick();
        }
        EXPECT_EQ(m_frame->m_playing, c.playing);
        EXPECT_EQ(m_frame->m_stepping, c.stepping);
        EXPECT_EQ(m_frame->m_playSpeed, c.speed);
        for (CommandId id : {ID_PLAY_FORWARD, ID_PLAY_REVERSE, ID_PLAY_NEXT, ID_PLAY_BACK}) {
            EXPECT_EQ(m_frame->m_commands.IsChecked(id), id == c.checked) << id;
        }
        // The posed shape stands in for the model shape exactly while playing.
        EXPECT_EQ(m_frame->m_pPosedShape != nullptr, c.playing);
        EXPECT_EQ(m_frame->m_pModelShape != nullptr, !c.playing);
        // The rows share one main frame, so each has to end stopped. The stepping flag is cleared
        // directly to keep a Next or Back row from affecting the row after it.
        if (m_frame->m_playing) {
            RunCommand(ID_PLAY_STOP);
        }
        m_frame->m_stepping = false;
    }
}

TEST_F(Playback, WithoutLoopTenFramesAtThirtyStopAfterFiveTicksAtRest) {
    BuildModel();
    BuildJointAnimation(10, 30.0f);
    // Turns Loop off. With it on, the time would wrap at 10 and playback would go on.
    RunCommand(ID_ANIM_LOOP);
    RunCommand(ID_PLAY_FORWARD);
    std::vector<int> shown;
    for (int tick = 0; tick < 5; ++tick) {
        Tick();
        shown.push_back(m_frame->m_shownFrame);
        ASSERT_NE(m_frame->m_pPosedShape, nullptr);
    }
    // Two frames a tick; each shows the frame half a step ahead of the time.
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 4, 6, 8}));
    // Five ticks of two frames bring the time to 10, the frame count, while frame 8 is still on
    // screen. It is the sixth tick that finds the end, stops and puts the model at rest back.
    EXPECT_EQ(m_frame->m_animTime, 10.0f);
    Tick();
    EXPECT_FALSE(m_frame->m_playing);
    EXPECT_EQ(m_frame->m_playSpeed, 0.0f);
    EXPECT_EQ(m_frame->m_animTime, 0.0f);
    EXPECT_EQ(m_frame->m_pPosedShape, nullptr);
    ASSERT_NE(m_frame->m_pModelShape, nullptr);
    EXPECT_EQ(m_frame->m_displayModel.Vertices()[0], (C3dVector{5, 0, 0}));
}

TEST_F(Playback, NextOnAStoppedAnimationShowsFrameZeroThenOneAndHolds) {
    BuildModel();
    BuildJointAnimation(4, 30.0f);
    // The first Next from stopped shows frame 0 instead of moving past it, and the second moves to
    // frame 1. Stepping goes one frame per command, although playing at this rate covers two per
    // tick, and further ticks hold the frame.
    RunCommand(ID_PLAY_NEXT);
    Tick(3);
    EXPECT_EQ(m_frame->m_shownFrame, 0);
    EXPECT_EQ(m_frame->m_animTime, 0.0f);
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{5, 0, 0}));
    EXPECT_EQ(m_status.m_text, "/anims/walk.bvh frame 0 (LOD = 1 triangles)");
    RunCommand(ID_PLAY_NEXT);
    Tick(3);
    EXPECT_EQ(m_frame->m_shownFrame, 1);
    EXPECT_EQ(m_status.m_text, "/anims/walk.bvh frame 1 (LOD = 1 triangles)");
    // The root has moved 10 along x in frame 1, which takes the vertex from 5 to 15.
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{15, 0, 0}));
}

TEST_F(Playback, ReverseFromStoppedShowsTheLastFrameFirstAndLoopsBackToIt) {
    BuildModel();
    // At 15 frames per second a tick covers one frame, so every frame appears in the list. Loop is
    // still on, so frame 0 is followed by frame 3.
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_REVERSE);
    std::vector<int> shown;
    for (int tick = 0; tick < 6; ++tick) {
        Tick();
        shown.push_back(m_frame->m_shownFrame);
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0, 3, 2}));
}

TEST_F(Playback, RewindAndFastForwardShowTheEndsAtTheNextTick) {
    BuildModel();
    BuildJointAnimation(4, 30.0f);
    // Starts playback on frame 0, so both jumps are made while a posed shape is already shown.
    RunCommand(ID_PLAY_NEXT);
    Tick();
    RunCommand(ID_PLAY_FAST_FORWARD);
    Tick();
    EXPECT_EQ(m_frame->m_shownFrame, 3);
    // The last of four frames is frame 3, with the root at x = 30, so the vertex is at 5 + 30 =
    // 35.
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{35, 0, 0}));
    RunCommand(ID_PLAY_REWIND);
    Tick();
    EXPECT_EQ(m_frame->m_shownFrame, 0);
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{5, 0, 0}));
}

// The model's vertices are stored where the working skeleton's root stood when playback began,
// (5, 0, 0); the markers taking the pose in between must not move that rest position.
TEST_F(Playback, JointPosesMoveTheMarkersAndGiveTheUsersSkeletonBack) {
    BuildModel();
    BuildWorkingSkeleton();
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_FORWARD);
    Tick(3);
    EXPECT_EQ(m_frame->m_shownFrame, 2);
    // The vertex lies on the resting root, so its offset is 5 - 5 = 0 and it follows the root to
    // 20. Had the rest position been taken from the markers as posed in frame 1, at x = 10, the
    // result would be 5 - 10 + 20 = 15.
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{20, 0, 0}));
    // The markers show the animation's skeleton in the pose of the frame.
    EXPECT_EQ(Skeleton().Joint(1).m_name, "spine");
    // During playback the working skeleton holds the animation's joints, so these positions come
    // from frame 2. The markers are checked separately because the scene keeps their positions
    // apart from the joints'.
    EXPECT_EQ(Skeleton().Joint(0).m_position, (C3dVector{20, 0, 0}));
    EXPECT_EQ(Skeleton().Joint(1).m_position, (C3dVector{20, 5, 0}));
    ASSERT_NE(Skeleton().Joint(1).m_pMarker, nullptr);
    EXPECT_EQ(Skeleton().Joint(1).m_pMarker->GetPosition(m_frame->m_pScene.get()),
              (C3dVector{20, 5, 0}));
    // The bone's length has to follow the pose too: the child is 5 from its parent here, but 10 in
    // the user's skeleton.
    EXPECT_DOUBLE_EQ(Skeleton().Bone(Skeleton().Joint(1).m_incomingBone).m_length, 5.0);

    RunCommand(ID_PLAY_STOP);
    // Stop has to bring back the user's joints themselves, with names, positions and markers, and
    // not merely move the animation's joints to a rest pose.
    EXPECT_EQ(Skeleton().Joint(1).m_name, "arm");
    EXPECT_EQ(Skeleton().Joint(0).m_position, (C3dVector{5, 0, 0}));
    EXPECT_EQ(Skeleton().Joint(1).m_position, (C3dVector{15, 0, 0}));
    ASSERT_NE(Skeleton().Joint(1).m_pMarker, nullptr);
    EXPECT_EQ(Skeleton().Joint(1).m_pMarker->GetPosition(m_frame->m_pScene.get()),
              (C3dVector{15, 0, 0}));
}

// An edit of the working skeleton while it stands in the pose stops playback first, so the edit
// is made on the user's skeleton and kept.
TEST_F(Playback, ASkeletonEditWhilePlayingStopsPlaybackAndIsKept) {
    BuildModel();
    BuildWorkingSkeleton();
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_FORWARD);
    Tick(2);
    ASSERT_EQ(Skeleton().Joint(1).m_name, "spine");
    // The answers are queued in the order the command asks for them, first the joint and then its
    // new name. Index 1 exists in both skeletons, so the name alone would not tell which one was
    // edited.
    m_prompter.QueueIndex(1);
    m_prompter.QueueText("hand");
    RunCommand(ID_JOINTS_RENAME);
    EXPECT_FALSE(m_frame->m_playing);
    EXPECT_EQ(m_frame->m_pPosedShape, nullptr);
    EXPECT_EQ(Skeleton().Joint(1).m_name, "hand");
    // This position belongs to the user's joint; the animation's joint 1 would be at x = 0 or 10
    // with y = 5.
    EXPECT_EQ(Skeleton().Joint(1).m_position, (C3dVector{15, 0, 0}));
    // Ticks after the stop must not bring the pose back over the edited skeleton.
    Tick(2);
    EXPECT_EQ(Skeleton().Joint(1).m_name, "hand");
}

TEST_F(Playback, ASelectedJointMarkerStaysSelectedAsItFollowsThePose) {
    BuildModel();
    BuildWorkingSkeleton();
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_NEXT);
    Tick();
    // The marker is fetched after the first tick, once the animation's skeleton has taken the
    // place of the user's and has markers of its own.
    C3dShape* marker = Skeleton().Joint(1).m_pMarker;
    ASSERT_NE(marker, nullptr);
    m_frame->SetSelection(marker);
    RunCommand(ID_PLAY_NEXT);
    Tick();
    // The same pointer is expected because the selection refers to the marker shape. Markers
    // rebuilt for each frame would leave the selection on a shape that is gone.
    EXPECT_EQ(Skeleton().Joint(1).m_pMarker, marker);
    EXPECT_EQ(m_frame->m_pSelected, marker);
    EXPECT_EQ(marker->GetPosition(m_frame->m_pScene.get()), (C3dVector{10, 5, 0}));
}

TEST_F(Playback, AVertexAnimationLeavesAHandBuiltSkeletonAlone) {
    BuildModel();
    BuildWorkingSkeleton();
    m_prompter.QueueText(Write("walk.obj", WALK_OBJ));
    RunCommand(ID_IMPORT_ANIMATION);
    // The file's four objects become four frames. They hold vertex positions and no joints, so
    // playing them has no pose to give the skeleton.
    ASSERT_EQ(m_frame->m_animation.FrameCount(), 4);
    RunCommand(ID_PLAY_FORWARD);
    Tick(2);
    EXPECT_EQ(Skeleton().Joint(1).m_name, "arm");
    EXPECT_EQ(Skeleton().Joint(1).m_position, (C3dVector{15, 0, 0}));
    EXPECT_NE(Skeleton().Joint(1).m_pMarker, nullptr);
    RunCommand(ID_PLAY_STOP);
    EXPECT_EQ(Skeleton().Root(), 0);
    EXPECT_EQ(Skeleton().Joint(1).m_position, (C3dVector{15, 0, 0}));
}

TEST_F(Playback, AHiddenModelStillMovesTheSkeleton) {
    BuildModel();
    BuildWorkingSkeleton();
    BuildJointAnimation(4, 15.0f);
    // The command toggles, so this hides the model. The two Next commands then show frames 0 and
    // 1, and the root must reach x = 10 with no posed shape made.
    RunCommand(ID_MODEL_VISIBLE);
    RunCommand(ID_PLAY_NEXT);
    Tick();
    RunCommand(ID_PLAY_NEXT);
    Tick();
    EXPECT_EQ(m_frame->m_pPosedShape, nullptr);
    EXPECT_EQ(Skeleton().Joint(0).m_position, (C3dVector{10, 0, 0}));
}

// Edits while playing end in a refresh of the display; the model at rest must not come back
// beside the posed shape.
TEST_F(Playback, AnEditWhilePlayingRemakesThePosedShapeInItsPlace) {
    BuildModel();
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_FORWARD);
    Tick();
    ASSERT_NE(m_frame->m_pPosedShape, nullptr);
    // Stands for a shape the user has moved. The position has to survive hiding, showing again and
    // stopping, although a different shape is made each time.
    m_frame->m_pPosedShape->SetPosition({0, 0, 7}, m_frame->m_pScene.get());
    RunCommand(ID_MODEL_VISIBLE);
    Tick();
    EXPECT_EQ(m_frame->m_pModelShape, nullptr);
    EXPECT_EQ(m_frame->m_pPosedShape, nullptr);
    RunCommand(ID_MODEL_VISIBLE);
    // Showing the model again must not bring back the shape at rest, even for the moment before
    // the next tick makes the posed one.
    EXPECT_EQ(m_frame->m_pModelShape, nullptr);
    Tick();
    EXPECT_EQ(m_frame->m_pModelShape, nullptr);
    ASSERT_NE(m_frame->m_pPosedShape, nullptr);
    EXPECT_EQ(m_frame->m_pPosedShape->GetPosition(m_frame->m_pScene.get()), (C3dVector{0, 0, 7}));
    // The time ran on while the model was hidden: the three ticks covered frames 0, 1 and 2, so
    // the vertex is at 5 + 20 = 25.
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{25, 0, 0}));
    RunCommand(ID_PLAY_STOP);
    ASSERT_NE(m_frame->m_pModelShape, nullptr);
    EXPECT_EQ(m_frame->m_pModelShape->GetPosition(m_frame->m_pScene.get()), (C3dVector{0, 0, 7}));
}

// Save writes the model as shown: posed at the frame on screen, however far the playback time
// ran, from the skeleton at rest that playback started with.
TEST_F(Playback, SavingWhilePlayingWritesTheFrameOnScreen) {
    BuildModel();
    BuildWorkingSkeleton();
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_NEXT);
    Tick();
    RunCommand(ID_PLAY_NEXT);
    Tick();
    ASSERT_EQ(m_frame->m_shownFrame, 1);
    // Floats near 4e9 are 256 apart, so the added 1 is lost and the time is a multiple of 4, which
    // would wrap to frame 0. It is also beyond the range of a 32-bit int. The file must therefore
    // come from the shown frame, 1; frame 0 would put the first vertex at x = 0 instead of 10.
    m_frame->m_animTime = 4e9f + 1.0f;
    ASSERT_TRUE(m_frame->SaveModel(In("posed.obj")));
    const std::string text = ReadWholeFile(In("posed.obj"));
    // Vertex (5, 0, 0) of the root at rest at (5, 0, 0), with the root posed at (10, 0, 0).
    EXPECT_NE(text.find("v\t 10.0000\t  0.0000\t  0.0000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("v\t 11.0000\t  0.0000\t  0.0000\n"), std::string::npos) << text;
}

// A model kept relative to its joints, saved while playing, is written posed, in absolute
// positions: the project loads with the frame that was on screen.
TEST_F(Playback, SavingAJointRelativeModelWhilePlayingWritesTheFrameOnScreenToAProject) {
    BuildModel();
    // The flag leaves the numbers as they are but changes their meaning: (5, 0, 0) is now an
    // offset from the root. The resting root is therefore not subtracted, and frame 1 gives 10 + 5
    // = 15, where the absolute model gives 10.
    m_frame->m_model.SetJointRelative(true);
    BuildWorkingSkeleton();
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_NEXT);
    Tick();
    RunCommand(ID_PLAY_NEXT);
    Tick();
    ASSERT_EQ(m_frame->m_shownFrame, 1);
    ASSERT_TRUE(m_frame->SaveModel(In("posed.kvr")));
    auto contents = std::make_unique<ProjectContents>();
    MeshIoFailure failure;
    ASSERT_TRUE(ReadProjectFile(In("posed.kvr"), *contents, failure)) << failure.reason;
    ASSERT_EQ(contents->meshes.size(), 1u);
    const CMesh& loaded = *contents->meshes[0];
    // Vertex (5, 0, 0) relative to the root, posed at (10, 0, 0).
    const C3dVector expected[] = {{15, 0, 0}, {16, 0, 0}, {15, 1, 0}};
    ASSERT_EQ(loaded.VertexCount(), 3);
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        // The positions are compared after a trip through the project file, with up to 1/128
        // allowed on each coordinate.
        EXPECT_NEAR(loaded.Vertices()[v].x, expected[v].x, 1.0f / 128.0f);
        EXPECT_NEAR(loaded.Vertices()[v].y, expected[v].y, 1.0f / 128.0f);
        EXPECT_NEAR(loaded.Vertices()[v].z, expected[v].z, 1.0f / 128.0f);
    }
}

TEST_F(Playback, ANewWorkingSetKeepsTheUsersSkeletonNotThePose) {
    BuildModel();
    BuildWorkingSkeleton();
    BuildJointAnimation(4, 15.0f);
    RunCommand(ID_PLAY_FORWARD);
    Tick(2);
    ASSERT_EQ(Skeleton().Joint(1).m_name, "spine");
    // New ends playback first, so the skeleton it keeps is the user's and not the animation's that
    // was on show.
    RunCommand(ID_FILE_NEW);
    EXPECT_FALSE(m_frame->m_playing);
    EXPECT_EQ(Skeleton().Joint(1).m_name, "arm");
    EXPECT_EQ(Skeleton().Joint(0).m_position, (C3dVector{5, 0, 0}));
}

TEST_F(Playback, ScrubbingHoldsTheChosenFrameUntilPlayedAgain) {
    BuildModel();
    BuildJointAnimation(4, 15.0f);
    // CurrentFrame answers 0 even before any frame has been shown.
    EXPECT_EQ(m_frame->CurrentFrame(), 0);
    RunCommand(ID_PLAY_FORWARD);
    Tick();
    m_frame->ScrubToFrame(2);
    EXPECT_EQ(m_frame->m_shownFrame, 2);
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{25, 0, 0}));
    // A scrubbed frame is held, though playback still counts as running: Stop stays enabled and
    // none of the four play commands is checked.
    Tick(3);
    EXPECT_EQ(m_frame->CurrentFrame(), 2);
    EXPECT_TRUE(m_frame->m_commands.IsEnabled(ID_PLAY_STOP));
    for (CommandId id : {ID_PLAY_FORWARD, ID_PLAY_REVERSE, ID_PLAY_NEXT, ID_PLAY_BACK}) {
        EXPECT_FALSE(m_frame->m_commands.IsChecked(id)) << id;
    }
    // Beyond the ends the slider's frame is the end; Forward plays on from there.
    m_frame->ScrubToFrame(99);
    EXPECT_EQ(m_frame->m_shownFrame, 3);
    RunCommand(ID_PLAY_FORWARD);
    // The first tick shows frame 3 and the second wraps to frame 0. The time is then 1, already
    // one frame past the one shown.
    Tick(2);
    EXPECT_EQ(m_frame->m_shownFrame, 0);
    EXPECT_EQ(m_frame->m_animTime, 1.0f);

    // From stopped, a scrub starts the posed display on the chosen frame.
    RunCommand(ID_PLAY_STOP);
    // The posed shape is there as soon as ScrubToFrame returns, with no tick in between.
    m_frame->ScrubToFrame(1);
    EXPECT_TRUE(m_frame->m_playing);
    ASSERT_NE(m_frame->m_pPosedShape, nullptr);
    EXPECT_EQ(PosedFirstVertex(), (C3dVector{15, 0, 0}));
}

TEST_F(Playback, FarTimesWrapByRemainderIntoTheAnimation) {
    BuildModel();
    BuildJointAnimation(4, 30.0f);
    // Stepping holds the time between commands, so the tick wraps the value set below without
    // advancing it.
    RunCommand(ID_PLAY_NEXT);
    // At 1e30 taking off 4 changes nothing, so repeated subtraction would never finish. Infinity
    // and NaN have no remainder and still have to end up in range. The last value is exact in a
    // float and leaves 2.
    for (float time : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN(), 4e6f + 2.0f}) {
        SCOPED_TRACE(time);
        m_frame->m_animTime = time;
        Tick();
        EXPECT_GE(m_frame->m_shownFrame, 0);
        EXPECT_LT(m_frame->m_shownFrame, 4);
        // Comparisons with NaN are false, so these two checks also fail if a NaN is left in the
        // time. The upper end is excluded because 4 would already be frame 0 of the next round.
        EXPECT_GE(m_frame->m_animTime, 0.0f);
        EXPECT_LT(m_frame->m_animTime, 4.0f);
    }
}

TEST(PlaybackTime, WrapsAndCutsTowardZero) {
    struct Case {
        float time;
        float wrapped;
        int frame;
    };
    // The frame is cut from the time before wrapping, not from the wrapped time. So -0.5 wraps to
    // 3.5 yet gives frame 0, and -1.5 wraps to 2.5 yet is cut to -1 and gives frame 3.
    const Case cases[] = {
        {0.0f, 0.0f, 0},  {3.5f, 3.5f, 3},  {4.0f, 0.0f, 0},  {9.25f, 1.25f, 1},
        {-0.5f, 3.5f, 0}, {-1.5f, 2.5f, 3}, {-4.0f, 0.0f, 0}, {std::nanf(""), 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(WrapPlaybackTime(c.time, 4), c.wrapped);
        EXPECT_EQ(PlaybackFrameAt(c.time, 4), c.frame);
    }
    // With no frames there is nothing to take a remainder by, and the answer is frame 0.
    EXPECT_EQ(PlaybackFrameAt(2.0f, 0), 0);
}

// Times a third of a frame apart, as 20 frames per second give them.
TEST(PlaybackTime, PlayingShowsTheNearestFrameHalvesGoingTheWayItPlays) {
    struct Case {
        float time;
        float speed;
        bool stepping;
        int frame;
    };
    // Playing rounds to the nearest frame and then wraps: 3.7 goes to 4 and so to 0, and -0.6 goes
    // to -1 and so to 3. A half goes up when playing forward, 1.5 to 2, and down in reverse, 2.5
    // to 2. Stepping cuts instead, so 1.7 stays on frame 1.
    const Case cases[] = {
        {0.0f, 1.0f, false, 0},  {1.3f, 1.0f, false, 1},   {1.5f, 1.0f, false, 2},
        {3.7f, 1.0f, false, 0},  {3.0f, -1.0f, false, 3},  {2.5f, -1.0f, false, 2},
        {0.4f, -1.0f, false, 0}, {-0.4f, -1.0f, false, 0}, {-0.6f, -1.0f, false, 3},
        {1.7f, 1.0f, true, 1},   {2.0f, -1.0f, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " at " << c.speed);
        EXPECT_EQ(PlaybackShownFrame(c.time, c.speed, c.stepping, 4), c.frame);
    }
}

TEST_F(Playback, QuickPickReadsTheSameFileAgainAndKeepsTheAnimationOnFailure) {
    const std::string path = Write("walk.obj", WALK_OBJ);
    m_prompter.QueueText(path);
    RunCommand(ID_IMPORT_ANIMATION);
    const std::string full = m_frame->m_animation.Path();
    // Set by hand as if frame 2 were on screen, so that the reset made by a successful read can be
    // seen. Afterwards the shown frame is -1, meaning none.
    m_frame->m_animTime = 2.0f;
    m_frame->m_shownFrame = 2;
    RunCommand(ID_ANIM_QUICK_PICK);
    EXPECT_EQ(m_status.m_text, "Opened: " + full);
    EXPECT_EQ(m_frame->m_animation.FrameCount(), 4);
    EXPECT_EQ(m_frame->m_animTime, 0.0f);
    EXPECT_EQ(m_frame->m_shownFrame, -1);

    // The same file now has one vertex and a face that asks for three, so reading it fails.
    Write("walk.obj", "o walk001\nv 0 0 0\nf 1 2 3\n");
    RunCommand(ID_ANIM_QUICK_PICK);
    // A search with rfind from position 0 tests that the text starts this way, leaving the reason
    // after it free. The failure message gives just the file's name, while the success message
    // gives the full path.
    EXPECT_EQ(m_status.m_text.rfind("Could not read 'walk.obj': ", 0), 0u) << m_status.m_text;
    // The frames and the path of the earlier read must both still be there, so a failed read may
    // not clear the animation first.
    EXPECT_EQ(m_frame->m_animation.FrameCount(), 4);
    EXPECT_EQ(m_frame->m_animation.Path(), full);
}

} // namespace
