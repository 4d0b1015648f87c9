#pragma once
// What a click in the 3D view selects, by edit mode, and the selection overlays that show it.
//
// The main window keeps one selected shape, the last picked triangle with its nearest corner and
// the hit point, and two sets of selected vertices and triangles of the shown mesh. A click goes
// through ResolvePick, which toggles members of the sets and says which shape to select (or that
// the selection stays); the window then selects it and rebuilds the overlays with
// BuildSelectionOverlays.
//
// The shown mesh is the posed mesh while the posed shape exists, else the display mesh while the
// model shape exists, else none. The mesh of a shape is the posed mesh for the posed shape, the
// display mesh for the model shape and none for any other shape.

#include "kit/C3dVector.h"
#include "mesh/CElementSelection.h"

class C3dFrame;
class C3dScene;
class C3dShape;
class C3dViewport;
class CBodyShape;
class CMesh;
class CSkeleton;

enum EditMode {
    EDIT_MODE_OBJECT = 0,
    EDIT_MODE_SKELETON = 1,
    EDIT_MODE_VERTICES = 2,
    EDIT_MODE_FACES = 3,
    EDIT_MODE_CAMERA = 4,
};

// The main window's shapes, meshes and overlays that picking and the selection display look at.
// Any of them may be none.
struct SelectionScene {
    int editMode = EDIT_MODE_OBJECT;
    C3dShape* modelShape = nullptr;
    const CMesh* displayModel = nullptr;
    C3dShape* posedShape = nullptr;
    const CMesh* posedModel = nullptr;
    const C3dFrame* dividingPlane = nullptr;
    const CSkeleton* skeleton = nullptr; // the working skeleton, with its markers when shown
    const C3dFrame* selectionBox = nullptr;
    C3dShape* selectionMarkers = nullptr;
    const C3dFrame* axes = nullptr;
    // Size of the selection box's rods and of the marker cubes against their normal size: the
    // camera framing's scale, so that they look alike beside a model of any size.
    double overlayScale = 1.0;
};

// The main window's picking state that a click changes.
struct PickState {
    int& pickedFace;     // triangle of the shown mesh, -1 none
    int& nearVertex;     // its corner nearest the hit, -1 none
    C3dVector& hitPoint; // in the picked shape's own coordinates
    CVertexSet& selectedVertices;
    CTriangleSet& selectedFaces;
};

// What to do with the selection after a click.
struct PickDecision {
    bool keepSelection = false; // leave the selection and the status line as they are
    C3dShape* select = nullptr; // otherwise select this shape (none: nothing)
};

// The selection overlays made for a selection; either may be none.
struct SelectionOverlays {
    CBodyShape* box = nullptr;
    CBodyShape* markers = nullptr;
};

class CPicking {
public:
    // The click at (x, y) on `picked`, the frame the window's own pick found under the mouse
    // (none when it hit nothing):
    // - none selects nothing;
    // - in the Vertices or Faces mode a click on a selection marker toggles the vertex (triangle)
    //   the cube stands on, makes it the picked element with the hit point on it, and selects the
    //   shown shape; a cube that stands on no element of the shown mesh (the mesh has moved under
    //   it) toggles nothing and keeps the selection;
    // - a click on the selection box, the axes or (in the other modes) the markers selects nothing;
    // - outside the Vertices mode a click on a wireframe shape goes through to the nearest shape
    //   behind it that is not plain wireframe and not an overlay (nothing when there is none);
    // - Object mode selects the model shape, the posed shape or the dividing plane, Skeleton mode
    //   a skeleton marker, both with no picked face; Vertices and Faces select the model or posed
    //   shape, hit-test it (PickTriangle) and toggle the nearest corner (Vertices) or the triangle
    //   (Faces); Camera mode selects nothing. Any other frame selects nothing.
    static PickDecision ResolvePick(const SelectionScene& scene, const C3dViewport& viewport,
                                    C3dFrame* picked, int x, int y, PickState& state);

    // The program's hit test of a shape at screen (x, y): 0 when the viewport's hit test does not
    // find the shape there (always so for a shape without faces), else 1 with face the index
    // (counted through the face groups in order) of the face under the point with the smallest mean
    // corner depth, the lower index on equal depth, or -1 when no projected face contains the
    // point. When a face is found and hit is given, hit receives the point on it in the shape's own
    // coordinates. A face with a corner behind the eye is not tested.
    static int PickTriangle(C3dShape& shape, int x, int y, const C3dViewport& viewport, int& face,
                            C3dVector* hit);
    // The depth z of the plane through a, b, c at (x, y); for a plane seen edge-on (its normal
    // has no z) the depth along the first of the edges a-b, a-c, c-b that DepthOnEdge accepts,
    // else the mean z of the three.
    static double DepthOnPlane(double x, double y, const C3dVector& a, const C3dVector& b,
                               const C3dVector& c);
    // In the x-z plane: the z of the edge p-q at x (the mean z when the edge runs along z). False
    // when that point lies farther from either end than the edge is long.
    static bool DepthOnEdge(double x, const C3dVector& p, const C3dVector& q, double& depth);
    // The corner of triangle face of mesh nearest hitPoint (ties prefer the first, then the
    // second corner); hitPoint then becomes that corner's position. -1, hitPoint unchanged, for no
    // mesh, a face below 0 or a triangle that cannot be read.
    static int NearestCorner(const CMesh* mesh, int face, C3dVector& hitPoint);

    // The element a click in the edit mode toggles: the vertex in the Vertices mode, the triangle
    // in the Faces mode, none in the others.
    static SelectionElement ElementOfMode(int editMode);
    // Flips state's nearest vertex (Vertices mode) or picked face (Faces mode) in its set;
    // the other modes change nothing. Returns whether the element is now selected.
    static bool ToggleSelectedElement(int editMode, PickState& state);

    static C3dShape* ShownShape(const SelectionScene& scene);
    static const CMesh* ShownMesh(const SelectionScene& scene);
    static const CMesh* MeshOfShape(const SelectionScene& scene, const C3dFrame* shape);

    // The overlays for the selected shape (none: no overlay) in the scene's edit mode: in the
    // Object and Skeleton modes the selection box when showBox is on; in the Vertices (Faces)
    // mode a marker on every selected vertex (triangle) of the shown mesh, when there is one.
    static SelectionOverlays BuildSelectionOverlays(C3dScene& scene3d, const SelectionScene& scene,
                                                    C3dShape* selected, bool showBox,
                                                    const CVertexSet& vertices,
                                                    const CTriangleSet& faces);
};
