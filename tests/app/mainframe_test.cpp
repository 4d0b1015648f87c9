// The working set of the main frame through the seams: construction, reset ("&New"), undo,
// status text, settings and the idle render rule, with a window-less 3D window.
#include "app/CMainFrame.h"
#include "kit/C3dDirLight.h"
#include "kit/C3dOffscreenWnd.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "skeleton/CBodyShape.h"
#include "textures/CKvrTexture.h"

#include "CMapSettings.h"
#include "CScriptedPrompter.h"
#include "CStringStatusSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Each test calls Open() itself, so it can fill m_settings before the frame exists. The seams are
// plain members with public state, and a test reads them directly to see what the frame asked,
// stored, displayed or drew.
class MainFrameTest : public testing::Test {
protected:
    // Create() is checked with EXPECT because the ASSERT macros need a function returning void. A
    // second call would construct the new frame while the old one still exists, since the
    // assignment releases the old one last, and both would share the same seams.
    CMainFrame& Open() {
        m_frame = std::make_unique<CMainFrame>(m_prompter, m_settings, m_status, m_wnd);
        EXPECT_TRUE(m_frame->Create());
        return *m_frame;
    }

    // Looks at the scene's direct children only; a light hung below another frame would not be
    // counted.
    static int DirLightCount(const C3dScene& scene) {
        int count = 0;
        for (const C3dFrame* child : scene.GetChildren()) {
            count += dynamic_cast<const C3dDirLight*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }

    // A model of one triangle, enough to tell the working model from its undo copy.
    static void MakeTriangle(CMesh& mesh, float x) {
        mesh.AddVertex({x, 0, 0});
        mesh.AddVertex({0, 1, 0});
        mesh.AddVertex({0, 0, 1});
        mesh.AddTriangle(0, 1, 2);
    }

    // Declaration order matters: m_frame comes last, so it is destroyed first. Its destructor
    // still writes the settings and detaches the scene from the window, so all four seams above
    // have to be alive then.
    CScriptedPrompter m_prompter;
    CMapSettings m_settings;
    CStringStatusSink m_status;
    C3dOffscreenWnd m_wnd;
    std::unique_ptr<CMainFrame> m_frame;
};

// The model of two triangles in two triangle groups, shown at rest.
void ShowTwoTriangles(CMainFrame& frame) {
    // The triangles share the edge from vertex 0 to vertex 2. Triangle 0 lies in the plane z = 0
    // and faces the front camera; triangle 1 lies in x = 0, which that camera sees edge on. The
    // picking cases rely on this, as their clicks have to land on triangle 0.
    CMesh& model = frame.m_model;
    for (C3dVector v :
         {C3dVector{0, 0, 0}, C3dVector{10, 0, 0}, C3dVector{0, 10, 0}, C3dVector{0, 0, 10}}) {
        model.AddVertex(v);
    }
    model.AddTriangle(0, 1, 2);
    model.AddTriangle(0, 2, 3);
    // Creation order matters: later tests use group numbers 0 and 1 directly and expect the
    // triangles of group 0 to be shown before those of group 1.
    model.SetTriangleGroup(0, model.CreateTriGroup("front"));
    model.SetTriangleGroup(1, model.CreateTriGroup("side"));
    model.EnsureDefaults();
    model.SetMeshName("pair");
    frame.ShowModelAtRest();
}

TEST_F(MainFrameTest, CreationShowsAFreshSceneWithLightCameraAndBlackBackground) {
    CMainFrame& frame = Open();
    ASSERT_NE(frame.m_pScene, nullptr);
    C3dScene& scene = *frame.m_pScene;
    EXPECT_EQ(m_wnd.GetScene(), &scene);
    EXPECT_EQ(m_status.m_text, "No selection");

    // One directional light of 0.8 grey shining along (-1, 1, -1), and the normal ambient level.
    ASSERT_EQ(DirLightCount(scene), 1);
    for (const C3dFrame* child : scene.GetChildren()) {
        if (const auto* light = dynamic_cast<const C3dDirLight*>(child)) {
            EXPECT_EQ(light->GetColor(), (C3dColor{0.8f, 0.8f, 0.8f}));
            C3dVector direction = light->GetWorldDirection();
            // The direction comes back with unit length, so each component of (-1, 1, -1) is
            // divided by the square root of 3, giving about 0.577.
            float third = 1.0f / std::sqrt(3.0f);
            EXPECT_NEAR(direction.x, -third, 1e-5);
            EXPECT_NEAR(direction.y, third, 1e-5);
            EXPECT_NEAR(direction.z, -third, 1e-5);
        }
    }
    EXPECT_EQ(scene.GetAmbientLight(), (C3dColor{0.4f, 0.4f, 0.4f}));

    // The front camera at distance 100, looking at the origin.
    C3dVector position = scene.GetCamera().GetPosition();
    EXPECT_EQ(position, (C3dVector{0, 0, 100}));
    C3dVector direction, up;
    scene.GetCamera().GetOrientation(direction, up);
    EXPECT_NEAR(direction.z, -1.0f, 1e-6);
    EXPECT_NEAR(up.y, 1.0f, 1e-6);
    EXPECT_EQ(frame.m_cameraView, 0);
    EXPECT_EQ(frame.m_cameraDistance, 100.0);

    // The background is the scene's own copy of the black colour texture.
    C3dTexture* background = scene.GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background, &frame.m_blackTexture);
    EXPECT_TRUE(scene.GetOwned().Contains(background));
    // The width tells which colour texture was copied: the blue one is 256 pixels wide, the others
    // 32.
    EXPECT_EQ(background->GetImage().Width(), 32);
    EXPECT_EQ(background->GetImage().PixelColor(5, 5), 0x000000u);
    EXPECT_FALSE(frame.m_undoAvailable);
    EXPECT_TRUE(frame.m_solid);
    EXPECT_FALSE(frame.m_textured);
}

TEST_F(MainFrameTest, ColourTexturesAreMadeInCode) {
    CMainFrame& frame = Open();
    struct Case {
        const C3dTexture* texture;
        int side;
        std::uint32_t color;
    };
    for (const Case& c :
         {Case{&frame.m_blackTexture, 32, 0x000000}, Case{&frame.m_whiteTexture, 32, 0xFFFFFF},
          Case{&frame.m_redTexture, 32, 0xFF0000}, Case{&frame.m_greenTexture, 32, 0x00FF00},
          Case{&frame.m_blueTexture, 256, 0x0000FF}}) {
        ASSERT_TRUE(c.texture->IsCreated());
        EXPECT_EQ(c.texture->GetImage().Width(), c.side);
        EXPECT_EQ(c.texture->GetImage().Height(), c.side);
        EXPECT_EQ(c.texture->GetImage().Depth(), 8);
        // The last pixel of the last row is read, so a fill that stops short of the far corner is
        // noticed.
        EXPECT_EQ(c.texture->GetImage().PixelColor(c.side - 1, c.side - 1), c.color);
    }
    EXPECT_TRUE(frame.m_blackTexture.GetDecalTransparency());
    EXPECT_EQ(frame.m_blackTexture.GetTransparentColor(), 0x000000u);
    EXPECT_FALSE(frame.m_whiteTexture.GetDecalTransparency());
}

TEST_F(MainFrameTest, NewDiscardsTheWorkButKeepsSkeletonLibrariesModeAndSwitches) {
    CMainFrame& frame = Open();
    // The id is kept instead of the pointer, because a new scene may be allocated at the address
    // the old one had.
    std::uint64_t oldScene = frame.m_pScene->GetId();
    auto* shape = new CBodyShape;
    // Own() hands the raw pointer to the scene, so the test never deletes it. Once the scene is
    // replaced, m_pModelShape and m_pSelected would point to a shape that went with it, which is
    // why both are expected to be null after the reset.
    frame.m_pScene->Own(shape);
    frame.m_pScene->AddChild(shape);
    frame.m_pModelShape = shape;
    frame.m_pSelected = shape;
    MakeTriangle(frame.m_model, 1);
    ASSERT_TRUE(frame.SnapshotForUndo());
    frame.m_projectPath = "/work/run.kvr";
    ASSERT_TRUE(frame.m_eventLibrary.AddEvent("footstep"));
    ASSERT_GE(frame.m_skeletonAnim.Skeleton().CreateRoot("hip"), 0);
    frame.m_editMode = 3;
    frame.m_showAxes = false;
    frame.m_houseLights = true;
    frame.m_blueScreen = true;
    frame.m_textured = true;
    frame.m_playing = true;
    // Loop off, speed -1, distance 64, view 4 and group 2 all differ from the values expected
    // after the reset, so a field that the reset passes over fails its check below.
    frame.m_loop = false;
    frame.m_playSpeed = -1;
    frame.m_cameraDistance = 64;
    frame.m_cameraView = 4;
    frame.m_curFaceGroup = 2;
    frame.m_showModel = false;

    ASSERT_TRUE(frame.m_commands.Run(ID_FILE_NEW));

    ASSERT_NE(frame.m_pScene, nullptr);
    EXPECT_NE(frame.m_pScene->GetId(), oldScene);
    EXPECT_EQ(frame.m_pModelShape, nullptr);
    EXPECT_EQ(frame.m_pSelected, nullptr);
    EXPECT_EQ(DirLightCount(*frame.m_pScene), 1);
    EXPECT_EQ(frame.m_model.VertexCount(), 0);
    EXPECT_FALSE(frame.m_undoAvailable);
    EXPECT_TRUE(frame.m_projectPath.empty());
    EXPECT_TRUE(frame.m_loop);
    EXPECT_FALSE(frame.m_playing);
    EXPECT_EQ(frame.m_playSpeed, 0.0f);
    EXPECT_EQ(frame.m_cameraDistance, 100.0);
    EXPECT_EQ(frame.m_cameraView, 0);
    EXPECT_EQ(frame.m_curFaceGroup, MESH_NONE);
    EXPECT_TRUE(frame.m_showModel);
    EXPECT_EQ(m_status.m_text, "No selection");
    EXPECT_TRUE(frame.m_redrawNeeded);
    // House lights and blue screen stay on and shape the new scene.
    EXPECT_EQ(frame.m_pScene->GetAmbientLight(), (C3dColor{0.8f, 0.8f, 0.8f}));
    ASSERT_NE(frame.m_pScene->GetBackground(), nullptr);
    // 256 pixels and blue show that the new scene took the blue screen texture; a plain reset
    // would give the 32 pixel black one. Likewise the ambient level above is 0.8 where a fresh
    // frame has 0.4.
    EXPECT_EQ(frame.m_pScene->GetBackground()->GetImage().Width(), 256);
    EXPECT_EQ(frame.m_pScene->GetBackground()->GetImage().PixelColor(0, 0), 0x0000FFu);
    // What a reset keeps.
    EXPECT_EQ(frame.m_eventLibrary.Names(), std::vector<std::string>{"footstep"});
    EXPECT_EQ(frame.m_skeletonAnim.Skeleton().FindJoint("hip"), 0);
    EXPECT_EQ(frame.m_editMode, 3);
    EXPECT_TRUE(frame.m_textured);
    EXPECT_TRUE(frame.m_houseLights);
}

// There is one level of undo: restoring consumes the snapshot, and the command is enabled only
// while one is held.
TEST_F(MainFrameTest, UndoRestoresTheSnapshotOnceThenSaysItCannot) {
    CMainFrame& frame = Open();
    EXPECT_FALSE(frame.m_commands.IsEnabled(ID_EDIT_UNDO));
    // The handler is called directly because the command is disabled here. It has to cope with a
    // missing snapshot by itself and answer with a message.
    frame.OnUndo();
    EXPECT_EQ(m_prompter.Captions(), std::vector<std::string>{"Can't undo."});

    MakeTriangle(frame.m_model, 1);
    ASSERT_TRUE(frame.SnapshotForUndo());
    EXPECT_TRUE(frame.m_commands.IsEnabled(ID_EDIT_UNDO));
    // One edit changes a value and the next changes a count, so the undo has to bring back both: x
    // goes 1, 9, 1 and the vertex count 3, 4, 3.
    frame.m_model.Vertices()[0].x = 9;
    frame.m_model.AddVertex({5, 5, 5});

    ASSERT_TRUE(frame.m_commands.Run(ID_EDIT_UNDO));
    EXPECT_EQ(frame.m_model.VertexCount(), 3);
    EXPECT_EQ(frame.m_model.Vertices()[0].x, 1.0f);
    EXPECT_EQ(frame.m_model.TriangleCount(), 1);
    EXPECT_FALSE(frame.m_undoAvailable);
    EXPECT_FALSE(frame.m_commands.IsEnabled(ID_EDIT_UNDO));
    EXPECT_TRUE(frame.m_redrawNeeded);

    frame.OnUndo();
    // The prompter keeps its history through the test, so the second refusal is appended to the
    // first. The successful undo in between asked nothing.
    EXPECT_EQ(m_prompter.Captions(), (std::vector<std::string>{"Can't undo.", "Can't undo."}));
    EXPECT_EQ(frame.m_model.VertexCount(), 3);
}

TEST_F(MainFrameTest, CommandsOfThisWindowRunThroughTheTable) {
    CMainFrame& frame = Open();
    ASSERT_TRUE(frame.m_commands.Run(ID_APP_ABOUT));
    ASSERT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(m_prompter.Questions()[0].kind, "ShowAbout");

    // The check mark of this command mirrors m_onDemandRedraw, the switch that stops OnIdle from
    // rendering just because the clock moved.
    EXPECT_FALSE(frame.m_commands.IsChecked(ID_VIEW_CURSOR));
    ASSERT_TRUE(frame.m_commands.Run(ID_VIEW_CURSOR));
    EXPECT_TRUE(frame.m_onDemandRedraw);
    EXPECT_TRUE(frame.m_commands.IsChecked(ID_VIEW_CURSOR));

    // Cleared first, because a fresh working set already has a redraw pending and the check after
    // the command would pass without it.
    frame.m_redrawNeeded = false;
    ASSERT_TRUE(frame.m_commands.Run(ID_VIEW_REFRESH));
    EXPECT_TRUE(frame.m_redrawNeeded);

    // Commands without behaviour stay disabled and do nothing.
    EXPECT_FALSE(frame.m_commands.Run(ID_MODEL_MAKE_BODY_PARTS));
    EXPECT_FALSE(frame.m_commands.IsEnabled(ID_MODEL_MAKE_BODY_PARTS));
}

TEST_F(MainFrameTest, StatusTextIsFormattedAndCutTo255Characters) {
    CMainFrame& frame = Open();
    frame.ShowStatus("Opened: %s (%d)", "walk.bvh", 12);
    EXPECT_EQ(m_status.m_text, "Opened: walk.bvh (12)");

    std::string longName(400, 'x');
    frame.ShowStatus("Opened: %s", longName.c_str());
    EXPECT_EQ(m_status.m_text.size(), CMainFrame::STATUS_MAX_LENGTH);
    // The prefix "Opened: " takes 8 characters, which leaves 247 of the 255 for the name.
    EXPECT_EQ(m_status.m_text, "Opened: " + std::string(247, 'x'));

    // A two-byte character straddling the cut is dropped whole.
    std::string accented = std::string(254, 'a') + "\xC3\xA9" + "tail";
    // The accented letter takes bytes 255 and 256 of the text. Cutting at 255 would keep its first
    // byte alone, which is invalid UTF-8, so the result ends after the 254 letters before it.
    frame.ShowStatus("%s", accented.c_str());
    EXPECT_EQ(m_status.m_text, std::string(254, 'a'));
    // One that ends exactly at the cut is kept.
    std::string fits = std::string(253, 'a') + "\xC3\xA9" + "tail";
    // Here the letter takes bytes 254 and 255, so the text fills the limit exactly.
    frame.ShowStatus("%s", fits.c_str());
    EXPECT_EQ(m_status.m_text, std::string(253, 'a') + "\xC3\xA9");
}

TEST_F(MainFrameTest, SelectionStatusNamesTheShape) {
    CMainFrame& frame = Open();
    auto* shape = new CBodyShape;
    shape->SetName("torso");
    frame.m_pScene->Own(shape);
    frame.m_pScene->AddChild(shape);
    frame.SetSelection(shape);
    // This shape is not the model shape, so the status holds its name alone, without a face or a
    // vertex.
    EXPECT_EQ(m_status.m_text, "Selected: torso");
    EXPECT_EQ(frame.m_pSelected, shape);

    // A picked face of the model shape: the hit moves onto its nearest corner.
    ShowTwoTriangles(frame);
    int a, b, c;
    // The shown mesh has its own vertex numbers, so the corners are read from it and not assumed
    // from the model. The third corner, c, is the one at (0, 0, 10).
    ASSERT_TRUE(frame.m_displayModel.GetTriangle(1, a, b, c));
    frame.m_pickedFace = 1;
    // The squared distance to (0, 0, 10) is 0.16 + 1.5625 + 4, about 5.7; to the other two corners
    // it is above 65. The hit point therefore snaps to corner c, and the status shows the corner's
    // coordinates, not the clicked ones.
    frame.m_hitPoint = {0.4f, 1.25f, 8.0f};
    frame.SetSelection(frame.m_pModelShape);
    EXPECT_EQ(frame.m_nearVertex, c);
    EXPECT_EQ(frame.m_hitPoint, (C3dVector{0, 0, 10}));
    EXPECT_EQ(m_status.m_text,
              "Selected: pair (face 1 @ 0.0,0.0,10.0 near vert " + std::to_string(c) + ")");

    frame.m_redrawNeeded = false;
    // Deselecting also drops the picked face and the near vertex, which mean something only for
    // the shape that was hit.
    frame.SetSelection(nullptr);
    EXPECT_EQ(m_status.m_text, "No selection");
    EXPECT_EQ(frame.m_pickedFace, -1);
    EXPECT_EQ(frame.m_nearVertex, -1);
    EXPECT_TRUE(frame.m_redrawNeeded);
}

TEST_F(MainFrameTest, FirstStartUsesTheDefaultSettings) {
    CMainFrame& frame = Open();
    EXPECT_EQ(frame.m_windowRect, (WindowRect{50, 50, 300, 350}));
    // Nothing stored: the window shell opens its first window instead.
    EXPECT_FALSE(frame.m_windowRectStored);
    EXPECT_EQ(frame.m_controlDevice, 0);
    EXPECT_EQ(frame.m_controlObject, 0);
    EXPECT_EQ(frame.m_controlType, 0);
    EXPECT_TRUE(frame.m_showSelectionBox);
    EXPECT_TRUE(frame.m_showHitPoint);
}

TEST_F(MainFrameTest, SettingsAreReadAtStartAndWrittenBackAtDestruction) {
    // Filled in before Open(), because the frame reads its settings while it starts. A key is the
    // section, a slash and the value's name; the backslash belongs to the section. Switches are
    // stored as 0 or 1.
    m_settings.m_values = {{"Settings/ControlDevice", 2},    {"Settings/ControlObject", 1},
                           {"Settings/ControlType", 1},      {"Settings\\Window/Top", 11},
                           {"Settings\\Window/Left", 22},    {"Settings\\Window/Width", 333},
                           {"Settings\\Window/Height", 444}, {"Settings\\Options/ViewSel", 0},
                           {"Settings\\Options/ViewHit", 0}};
    m_settings.m_recent = {"/m/a.obj"};
    CMainFrame& frame = Open();
    EXPECT_EQ(frame.m_controlDevice, 2);
    EXPECT_EQ(frame.m_controlObject, 1);
    EXPECT_EQ(frame.m_controlType, 1);
    // WindowRect is ordered left, top, width, height, while the stored list names Top first: Top
    // 11 and Left 22 become {22, 11, ...}.
    EXPECT_EQ(frame.m_windowRect, (WindowRect{22, 11, 333, 444}));
    EXPECT_TRUE(frame.m_windowRectStored);
    EXPECT_FALSE(frame.m_showSelectionBox);
    EXPECT_FALSE(frame.m_showHitPoint);
    EXPECT_EQ(frame.m_recentFiles.Paths(), std::vector<std::string>{"/m/a.obj"});

    frame.m_windowRect = {5, 6, 700, 800};
    frame.m_showHitPoint = true;
    frame.m_controlDevice = 1;
    frame.m_recentFiles.Add("/m/b.obj");
    // Emptied so that whatever the map holds afterwards was written by the destructor. Values the
    // test left alone, such as ControlObject and ViewSel, must be written too, not just the
    // changed ones.
    m_settings.m_values.clear();
    // Destroys the frame, so the reference frame must not be used below this line; the checks read
    // the seams instead.
    m_frame.reset();

    EXPECT_EQ(m_settings.m_values, (std::map<std::string, int>{{"Settings/ControlDevice", 1},
                                                               {"Settings/ControlObject", 1},
                                                               {"Settings/ControlType", 1},
                                                               {"Settings\\Window/Top", 6},
                                                               {"Settings\\Window/Left", 5},
                                                               {"Settings\\Window/Width", 700},
                                                               {"Settings\\Window/Height", 800},
                                                               {"Settings\\Options/ViewSel", 0},
                                                               {"Settings\\Options/ViewHit", 1}}));
    // The list is ordered newest first, so the added path goes in front of the one loaded at
    // start.
    EXPECT_EQ(m_settings.m_recent, (std::vector<std::string>{"/m/b.obj", "/m/a.obj"}));
    // The scene is detached from the window before it goes.
    EXPECT_EQ(m_wnd.GetScene(), nullptr);
    EXPECT_EQ(m_status.m_text, "No selection");
}

// One row of the render rule. clockMoved selects the time passed to the second OnIdle call, and
// renders is both its expected return value and whether one more frame is drawn.
struct IdleCase {
    const char* name;
    bool onDemand;
    bool redrawRequested;
    bool clockMoved;
    bool renders;
};

class IdleRuleTest : public MainFrameTest, public testing::WithParamInterface<IdleCase> {};

TEST_P(IdleRuleTest, RendersOnRequestOrWhenTheClockMovedUnlessOnDemand) {
    const IdleCase& c = GetParam();
    CMainFrame& frame = Open();
    frame.m_onDemandRedraw = c.onDemand;
    // The first idle call renders (a fresh working set asked for a redraw) and sets the clock.
    ASSERT_TRUE(frame.OnIdle(1000));
    ASSERT_FALSE(frame.m_redrawNeeded);
    // Counted after the first render, so the checks below see only what the second idle call adds.
    int frames = m_wnd.GetFrameCount();

    if (c.redrawRequested) {
        frame.RequestRedraw();
    }
    // For example, OnDemandClockMoved passes 1001 after 1000 with no request: the result is false
    // and the frame count stays. ContinuousClockMoved passes the same times and draws one frame.
    EXPECT_EQ(frame.OnIdle(c.clockMoved ? 1001 : 1000), c.renders);
    EXPECT_EQ(m_wnd.GetFrameCount(), frames + (c.renders ? 1 : 0));
    EXPECT_FALSE(frame.m_redrawNeeded);
}

// GoogleTest uses the name field as the suffix of the test name, so it has to be unique in the
// list and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleRuleTest,
    testing::Values(IdleCase{"ContinuousSameClock", false, false, false, false},
                    IdleCase{"ContinuousClockMoved", false, false, true, true},
                    IdleCase{"ContinuousRequested", false, true, false, true},
                    IdleCase{"OnDemandClockMoved", true, false, true, false},
                    IdleCase{"OnDemandRequested", true, true, false, true},
                    IdleCase{"OnDemandRequestedClockMoved", true, true, true, true}),
    [](const testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

TEST_F(MainFrameTest, ABurstOfRequestsCostsOneRenderAndNoSceneRendersNothing) {
    CMainFrame& frame = Open();
    frame.m_onDemandRedraw = true;
    // Uses up the redraw that a fresh working set asks for, so that the burst below starts with
    // nothing pending.
    frame.OnIdle(1);
    int frames = m_wnd.GetFrameCount();
    for (int i = 0; i < 5; ++i) {
        frame.RequestRedraw();
    }
    // The request is a flag and not a counter: the first idle call clears all five at once, and
    // the next has nothing to do. The time moves on with each call, but in on-demand mode that
    // alone renders nothing.
    EXPECT_TRUE(frame.OnIdle(2));
    EXPECT_FALSE(frame.OnIdle(3));
    EXPECT_EQ(m_wnd.GetFrameCount(), frames + 1);

    // Without a scene the window draws nothing and reports it; the request is still consumed.
    m_wnd.SetScene(nullptr);
    frame.RequestRedraw();
    EXPECT_FALSE(frame.OnIdle(4));
    EXPECT_FALSE(frame.m_redrawNeeded);
}

TEST_F(MainFrameTest, ModelShapeAtRestStandsInTheSceneWithTheSwitchesLook) {
    CMainFrame& frame = Open();
    frame.ShowModelAtRest(); // nothing to show yet
    EXPECT_EQ(frame.m_pModelShape, nullptr);
    // Switched off before the shape exists, so the shape has to take its look from the switch when
    // it is built.
    frame.m_solid = false;
    ShowTwoTriangles(frame);
    ASSERT_NE(frame.m_pModelShape, nullptr);
    CBodyShape& shape = *frame.m_pModelShape;
    EXPECT_EQ(shape.GetParent(), frame.m_pScene.get());
    EXPECT_TRUE(frame.m_pScene->GetOwned().Contains(&shape));
    EXPECT_EQ(shape.FaceCount(), 2);
    EXPECT_EQ(shape.GetName(), "pair");
    EXPECT_FALSE(shape.IsSolid());
    // A model without normals is given them to be lit.
    EXPECT_EQ(frame.m_model.NormalCount(), 4);
    // A second call does not stack a second shape.
    frame.ShowModelAtRest();
    EXPECT_EQ(frame.m_pModelShape, &shape);

    // Selected first, because removing the shape must also clear a selection that points to it.
    // After the removal the local reference shape must not be used.
    frame.SetSelection(&shape);
    frame.RemoveModelShape();
    EXPECT_EQ(frame.m_pModelShape, nullptr);
    EXPECT_EQ(frame.m_pSelected, nullptr);
    EXPECT_EQ(m_status.m_text, "No selection");
    // The count shows that the shape left the set of objects the scene owns, and not just its list
    // of children.
    EXPECT_EQ(frame.m_pScene->GetOwned().Count(), 2u); // the light and the background
}

// A 70 x 45 grid read as an OBJ without texture coordinates reads: the default texture corners
// 0, 1, 2 of every triangle split each vertex into up to three wedges, more than the working
// mesh holds, so the shown copy cannot be sectioned.
TEST_F(MainFrameTest, AModelTooLargeToSectionIsShownWholeAndStillTraces) {
    CMainFrame& frame = Open();
    CMesh& model = frame.m_model;
    // Gives 71 * 46 = 3266 vertices and 2 * 70 * 45 = 6300 triangles. With up to three wedges per
    // vertex, the split copy could need up to 9798 vertices.
    const int width = 70, height = 45;
    for (int j = 0; j <= height; ++j) {
        for (int i = 0; i <= width; ++i) {
            model.AddVertex({float(i), float(j), 0});
        }
    }
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // A row holds width + 1 = 71 vertices, so c is the vertex one row on from a. The first
            // cell has a = 0, b = 1, c = 71 and d = 72 and yields (0, 1, 72) and (0, 72, 71), both
            // wound the same way.
            const int a = j * (width + 1) + i, b = a + 1, c = a + width + 1, d = c + 1;
            model.AddTriangle(a, b, d);
            model.AddTriangle(a, d, c);
        }
    }
    model.EnsureDefaults();
    frame.ShowModelAtRest();
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_FALSE(frame.m_displayModel.IsSectioned());
    EXPECT_EQ(frame.m_pModelShape->FaceCount(), 2 * width * height);

    // Traced, the default corners (0, 0), (0, 0.999), (0.999, 0) draw one triangle's outline.
    ASSERT_TRUE(frame.m_commands.Run(ID_MATERIALS_TRACE));
    const CKvrTexture* map = frame.m_textureLibrary.FindTexture("skin");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetImage().PixelColor(0, 128), 0xFFFFFFu);
    EXPECT_EQ(map->GetImage().PixelColor(128, 0), 0xFFFFFFu);
    // All triangles share the same texture corners, so their outlines coincide along the left
    // column, the top row and one diagonal. Pixel (64, 64) lies inside that outline and has to
    // keep the blue background.
    EXPECT_EQ(map->GetImage().PixelColor(64, 64), 0x0000FFu);
}

// The pointer to member lets one test body read whichever switch the row names, through
// frame.*c.member.
struct SwitchCase {
    const char* name;
    CommandId command;
    bool CMainFrame::*member;
    bool initial;
};

class ModelSwitchTest : public MainFrameTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(ModelSwitchTest, TogglesItsSwitchAndShowsItAsTheCheck) {
    const SwitchCase& c = GetParam();
    CMainFrame& frame = Open();
    // The model is shown first because a command such as ID_MODEL_VISIBLE is disabled while there
    // are no body parts.
    ShowTwoTriangles(frame);
    EXPECT_EQ(frame.*c.member, c.initial);
    EXPECT_EQ(frame.m_commands.IsChecked(c.command), c.initial);
    ASSERT_TRUE(frame.m_commands.Run(c.command));
    EXPECT_EQ(frame.*c.member, !c.initial);
    EXPECT_EQ(frame.m_commands.IsChecked(c.command), !c.initial);
    ASSERT_TRUE(frame.m_commands.Run(c.command));
    EXPECT_EQ(frame.*c.member, c.initial);
}

INSTANTIATE_TEST_SUITE_P(
    Model, ModelSwitchTest,
    testing::Values(SwitchCase{"Visible", ID_MODEL_VISIBLE, &CMainFrame::m_showModel, true},
                    SwitchCase{"Solid", ID_MODEL_SOLID, &CMainFrame::m_solid, true},
                    SwitchCase{"IgnorePosition", ID_MODEL_IGNORE_POSITION,
                               &CMainFrame::m_ignorePosition, false},
                    SwitchCase{"VariableLod", ID_MODEL_VARIABLE_LOD, &CMainFrame::m_variableLod,
                               true}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST_F(MainFrameTest, SolidAndVisibleActOnTheModelShape) {
    CMainFrame& frame = Open();
    EXPECT_FALSE(frame.m_commands.IsEnabled(ID_MODEL_VISIBLE)); // no body parts
    ShowTwoTriangles(frame);
    EXPECT_TRUE(frame.m_commands.IsEnabled(ID_MODEL_VISIBLE));

    ASSERT_TRUE(frame.m_commands.Run(ID_MODEL_SOLID));
    EXPECT_FALSE(frame.m_pModelShape->IsSolid());
    ASSERT_TRUE(frame.m_commands.Run(ID_MODEL_SOLID));
    EXPECT_TRUE(frame.m_pModelShape->IsSolid());

    ASSERT_TRUE(frame.m_commands.Run(ID_MODEL_VISIBLE));
    EXPECT_EQ(frame.m_pModelShape, nullptr);
    // Hidden, the wireframe switch still holds for when it shows again.
    ASSERT_TRUE(frame.m_commands.Run(ID_MODEL_SOLID));
    ASSERT_TRUE(frame.m_commands.Run(ID_MODEL_VISIBLE));
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_FALSE(frame.m_pModelShape->IsSolid());
    EXPECT_EQ(frame.m_pModelShape->FaceCount(), 2);
}

TEST_F(MainFrameTest, RefreshRebuildsTheShapeInPlaceAndNeverLeavesASelectionPastTheMesh) {
    CMainFrame& frame = Open();
    ShowTwoTriangles(frame);
    // A place away from the origin, so that a rebuilt shape put back at rest would be noticed.
    frame.m_pModelShape->SetPosition({3, 4, 5});
    frame.SetSelection(frame.m_pModelShape);
    frame.m_selectedVertices.SetBits(0, 4);
    frame.m_selectedFaces.SetBits(0, 2);

    // An edit that renumbers nothing keeps the selection and the selected shape.
    frame.m_model.SetTriangleGroup(1, 0);
    // The argument decides about the element selection: true carries it over to the rebuilt mesh,
    // false empties it. The shape's position and its being selected survive in this case.
    frame.RefreshModelDisplay(true);
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_EQ(frame.m_pModelShape->GetPosition(), (C3dVector{3, 4, 5}));
    EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 4);
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 2);

    // The model loses a triangle and a vertex: what the shown mesh no longer has is dropped.
    ASSERT_TRUE(frame.m_model.DeleteTriangle(1));
    // Only triangle 1 used vertex 3, so with that triangle already deleted the vertex goes without
    // touching triangle 0.
    ASSERT_TRUE(frame.m_model.DeleteVertex(3, true));
    frame.RefreshModelDisplay(true);
    EXPECT_EQ(frame.m_pModelShape->FaceCount(), 1);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 3);
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 1);
    // The bit left over is face 0, the triangle that still exists, and not just any single bit.
    EXPECT_EQ(frame.m_selectedFaces.FindSet(0, 1), 0);

    frame.RefreshModelDisplay(false);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 0);
    EXPECT_EQ(frame.m_pModelShape->GetPosition(), (C3dVector{3, 4, 5}));
}

// The shown vertex at a position; -1 when none stands there.
int ShownVertexAt(const CMesh& shown, const C3dVector& position) {
    // Compares coordinates exactly and returns the lowest match. A position used in two sections
    // may be shown more than once, so callers should ask for one that belongs to a single
    // triangle.
    for (int v = 0; v < shown.VertexCount(); ++v) {
        if (shown.Vertices()[static_cast<std::size_t>(v)] == position) {
            return v;
        }
    }
    return -1;
}

TEST_F(MainFrameTest, AKeptSelectionFollowsItsModelElementsIntoTheRebuiltMesh) {
    CMainFrame& frame = Open();
    ShowTwoTriangles(frame);
    // Only triangle 0 has a corner at (10, 0, 0), so the lookup is unambiguous before and after
    // the rebuild.
    int corner = ShownVertexAt(frame.m_displayModel, {10, 0, 0});
    ASSERT_GE(corner, 0);
    frame.m_selectedVertices.SetBits(corner, 1);
    frame.m_selectedFaces.SetBits(0, 1); // model triangle 0, in the first section

    // Swapping the triangles' groups swaps the sections: model triangle 0 is shown second.
    frame.m_model.SetTriangleGroup(0, 1);
    frame.m_model.SetTriangleGroup(1, 0);
    frame.RefreshModelDisplay(true);

    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 1);
    EXPECT_TRUE(frame.m_selectedFaces.IsSet(1));
    int moved = ShownVertexAt(frame.m_displayModel, {10, 0, 0});
    // Makes sure the vertex really got a new number; otherwise the last check would also pass if
    // the old bit had simply been left in place.
    EXPECT_NE(moved, corner);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 1);
    EXPECT_TRUE(frame.m_selectedVertices.IsSet(moved));
}

TEST_F(MainFrameTest, UndoShowsTheRestoredModelAndClearsTheSelection) {
    CMainFrame& frame = Open();
    ShowTwoTriangles(frame);
    ASSERT_TRUE(frame.SnapshotForUndo());
    ASSERT_TRUE(frame.m_model.DeleteTriangle(1));
    frame.RefreshModelDisplay(false);
    ASSERT_EQ(frame.m_pModelShape->FaceCount(), 1);
    // Face 0 and vertices 0 to 2 exist in the restored mesh as well, so trimming the sets to its
    // size would leave them set. Only a real clearing by the undo gives the zero counts below.
    frame.m_selectedFaces.SetBits(0, 1);
    frame.m_selectedVertices.SetBits(0, 3);

    ASSERT_TRUE(frame.m_commands.Run(ID_EDIT_UNDO));
    ASSERT_NE(frame.m_pModelShape, nullptr);
    EXPECT_EQ(frame.m_pModelShape->FaceCount(), 2);
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 0);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
    // Going back is itself a change to the working set, so the frame still counts as modified.
    EXPECT_TRUE(frame.IsModified());
}

// One click in one edit mode. The two toggled fields are the numbers of selected vertices and
// faces expected after the first click; a second click at the same place has to bring both back to
// 0.
struct PickCase {
    const char* name;
    int mode;
    C3dVector at; // the world point clicked; far off the model for a click on nothing
    bool selectsModel;
    const char* status;
    int toggledVertices;
    int toggledFaces;
};

class PickTest : public MainFrameTest, public testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, AClickSelectsAndTogglesByTheEditMode) {
    const PickCase& c = GetParam();
    CMainFrame& frame = Open();
    ShowTwoTriangles(frame);
    frame.m_editMode = c.mode;
    // Project() returns homogeneous screen coordinates, so x and y are divided by w before they
    // are cut to whole pixels.
    C3dProjection screen = m_wnd.GetViewport().Project(c.at);
    int x = static_cast<int>(screen.x / screen.w);
    int y = static_cast<int>(screen.y / screen.w);

    m_wnd.Click(x, y);
    EXPECT_EQ(frame.m_pSelected, c.selectsModel ? frame.m_pModelShape : nullptr);
    EXPECT_EQ(m_status.m_text, c.status);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), c.toggledVertices);
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), c.toggledFaces);
    // The markers of what is selected hang below the model shape.
    if (c.toggledVertices + c.toggledFaces > 0) {
        ASSERT_NE(frame.m_pSelectionMarkers, nullptr);
        EXPECT_EQ(frame.m_pSelectionMarkers->GetParent(), frame.m_pModelShape);
    }

    // The same click again takes the element back out.
    m_wnd.Click(x, y);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
    EXPECT_EQ(frame.m_selectedFaces.CountSet(), 0);
}

// In mode 3 the click at (2, 2, 0) is nearest to vertex 0, with squared distance 8 against 68 for
// the other two corners. In mode 2 the click at (7, 2, 0) is nearest to vertex 1, with 13 against
// 53 and 113. Mode 0 selects the shape without naming a face, and mode 1 does not select the model
// even when it is hit.
INSTANTIATE_TEST_SUITE_P(
    Modes, PickTest,
    testing::Values(PickCase{"ObjectOnTheModel", 0, {2, 2, 0}, true, "Selected: pair", 0, 0},
                    PickCase{"ObjectOnNothing", 0, {40, 30, 0}, false, "No selection", 0, 0},
                    PickCase{"SkeletonOnTheModel", 1, {2, 2, 0}, false, "No selection", 0, 0},
                    PickCase{"FacesOnTheModel",
                             3,
                             {2, 2, 0},
                             true,
                             "Selected: pair (face 0 @ 0.0,0.0,0.0 near vert 0)",
                             0,
                             1},
                    PickCase{"VerticesOnTheModel",
                             2,
                             {7, 2, 0},
                             true,
                             "Selected: pair (face 0 @ 10.0,0.0,0.0 near vert 1)",
                             1,
                             0}),
    [](const testing::TestParamInfo<PickCase>& info) { return info.param.name; });

} // namespace
