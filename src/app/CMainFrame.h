#pragma once
// The owner of the working set: the models, the animations, the skeleton holder, the event
// library, the selection, every display switch and the 3D scene, for the life of the program.
// It is not a window: it talks to the user through the seams it is given (questions through the
// prompter, status text through the sink, settings through the settings) and shows its scene in
// the 3D window it is given. The window shell builds its menus from m_commands and routes every
// command back through it.
//
// Command handlers of every menu bind to command numbers in m_commands; they live in files of
// their own and reach the working set through the public members, under the names used
// throughout the program (m_model, m_pScene, m_editMode, ...).
//
// Life: construct (members, colour textures, settings read), then Create (fresh working set,
// "No selection"); the destructor writes the settings and takes everything down in order.

#include "app/CCommandTable.h"
#include "app/CPicking.h"
#include "app/CRecentFileList.h"
#include "app/ShapePlacement.h"
#include "app/WindowPlacement.h"
#include "formats/CEventLibrary.h"
#include "formats/CModelDispatch.h"
#include "kit/C3dTexture.h"
#include "kit/C3dVector.h"
#include "mesh/CMesh.h"
#include "mesh/CSectionedMesh.h"
#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"
#include "skeleton/CAnimation.h"
#include "textures/CTextureLibrary.h"
#include "view/C3dKvrCtlr.h"
#include "view/CCameraFraming.h"
#include "view/CControlHost.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class C3dFrame;
class C3dJoystickSource;
class C3dScene;
class C3dShape;
class C3dWnd;
class CBodyShape;
struct BodyShapeTextures;
struct ProjectContents;
class CPrompter;
class CSettings;
class CStatusSink;

class CMainFrame {
public:
    static constexpr std::size_t STATUS_MAX_LENGTH = 255;
    static constexpr double DEFAULT_CAMERA_DISTANCE = CCameraFraming::NORMAL_DISTANCE;
    // The wheel's zoom factor per notch towards the model; a notch away divides by it.
    static constexpr double WHEEL_ZOOM_STEP = 0.9;
    static constexpr double MENU_ZOOM_IN = 0.8;
    static constexpr double MENU_ZOOM_OUT = 1.25;
    static constexpr double ORBIT_DEGREES_PER_PIXEL = 0.5;
    static constexpr const char* UNSAVED_WORK_QUESTION =
        "The model has unsaved changes. Save them before going on?";

    CMainFrame(CPrompter& prompter, CSettings& settings, CStatusSink& status, C3dWnd& wnd3d);
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Window creation's share of the work: the solid, untextured view with normal lights and
    // background, a fresh working set and no selection. False when the scene cannot be made.
    bool Create();

    // "&New": discards the work and starts a new scene with its light, ambient light, front
    // camera at distance 100 and background. Keeps the skeleton, the libraries, the edit mode,
    // the control settings and the display switches. False only when no scene could be made; the
    // frame then has no scene.
    bool ResetWorkingSet();

    // printf-style text for the status line, cut to 255 characters (never inside a UTF-8
    // sequence), shown at once.
    void ShowStatus(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The text the status line shows now.
    const std::string& StatusText() const { return m_statusText; }
    // A command that has no behaviour: "Sorry, this feature hasn't been implemented yet!" (OK
    // box), then the status "Not implemented yet!".
    void ReportNotImplemented();
    // A command that could not finish: "Operation failed!" (OK box), then the status "Failed!".
    void ReportFailure();
    void RequestRedraw() { m_redrawNeeded = true; }
    // Selects shape (none: nothing): the selection overlays are rebuilt for it and the edit
    // mode, the picked face's nearest corner is found (m_nearVertex, m_hitPoint moved onto it)
    // and the status line says "No selection", "Selected: <name>" or, for a picked face of
    // the model or posed shape, "Selected: <name> (face F @ x,y,z near vert V)".
    void SetSelection(C3dShape* shape);
    // The pick callback of the 3D window: the click at (x, y) on picked (none: on nothing)
    // toggles and selects by the edit mode's rules (CPicking::ResolvePick).
    void OnPick(C3dFrame* picked, int x, int y);
    // Flips m_nearVertex in m_selectedVertices in the Vertices mode, m_pickedFace in
    // m_selectedFaces in the Faces mode; nothing in the other modes.
    void ToggleSelectedElement();
    // Rebuilds the selection overlays for the edit mode from the selection sets: the box around
    // the selected shape, or the cubes on the selected elements of the shown mesh, hung below
    // the shown shape whichever shape is selected. With nothing selected there are none, and the
    // picked face and its corner are forgotten. announce shows "Updating selection..." while the
    // cubes of the Vertices or Faces mode are built (there is a shown mesh and a selected shape).
    void UpdateSelectionDisplay(bool announce = false);
    void RemoveSelectionOverlays();
    // What the picking rules look at: the edit mode, the shapes with their meshes, the
    // overlays and the working skeleton, as the frame holds them now.
    SelectionScene PickingScene() const;

    // One level of undo for the working model.
    // False (and no undo offered) when the copy cannot be made.
    bool SnapshotForUndo();
    void ForgetUndo() { m_undoAvailable = false; }
    // "&Undo": brings back the snapshot, or says "Can't undo." when there is none.
    void OnUndo();

    // Before the work is thrown away ("&New", "E&xit", opening a file): when the model changed
    // since it was last opened or saved, asks UNSAVED_WORK_QUESTION with "Save", "Discard" and
    // "Cancel". Save runs "&Save" (asking for a file when there is no project path yet). True when
    // there was nothing to lose, the user discarded, or the save wrote the model; false on Cancel
    // and on a save that was cancelled or failed, so the command stops and the work stays.
    bool ConfirmDiscardChanges();
    // Reads a model file as the body parts; an empty path lets the user pick one. Unsaved
    // changes are confirmed first. The working set is reset and takes the model only once the
    // file was read and the mesh named, so a cancelled question or an unreadable file leaves the
    // current work exactly as it was. On success the model is shown at rest and framed
    // (FrameModel), its shape is selected ("Selected: <name>") and the model's full path is
    // returned. A file that could not be read shows "Could not read '<file name>': <reason>".
    // failure, when given, receives the reason (empty for a cancel).
    std::optional<std::string> ImportBodyParts(const std::string& path,
                                               MeshIoFailure* failure = nullptr);
    // "&Body Parts..." (empty path), a recent-file entry and the file named at start:
    // ImportBodyParts, then the path goes first in the recent-file list and the status line
    // says "Opened: <path>".
    std::optional<std::string> OpenDocumentFile(const std::string& path,
                                                MeshIoFailure* failure = nullptr);
    // File > "&Load..." (empty path) and every project file (".kvr") opened by name: the project
    // whole. After the unsaved-work question the file is read in full first; only then is the
    // working set reset to take every mesh of the file (joined as the body parts), its skeleton
    // and its first animation, and the project path becomes the file, so that "&Save" writes back
    // to it. The path goes first in the recent-file list and the status line says
    // "Loaded: <path>". A file that cannot be read leaves the current work as it was and shows
    // "Could not read '<file name>': <reason>".
    std::optional<std::string> LoadProject(const std::string& path,
                                           MeshIoFailure* failure = nullptr);
    // Runs write (a command that writes files) with the skeleton's markers out of the scene when
    // the skeleton is shown, then rebuilds the shown model and the markers (RefreshModelDisplay,
    // keeping the selection) and selects again the joint or bone marker that was selected. The
    // status line ends with the last text write showed, or the text from before when it showed
    // none (a cancelled dialog).
    void WriteWithMarkersHidden(const std::function<void()>& write);
    // Writes the working model as the user sees it (an empty path lets the user pick the file):
    // posed at the shown frame while an animation plays, turned and moved as the model shape is
    // unless "&Ignore Position" is on, with normals smoothed across coincident vertices. m_model
    // itself is not changed. Nothing (no question, no status) for a model without vertices.
    // Returns the full path written; a refused or failed write shows
    // "Could not save '<file name>': <reason>" and leaves any file of that name untouched.
    // notKept, when given, receives what the file could not keep (empty when it kept all).
    std::optional<std::string> SaveModel(const std::string& path, MeshIoFailure* failure = nullptr,
                                         std::string* notKept = nullptr);

    // Brings the screen in line with m_model after an edit (and after "&Undo"): the skeleton's
    // markers and the model shape are rebuilt, the model shape keeping its place, with its
    // solid and textured looks. keepSelection false empties both selection sets; true carries
    // them over, through the model's element numbers, to the rebuilt shown mesh (for edits
    // that renumber no vertex or triangle of m_model), and keeps the model shape selected when
    // it was, with its picked face, and a selected joint or bone marker selected. Either way no
    // set indexes past the shown mesh.
    void RefreshModelDisplay(bool keepSelection);
    // The model shape of m_displayModel, when the model is to be shown ("&Visible"), has
    // vertices and has no shape yet: normals are computed for a model without them, the shape
    // gets the solid or wireframe look and, with "&Textured" on, its materials' textures.
    void ShowModelAtRest();
    // Takes the model shape out of the scene and deletes it, dropping the selection when it is
    // the model shape or lies inside it.
    void RemoveModelShape();
    // With "&Textured" on, each section of the model and posed shapes shows the library's
    // texture of its material's name (white when the library has none); off, every section
    // shows white. Every change to the library ends with it, so no shape keeps a texture the
    // library let go.
    void ApplyTextures();
    // Gives the model and posed shapes the solid or wireframe look of m_solid.
    void ApplySolid();
    // Every command that changes the working model calls this, so that discarding the work
    // ("&New", "E&xit", opening another file) asks first. Opening and saving clear it.
    void MarkModified() { m_modified = true; }
    bool IsModified() const { return m_modified; }

    // The idle-time render rule, called whenever the program has nothing else to do with the
    // processor clock's value now. Renders when a redraw was requested or, unless "&Cursor" is
    // checked, when the clock moved since the last render. True when a frame was rendered.
    bool OnIdle(std::clock_t now);
    // The playback timer's tick, every 66 milliseconds: PlaybackTick.
    void OnPlaybackTick() { PlaybackTick(); }
    // While playing, shows the frame at the playback time: the posed shape takes the model
    // deformed by that frame (updated in place once built), the skeleton's markers take its
    // pose, the status line names the frame (ShowFrameStatus), and the time moves on by the
    // frame rate unless single-stepping. Without Loop,
    // reaching an end stops playback and shows the model at rest again. Positions wrap into
    // the animation with a remainder, so no rate or time makes the tick loop.
    void PlaybackTick();
    // The start of playback: the model shape leaves the scene and m_posedModel becomes a
    // sectioned copy of the model, whose shape the next tick builds. The working skeleton is
    // kept as it is now: the pose only shows on it, and an absolute model is posed from it.
    void StartPosedModel();
    // The end of playback: the posed shape goes (dropping its selection), the working skeleton
    // kept at the start comes back with its markers, and the model is shown at rest.
    void StopPosedDisplay();
    // Stop: playback ends, the model shows at rest and the working skeleton comes back from its
    // pose. Commands that edit the working skeleton call it first, so that their edit is not
    // lost when the pose gives way to the skeleton kept at the start.
    void StopPlayback();
    // The frame the frame slider shows: while playing the one on screen (once one is), else
    // the frame at the playback time, where playing would go on; 0 without frames.
    int CurrentFrame() const;
    // A drag of the frame slider: playback stops advancing and frame (clamped into the
    // animation) is shown at once, in single-step mode at speed 0. Nothing without frames.
    void ScrubToFrame(int frame);
    // The playback status line, written in the Object and Skeleton modes only (in the others the
    // selection line stays). With T the working model's triangle count, F m_shownFrame and a
    // picked face's part "face N @ x,y,z near vert M" (m_hitPoint to one decimal):
    // while the posed shape is shown "<animation path> frame F (LOD = T triangles[, face part])",
    // otherwise "<object name> (LOD = T triangles[, face part])". Asks for a redraw.
    void ShowFrameStatus();
    // The line an edit that changes the triangle count ends with: "<object name> (LOD = <T>
    // triangles)".
    void ShowModelStatus();

    // Sets the camera to preset view (0 front .. 5 under; others act as front) at the current
    // distance, looking at the framed centre; an orbit ends.
    void SetCameraView(int view);
    // "&Frame Model": the camera looks at the centre of the model's box (the model shape's, where
    // it stands now, else m_model's) from the current preset's direction, at the normal distance
    // m_cameraDistance = 100, which makes the box's bounding sphere fill about 70 % of the view's
    // smaller side. An empty model gives the origin and the plain distance 100. Pans and orbits
    // end. Every import of body parts ends with it.
    void FrameModel();
    // m_cameraDistance times factor by the zoom rule (CCameraFraming::Zoom); the camera keeps its
    // direction and centre.
    void ZoomCamera(double factor);
    // The mouse wheel: notches towards the model (negative: away), WHEEL_ZOOM_STEP each.
    void WheelZoom(double notches);
    // A drag with the middle button: the camera turns about the centre so that the model follows
    // the mouse, ORBIT_DEGREES_PER_PIXEL each way.
    void OrbitCamera(int dx, int dy);
    // A drag with Shift and the middle button: the camera and its centre move so that the centre
    // follows the mouse by the same pixels.
    void PanCamera(int dx, int dy);
    // The front layer of the 3D window: the joint and bone markers while "Skeleton in &Front" is
    // on.
    bool DrawsInFront(const C3dShape& shape) const;
    void ApplyAmbientLight();

    // Makes the controller of m_controlType (position or flying), attached to ControlledObject,
    // and selects m_controlDevice on it. Window creation and the control-device dialog call it.
    void CreateController();
    // What the controller moves: the camera's frame when m_controlObject is 1, else m_pSelected.
    C3dFrame* ControlledObject();
    // The 3D view's keys (virtual-key codes) and right-button drags, for the controller's
    // current device.
    void ControlKey(int virtualKey, bool pressed);
    void ControlMouseDrag(int dx, int dy, unsigned modifiers);
    // Shows a fresh copy of the blue (Blue Screen) or black colour texture behind the scene.
    void UpdateBackground();
    // Shows a copy of texture behind the scene; the scene owns the copy, so the texture itself
    // may go (a library texture deleted) while its picture stays on screen.
    void ShowBackground(const C3dTexture& texture);
    // The reference axes in the scene (m_pAxes), in place of any that were there: red, green and
    // blue arrows along +X, +Y and +Z and darker ones along the negative half-axes. Picks pass
    // through them.
    void BuildAxes();
    void RemoveAxes();
    // The grey plane through the origin in the X-Y plane (m_pDividingPlane), in place of any
    // that was there. The Object mode selects and moves it like a body part.
    void BuildDividingPlane();
    // Takes the plane away, dropping the selection first when the plane is selected.
    void RemoveDividingPlane();

    // The shared colour textures that stand in for flat colours.
    C3dTexture m_blackTexture; // transparent black with decal transparency; default background
    C3dTexture m_whiteTexture; // also the texture of a material missing from the library
    C3dTexture m_redTexture;   // in place of flat blue
    C3dTexture m_greenTexture; // in place of flat red
    C3dTexture m_blueTexture;  // 256 x 256; the Blue Screen background

    CPrompter& m_prompter;
    CSettings& m_settings;
    CStatusSink& m_status;
    CCommandTable m_commands;
    CRecentFileList m_recentFiles;
    // Declared before the scene, whose shapes show its textures, so that it outlives the scene.
    CTextureLibrary m_textureLibrary;

    std::unique_ptr<C3dScene> m_pScene;
    C3dWnd& m_wnd3d;
    double m_cameraDistance = DEFAULT_CAMERA_DISTANCE;
    // The centre the camera looks at, the framing scale its distance is multiplied by, and its
    // direction.
    CCameraFraming m_cameraFraming;
    int m_cameraView = 0;
    int m_editMode = 0; // 0 Object, 1 Skeleton, 2 Vertices, 3 Faces, 4 Camera
    bool m_orthographic = false;
    bool m_showDividingPlane = false;
    bool m_showSkeleton = true;
    bool m_skeletonInFront = true; // "Skeleton in &Front"
    bool m_showModel = true;
    int m_controlObject = 0; // 0 the selected object, 1 the camera
    int m_controlType = 0;   // 0 position controller, else flying controller
    int m_controlDevice = 0;
    // The joystick the window shell found, given before Create; none: no joystick.
    C3dJoystickSource* m_pJoystick = nullptr;
    // What the position controller sees of this frame; it outlives the controller.
    std::unique_ptr<CControlHost> m_controlHost;
    std::unique_ptr<C3dKvrCtlr> m_pController;
    WindowRect m_windowRect;
    // Whether the settings held the window rectangle; without one the window opens at its first
    // size (FirstWindowRect).
    bool m_windowRectStored = false;
    bool m_showSelectionBox = true;
    C3dFrame* m_pSelectionBox = nullptr;
    C3dShape* m_pSelected = nullptr;
    int m_pickedFace = -1;
    int m_nearVertex = -1;
    C3dVector m_hitPoint;
    bool m_showHitPoint = true;
    C3dShape* m_pSelectionMarkers = nullptr;
    bool m_blueScreen = false;
    bool m_houseLights = false;
    C3dFrame* m_pAxes = nullptr;
    bool m_showAxes = false;
    C3dShape* m_pDividingPlane = nullptr;
    bool m_redrawNeeded = false;
    bool m_onDemandRedraw = false; // "&Cursor"
    unsigned m_timerId = 0;        // the window shell's playback timer: 1 while it runs
    CBodyShape* m_pPosedShape = nullptr;
    float m_animTime = 0.0f;
    CAnimation m_animation;
    bool m_playing = false;
    bool m_stepping = false;
    bool m_loop = true;
    float m_playSpeed = 0.0f;
    int m_shownFrame = -1;
    bool m_rebuildPosed = false;
    // The working skeleton as it was when playback started (m_restKept): the skeleton to pose
    // absolute models from, and the one put back when playback ends.
    CSkeleton m_restSkeleton;
    bool m_restKept = false;
    // Playback copied a pose into the working skeleton, which must get m_restSkeleton back.
    bool m_skeletonPosed = false;
    // Where the posed shape stands when it is built: where the model shape stood when playback
    // started, or where the posed shape stood before an edit made it again.
    std::optional<ShapePlacement> m_posedPlacement;
    CBodyShape* m_pModelShape = nullptr;
    // The model as shown at rest and as posed by the shown animation frame.
    CSectionedMesh m_displayModel;
    CSectionedMesh m_posedModel;
    CMesh m_undoModel;
    CMesh m_model;
    bool m_textured = false;
    bool m_solid = true;
    bool m_undoAvailable = false;
    bool m_ignorePosition = false;
    bool m_variableLod = true;
    int m_curVertexGroup = MESH_NONE;
    int m_curFaceGroup = MESH_NONE;
    // The selection of the Vertices and Faces edit modes, as indices of the shown mesh.
    CVertexSet m_selectedVertices;
    CTriangleSet m_selectedFaces;
    bool m_modified = false;
    CEventLibrary m_eventLibrary;
    CAnimation m_skeletonAnim;
    std::string m_workDir; // the working directory at start-up, ending with a separator
    std::string m_projectPath;
    // The clock value of the last idle render; none before the first.
    std::clock_t m_lastRenderClock = static_cast<std::clock_t>(-1);

private:
    // A selected skeleton marker by its slot, which outlives the marker's rebuild.
    struct MarkerSelection {
        int joint = -1;
        int bone = -1;
    };

    void MakeColorTextures();
    void ReadSettings();
    void WriteSettings();
    void BindCommands();
    void DeleteScene();
    bool CreateScene();
    void BindFileCommands();
    void BindModelSwitches();
    void BindViewCommands();
    // The View menu's switches of what the scene shows: House Lights, Blue Screen, Axes, Dividing
    // Plane, Selection and Hit Point, each checked while on.
    void BindSceneSwitches();
    // The Camera menu: the six presets, each checked while it is the current one, and the zoom
    // steps, checked by the distance (In below 100, No Zoom at 100, Out above).
    void BindCameraCommands();
    // Zoom In / Zoom Out (factor) or No Zoom (factor 0), then the current preset again.
    void MenuZoom(double factor);
    // Places the scene's camera and sets the clipping planes for the framing.
    void ApplyCamera();
    void OpenRecentFile(std::size_t index);
    // "&Save" (the project path, asked when empty), "Save &As..." and "Trivial Mesh...": the
    // message shows the path written; asProject makes it the project path and clears the
    // modified flag. True when the model was written.
    bool SaveAndReport(bool askPath, bool asProject, const char* message);
    void PlaceSaveCopy(CMesh& copy);
    void KeepComputedRecords(const CMesh& written);
    // Takes what a project file held, read in full, as the new working set.
    bool TakeProject(ProjectContents& contents, const std::string& path, MeshIoFailure& failure);
    BodyShapeTextures ShapeTextures();
    bool BuildDisplayModel();
    // The markers come down, change (when given) edits the working skeleton, and the markers go
    // up again where the user had put them rather than at the origin.
    void RebuildSkeletonMarkers(const std::function<void(CSkeleton&)>& change = {});
    void ShowPosedFrame(int frame);
    void PlacePosedShape();
    // The skeleton an absolute model's vertex groups are bound to at rest; none for a model
    // stored relative to its joints.
    const CSkeleton* PoseRestSkeleton() const;
    // The user's skeleton at rest: the working skeleton, or the copy kept while playback poses it.
    const CSkeleton& RestSkeleton() const;
    void PoseSkeletonMarkers(int frame);
    void RestoreWorkingSkeleton();
    void SelectionToModel(CVertexSet& vertices, CTriangleSet& faces) const;
    void SelectionFromModel(const CVertexSet& vertices, const CTriangleSet& faces);
    // The triangle of m_displayModel made from model triangle origin; -1 when none is.
    int DisplayTriangleOf(int origin) const;
    MarkerSelection SelectedMarker() const;
    void SelectMarker(const MarkerSelection& marker);

    std::string m_statusText;
    unsigned m_statusWrites = 0; // texts shown so far
};
