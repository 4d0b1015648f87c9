/*
 * Sets up and tears down the program's working set, and runs selection, status text, undo and idle
 * rendering on it. The constructor makes the colour textures, reads the settings and binds the
 * commands; Create then resets the working set, which is where a scene first exists. Command
 * handlers change the shared members and call RequestRedraw, and OnIdle later turns that flag into
 * one rendered frame. A click travels from the 3D window through OnPick to SetSelection, which
 * rebuilds the overlays and then writes the status line. The scene owns the shapes and overlays,
 * so the raw pointers to them hold only until DeleteScene resets them.
 */
#include "app/CMainFrame.h"

#include "app/CAnimationCommands.h"
#include "app/CControlCommands.h"
#include "app/CEditModeCommands.h"
#include "app/CEventCommands.h"
#include "app/CGroupCommands.h"
#include "app/CLodCommands.h"
#include "app/CPlaybackCommands.h"
#include "app/CSelectCommands.h"
#include "app/CSkeletonCommands.h"
#include "app/CTextureCommands.h"
#include "kit/C3dDirLight.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dWnd.h"
#include "platform/CPrompter.h"
#include "platform/CSettings.h"
#include "platform/CStatusSink.h"
#include "skeleton/CBodyShape.h"
#include "view/COverlays.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <new>
#include <system_error>

namespace {

// The same section names serve ReadSettings and WriteSettings; a name changed for one of them
// alone would lose the stored values.
const char* const kSettings = "Settings";
const char* const kWindow = "Settings\\Window";
const char* const kOptions = "Settings\\Options";
// What a settings read gives for a value that is not stored.
constexpr int kNotStored = std::numeric_limits<int>::min();

// Returns the directory with exactly one separator added when it has none at its end, so a file
// name can be appended directly: "/data" becomes "/data/", while the root "/" stays as it is. When
// the directory cannot be read the result is empty, without a separator.
std::string WorkingDirectory() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    if (error) {
        return {};
    }
    std::string text = path.string();
    if (text.empty() || text.back() != std::filesystem::path::preferred_separator) {
        text += std::filesystem::path::preferred_separator;
    }
    return text;
}

// Cutting formatted text at a byte count may split a UTF-8 sequence; the broken tail is dropped
// so the status bar never shows a replacement character.
void DropBrokenUtf8Tail(std::string& text) {
    // lead ends one past the byte that starts the last sequence, and continuation counts the bytes
    // after it. Text ending in E2 82 gives continuation 1 and length 3; 1 + 1 < 3, so both bytes
    // go. With E2 82 AC the count is 2 + 1 = 3, the sequence is complete and the text stays.
    std::size_t lead = text.size();
    int continuation = 0;
    while (lead > 0 && continuation < 4 &&
           (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuation;
    }
    // Empty text, or a short text of nothing but continuation bytes, has no lead byte to judge by
    // and is left alone.
    if (lead == 0) {
        return;
    }
    unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    int length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (length > 1 && continuation + 1 < length) {
        text.resize(lead - 1);
    }
}

// The picked face's part of the selection and playback lines.
std::string FaceStatus(int face, const C3dVector& hit, int nearVertex) {
    // Room for three coordinates of the largest floats.
    char text[200];
    // The largest float prints as 39 digits, so with sign and decimal a coordinate takes at most
    // 42 characters. Three of them make 126, and the fixed words, commas and two full-length
    // integers add 43, which gives 169 of the 200 bytes.
    std::snprintf(text, sizeof text, "face %d @ %3.1f,%3.1f,%3.1f near vert %d", face,
                  double(hit.x), double(hit.y), double(hit.z), nearVertex);
    return text;
}

} // namespace

// The bound commands capture this, so the frame has to stay at one address; the deleted copy
// operations keep it there. No scene exists until Create runs, which is why methods that may run
// earlier test m_pScene.
CMainFrame::CMainFrame(CPrompter& prompter, CSettings& settings, CStatusSink& status, C3dWnd& wnd3d)
    : m_prompter(prompter), m_settings(settings), m_status(status), m_recentFiles(settings),
      m_textureLibrary(prompter), m_wnd3d(wnd3d), m_eventLibrary(prompter),
      m_workDir(WorkingDirectory()) {
    // The undo, display and posed copies take any model without reallocating.
    for (CMesh* mesh :
         std::initializer_list<CMesh*>{&m_displayModel, &m_posedModel, &m_undoModel}) {
        mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    }
    MakeColorTextures();
    ReadSettings();
    m_recentFiles.Load();
    BindCommands();
}

// The order matters: the controller goes before the scene, because it may be attached to a frame
// in it, and the scene goes before the textures. SetSelection still writes "No selection" to the
// status sink and WriteSettings still uses the settings, so both objects must outlive the frame.
CMainFrame::~CMainFrame() {
    // The window may outlive the frame; its clicks must not reach a frame that is gone.
    m_wnd3d.SetPickCallback({});
    m_wnd3d.SetFrontLayer({});
    WriteSettings();
    m_recentFiles.Save();
    m_pController.reset();
    for (CMesh* mesh :
         std::initializer_list<CMesh*>{&m_model, &m_displayModel, &m_posedModel, &m_undoModel}) {
        mesh->Release();
    }
    DeleteScene();
    SetSelection(nullptr);
    for (C3dTexture* texture :
         {&m_blackTexture, &m_whiteTexture, &m_redTexture, &m_greenTexture, &m_blueTexture}) {
        texture->Release();
    }
}

void CMainFrame::MakeColorTextures() {
    m_blackTexture.MakeSolidColor(32, 0, 0, 0);
    m_blackTexture.SetTransparentColor(0, 0, 0);
    m_blackTexture.SetDecalTransparency(true);
    m_whiteTexture.MakeSolidColor(32, 255, 255, 255);
    m_redTexture.MakeSolidColor(32, 255, 0, 0);
    m_greenTexture.MakeSolidColor(32, 0, 255, 0);
    m_blueTexture.MakeSolidColor(256, 0, 0, 255);
}

void CMainFrame::ReadSettings() {
    m_controlDevice = m_settings.GetInt(kSettings, "ControlDevice", 0);
    m_controlObject = m_settings.GetInt(kSettings, "ControlObject", 0);
    m_controlType = m_settings.GetInt(kSettings, "ControlType", 0);
    WindowRect defaults;
    m_windowRectStored = true;
    // One missing value is enough to clear m_windowRectStored, while the values that are stored
    // are still taken. With Left stored as 40 and Top missing, the rectangle gets left 40 and the
    // default top, and the flag ends false. A stored value equal to the smallest int counts as
    // missing.
    auto windowValue = [this](const char* name, int fallback) {
        int value = m_settings.GetInt(kWindow, name, kNotStored);
        if (value == kNotStored) {
            m_windowRectStored = false;
            return fallback;
        }
        return value;
    };
    m_windowRect.top = windowValue("Top", defaults.top);
    m_windowRect.left = windowValue("Left", defaults.left);
    m_windowRect.width = windowValue("Width", defaults.width);
    m_windowRect.height = windowValue("Height", defaults.height);
    m_showSelectionBox = m_settings.GetInt(kOptions, "ViewSel", 1) != 0;
    m_showHitPoint = m_settings.GetInt(kOptions, "ViewHit", 1) != 0;
}

// All four window values are written even when none was stored before, so the next start finds a
// complete rectangle.
void CMainFrame::WriteSettings() {
    m_settings.SetInt(kSettings, "ControlDevice", m_controlDevice);
    m_settings.SetInt(kSettings, "ControlObject", m_controlObject);
    m_settings.SetInt(kSettings, "ControlType", m_controlType);
    m_settings.SetInt(kWindow, "Top", m_windowRect.top);
    m_settings.SetInt(kWindow, "Left", m_windowRect.left);
    m_settings.SetInt(kWindow, "Width", m_windowRect.width);
    m_settings.SetInt(kWindow, "Height", m_windowRect.height);
    m_settings.SetInt(kOptions, "ViewSel", m_showSelectionBox ? 1 : 0);
    m_settings.SetInt(kOptions, "ViewHit", m_showHitPoint ? 1 : 0);
}

void CMainFrame::BindCommands() {
    BindFileCommands();
    BindModelSwitches();
    BindViewCommands();
    BindEditModeCommands(*this);
    BindSkeletonCommands(*this);
    BindGroupCommands(*this);
    BindSelectCommands(*this);
    BindLodCommands(*this);
    BindAnimationCommands(*this);
    BindControlCommands(*this);
    BindPlaybackCommands(*this);
    BindTextureCommands(*this);
    BindEventCommands(*this);
    // Bind takes the action, then the test for the check mark, then the test for being enabled;
    // the empty braces leave out the check mark. Undo is thus enabled just while a snapshot is
    // held.
    m_commands.Bind(
        ID_EDIT_UNDO, [this] { OnUndo(); }, {}, [this] { return m_undoAvailable; });
    m_commands.Bind(
        ID_VIEW_CURSOR, [this] { m_onDemandRedraw = !m_onDemandRedraw; },
        [this] { return m_onDemandRedraw; });
    m_commands.Bind(ID_VIEW_REFRESH, [this] { RequestRedraw(); });
    m_commands.Bind(ID_APP_ABOUT, [this] { m_prompter.ShowAbout(); });
}

void CMainFrame::BindModelSwitches() {
    m_commands.Bind(
        ID_MODEL_VISIBLE,
        [this] {
            // The flag flips before the refresh because the rebuild reads it to decide whether the
            // model shape is made at all.
            m_showModel = !m_showModel;
            RefreshModelDisplay(true);
        },
        [this] { return m_showModel; }, [this] { return m_model.VertexCount() > 0; });
    m_commands.Bind(
        ID_MODEL_SOLID,
        [this] {
            m_solid = !m_solid;
            ApplySolid();
        },
        [this] { return m_solid; });
    m_commands.Bind(
        ID_MODEL_IGNORE_POSITION, [this] { m_ignorePosition = !m_ignorePosition; },
        [this] { return m_ignorePosition; });
    m_commands.Bind(
        ID_MODEL_VARIABLE_LOD, [this] { m_variableLod = !m_variableLod; },
        [this] { return m_variableLod; });
}

// The view switches are set before the reset, since the reset reads m_houseLights for the ambient
// light and m_blueScreen for the background. The controller comes after it, because what it
// controls may be a frame of the new scene. The callbacks are installed even when no scene could
// be made; the result reports that failure.
bool CMainFrame::Create() {
    m_solid = true;
    m_textured = false;
    m_houseLights = false;
    m_blueScreen = false;
    bool created = ResetWorkingSet();
    CreateController();
    m_wnd3d.SetPickCallback([this](C3dFrame* picked, int x, int y) { OnPick(picked, x, y); });
    m_wnd3d.SetFrontLayer([this](const C3dShape& shape) { return DrawsInFront(shape); });
    SetSelection(nullptr);
    return created;
}

void CMainFrame::DeleteScene() {
    if (!m_pScene) {
        return;
    }
    // The skeleton owns its markers but they hang in the scene; they go first, and the skeleton
    // forgets the scene frame it measured against.
    m_skeletonAnim.Skeleton().DestroyMarkers();
    m_skeletonAnim.Skeleton().SetSceneFrame(nullptr);
    m_pScene->ClearBackground();
    // The window lets go of the scene before it is destroyed, so it never holds a pointer to a
    // dead one.
    m_wnd3d.SetScene(nullptr);
    // Every shape and overlay the frame made is owned by the scene and dies with it.
    m_pScene.reset();
    m_pPosedShape = nullptr;
    m_pModelShape = nullptr;
    m_pSelected = nullptr;
    m_pSelectionBox = nullptr;
    m_pSelectionMarkers = nullptr;
    m_pAxes = nullptr;
    m_pDividingPlane = nullptr;
}

// The light is optional: if it cannot be allocated, the scene still counts as made and is lit by
// the ambient light alone. Only a missing scene gives false.
bool CMainFrame::CreateScene() {
    m_pScene.reset(new (std::nothrow) C3dScene);
    if (!m_pScene) {
        return false;
    }
    auto* light = new (std::nothrow) C3dDirLight({0.8f, 0.8f, 0.8f});
    if (light != nullptr) {
        m_pScene->Own(light);
        m_pScene->AddChild(light);
        light->SetPosition({2, -2, 5});
        light->SetOrientation({-1, 1, -1}, {0, 1, 0});
    }
    return true;
}

// The old shapes, playback state and meshes are cleared before the new scene is made, so a failure
// there leaves an empty working set rather than half of the old one. Calling this discards the
// work without a question; callers that must ask do so first.
bool CMainFrame::ResetWorkingSet() {
    m_projectPath.clear();
    RequestRedraw();
    RemoveModelShape();

    // A reset keeps the user's skeleton, not the pose playback left on it.
    RestoreWorkingSkeleton();
    m_loop = true;
    m_playing = false;
    m_stepping = false;
    m_rebuildPosed = false;
    m_playSpeed = 0.0f;
    m_animTime = 0.0f;
    m_shownFrame = -1;
    m_posedPlacement.reset();

    for (CMesh* mesh :
         std::initializer_list<CMesh*>{&m_model, &m_undoModel, &m_displayModel, &m_posedModel}) {
        mesh->Clear();
    }
    m_animation.ClearAnimation();

    // DeleteScene also resets the pointers to shapes and overlays, so it must run before the
    // selection is cleared; otherwise clearing would try to remove overlays that died with the
    // scene.
    DeleteScene();
    m_curVertexGroup = MESH_NONE;
    m_curFaceGroup = MESH_NONE;
    m_selectedVertices.Clear();
    m_selectedFaces.Clear();
    m_modified = false;
    SetSelection(nullptr);

    if (!CreateScene()) {
        return false;
    }
    ApplyAmbientLight();
    // Distance and framing go back to their defaults before SetCameraView, which places the camera
    // from them. The window then gets the scene before UpdateBackground, which renders through
    // that window.
    m_cameraDistance = DEFAULT_CAMERA_DISTANCE;
    m_cameraFraming.Reset();
    SetCameraView(0);
    m_wnd3d.SetScene(m_pScene.get());
    m_orthographic = false;
    UpdateBackground();
    // The axes and the plane died with the old scene while their switches kept their state, so
    // they are built again here to match the menu's check marks.
    if (m_showAxes) {
        BuildAxes();
    }
    if (m_showDividingPlane) {
        BuildDividingPlane();
    }

    m_showModel = true;
    m_showSkeleton = true;
    ForgetUndo();
    return true;
}

void CMainFrame::ApplyAmbientLight() {
    if (m_pScene) {
        float level = m_houseLights ? 0.8f : 0.4f;
        m_pScene->SetAmbientLight({level, level, level});
    }
    RequestRedraw();
}

void CMainFrame::UpdateBackground() {
    m_wnd3d.Render(0.0);
    ShowBackground(m_blueScreen ? m_blueTexture : m_blackTexture);
}

void CMainFrame::ShowBackground(const C3dTexture& source) {
    if (!m_pScene) {
        return;
    }
    // The copy stays in the unique_ptr until the scene has accepted it, so an early return or a
    // refused Own deletes it. Once Own succeeds, release gives it up and the scene is its one
    // owner.
    auto copy = std::unique_ptr<C3dTexture>(new (std::nothrow) C3dTexture);
    if (!copy || !copy->LoadImage(source.GetImage())) {
        return;
    }
    copy->SetName(source.GetName());
    // The colour key is one packed number that is split into three bytes: 0x102030 is handed on as
    // 0x10, 0x20 and 0x30.
    std::uint32_t key = source.GetTransparentColor();
    copy->SetTransparentColor(std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key));
    copy->SetDecalTransparency(source.GetDecalTransparency());
    // Earlier copies stay owned by the scene until the scene is replaced.
    C3dTexture* shown = copy.get();
    if (m_pScene->Own(copy.get())) {
        copy.release();
        m_pScene->SetBackground(shown);
        RequestRedraw();
    }
    RequestRedraw();
}

void CMainFrame::ShowStatus(const char* format, ...) {
    char buffer[STATUS_MAX_LENGTH + 1];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf returns the length the whole text would have had. A result of 255 just fits the
    // 256-byte buffer, while 256 or more means the text was cut and its tail needs checking. A
    // negative result is an encoding error and shows as empty text.
    int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    std::string text = written < 0 ? std::string() : std::string(buffer);
    if (written > static_cast<int>(STATUS_MAX_LENGTH)) {
        DropBrokenUtf8Tail(text);
    }
    m_statusText = text;
    // Counts each call, even one that repeats the text already shown, so comparing counts reveals
    // a write that comparing texts would miss.
    ++m_statusWrites;
    m_status.SetStatusText(text);
}

void CMainFrame::ReportNotImplemented() {
    m_prompter.MessageOk("Sorry, this feature hasn't been implemented yet!");
    ShowStatus("Not implemented yet!");
}

void CMainFrame::ReportFailure() {
    m_prompter.MessageOk("Operation failed!");
    ShowStatus("Failed!");
}

// The result points at the frame's own shapes and meshes, so it describes the moment of the call.
// Take a fresh one after anything that rebuilds the shapes or overlays.
SelectionScene CMainFrame::PickingScene() const {
    SelectionScene scene;
    scene.editMode = m_editMode;
    scene.modelShape = m_pModelShape;
    scene.displayModel = &m_displayModel;
    scene.posedShape = m_pPosedShape;
    scene.posedModel = &m_posedModel;
    scene.dividingPlane = m_pDividingPlane;
    scene.skeleton = &m_skeletonAnim.Skeleton();
    scene.selectionBox = m_pSelectionBox;
    scene.selectionMarkers = m_pSelectionMarkers;
    scene.axes = m_pAxes;
    scene.overlayScale = m_cameraFraming.Scale();
    return scene;
}

void CMainFrame::OnPick(C3dFrame* picked, int x, int y) {
    // The state is built from the frame's own members, and nothing is copied back from it after
    // the call.
    PickState state{m_pickedFace, m_nearVertex, m_hitPoint, m_selectedVertices, m_selectedFaces};
    PickDecision decision =
        CPicking::ResolvePick(PickingScene(), m_wnd3d.GetViewport(), picked, x, y, state);
    // With keepSelection set, SetSelection is not called, so the selected shape, its overlays and
    // the status line stay as they are.
    if (!decision.keepSelection) {
        SetSelection(decision.select);
    }
}

void CMainFrame::ToggleSelectedElement() {
    PickState state{m_pickedFace, m_nearVertex, m_hitPoint, m_selectedVertices, m_selectedFaces};
    CPicking::ToggleSelectedElement(m_editMode, state);
}

void CMainFrame::RemoveSelectionOverlays() {
    COverlays::Remove(m_pSelectionBox);
    m_pSelectionBox = nullptr;
    COverlays::Remove(m_pSelectionMarkers);
    m_pSelectionMarkers = nullptr;
    RequestRedraw();
}

void CMainFrame::UpdateSelectionDisplay(bool announce) {
    RemoveSelectionOverlays();
    if (m_pSelected == nullptr) {
        m_pickedFace = -1;
        m_nearVertex = -1;
        return;
    }
    if (!m_pScene) {
        return;
    }
    // Taken after the old overlays were removed, so its box and marker pointers are null here.
    const SelectionScene scene = PickingScene();
    C3dShape* carrier = m_pSelected;
    if ((m_editMode == EDIT_MODE_VERTICES || m_editMode == EDIT_MODE_FACES) &&
        CPicking::ShownMesh(scene) != nullptr) {
        // The cubes stand on the shown mesh's elements in its own coordinates, so they hang
        // below the shown shape even while a skeleton marker or the plane is selected: below
        // that shape they would be moved by its place.
        carrier = CPicking::ShownShape(scene);
        // A cube per selected element can take a while on a large model; the text shows at once.
        if (announce) {
            ShowStatus("Updating selection...");
        }
    }
    SelectionOverlays overlays = CPicking::BuildSelectionOverlays(
        *m_pScene, scene, carrier, m_showSelectionBox, m_selectedVertices, m_selectedFaces);
    m_pSelectionBox = overlays.box;
    m_pSelectionMarkers = overlays.markers;
}

// The steps depend on their order. Updating the display with no shape first resets m_pickedFace to
// -1, so the corner search that follows starts from no face. The search may move m_hitPoint, so
// the status text is written after it, which also replaces "Updating selection...".
void CMainFrame::SetSelection(C3dShape* shape) {
    RemoveSelectionOverlays();
    m_pSelected = shape;
    UpdateSelectionDisplay(true);
    m_nearVertex = CPicking::NearestCorner(CPicking::MeshOfShape(PickingScene(), shape),
                                           m_pickedFace, m_hitPoint);
    if (shape == nullptr) {
        ShowStatus("No selection");
    } else if (m_pickedFace >= 0 && (shape == m_pModelShape || shape == m_pPosedShape)) {
        ShowStatus("Selected: %s (%s)", shape->GetName().c_str(),
                   FaceStatus(m_pickedFace, m_hitPoint, m_nearVertex).c_str());
    } else {
        ShowStatus("Selected: %s", shape->GetName().c_str());
    }
    RequestRedraw();
}

void CMainFrame::ShowFrameStatus() {
    if (m_editMode == EDIT_MODE_OBJECT || m_editMode == EDIT_MODE_SKELETON) {
        const int triangles = m_model.TriangleCount();
        std::string lod = "LOD = " + std::to_string(triangles) + " triangles";
        if (m_pickedFace >= 0) {
            lod += ", " + FaceStatus(m_pickedFace, m_hitPoint, m_nearVertex);
        }
        // The shown mesh is the posed one exactly while the posed shape stands in the scene.
        if (m_pPosedShape != nullptr) {
            ShowStatus("%s frame %d (%s)", m_animation.Path().c_str(), m_shownFrame, lod.c_str());
        } else {
            ShowStatus("%s (%s)", m_model.ObjectName().c_str(), lod.c_str());
        }
    }
    RequestRedraw();
}

void CMainFrame::ShowModelStatus() {
    ShowStatus("%s (LOD = %d triangles)", m_model.ObjectName().c_str(), m_model.TriangleCount());
}

// A new snapshot replaces the previous one. If the copy fails, undo is switched off altogether,
// since m_undoModel can no longer be relied on to hold the earlier state.
bool CMainFrame::SnapshotForUndo() {
    m_undoAvailable = m_undoModel.CopyFrom(m_model);
    return m_undoAvailable;
}

void CMainFrame::OnUndo() {
    if (!m_undoAvailable) {
        m_prompter.MessageOk("Can't undo.");
        return;
    }
    // A failed copy returns before ForgetUndo, so the snapshot stays on offer for another try.
    if (!m_model.CopyFrom(m_undoModel)) {
        ReportFailure();
        return;
    }
    // The snapshot is used up, so a second undo has nothing to bring back and there is no redo.
    // The selection is dropped in the refresh because its indices belong to the model that was
    // just replaced.
    ForgetUndo();
    MarkModified();
    RefreshModelDisplay(false);
}

bool CMainFrame::OnIdle(std::clock_t now) {
    // Without a request, a frame is drawn at most once per clock value, and not at all in
    // on-demand mode. If the last render was at clock 500, a call with 500 returns false and one
    // with 501 renders. The start value of -1 lets a first call at clock 0 render.
    if (!m_redrawNeeded && (m_onDemandRedraw || now == m_lastRenderClock)) {
        return false;
    }
    // The controller is updated just before rendering, so its movement shows in this very frame.
    // Calls that return early do not update it.
    if (m_pController) {
        m_pController->Update();
    }
    m_lastRenderClock = now;
    bool rendered = m_wnd3d.Render(1.0);
    // Cleared after the render, so a redraw asked for during the controller's update or the render
    // counts as served by this frame. It is cleared even when the render reports failure, so a
    // failed frame is not retried by itself.
    m_redrawNeeded = false;
    return rendered;
}
