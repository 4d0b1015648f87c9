#pragma once
// The helper shapes of the 3D view that are not part of the model: the reference axes, the
// dividing plane and the selection overlays (a box with direction arrows around the selected
// shape; green cubes on selected vertices or triangles). Each overlay is one CBodyShape whose
// parts are its face groups, entered in the scene's list of owned objects so that it dies with
// the scene; removing one before that means deleting it (Remove), which also takes it out of its
// parent.
//
// The selection overlays hang below the selected shape with no transform of their own, so they
// are built in its coordinates and follow it wherever it is moved.

#include "kit/C3dColor.h"
#include "kit/C3dVector.h"

class C3dFrame;
class C3dScene;
class C3dShape;
class CBitSet;
class CBodyShape;
class CMesh;
class CSkeleton;

class COverlays {
public:
    static constexpr double AXIS_LENGTH = 255.0; // each half-axis: a rod this long, then a head
    static constexpr double AXIS_HEAD_LENGTH = 1.0;
    static constexpr double AXIS_ROD_RADIUS = 0.1;
    static constexpr double AXIS_HEAD_RADIUS = 0.2;
    static constexpr double PLANE_SIDE = 256.0;
    static constexpr double PLANE_THICKNESS = 0.1;
    static constexpr double BOX_ROD_RADIUS = 0.15;
    static constexpr double BOX_HEAD_RADIUS = 3 * BOX_ROD_RADIUS;
    static constexpr double MARKER_SIDE = 0.5;
    static constexpr int SIDES = 8;
    static constexpr C3dColor MARKER_COLOR{0, 1, 0};
    static constexpr C3dColor PLANE_COLOR{0.5f, 0.5f, 0.5f};

    // What the selection markers stand on: selected vertices, or selected triangles (a cube at
    // each one's centroid).
    enum class MarkerKind { Vertices, Triangles };

    // A tube from `from` to `to` with one radius and both ends capped, added to shape as one face
    // group; its index, or -1 (nothing added) when the points coincide, the radius is not
    // positive or sides is below 3.
    static int CreateRod(C3dShape& shape, const C3dVector& from, const C3dVector& to, double radius,
                         int sides);
    // A cone from a capped base of the given radius to a point at tip; as CreateRod otherwise.
    static int CreateArrowHead(C3dShape& shape, const C3dVector& base, const C3dVector& tip,
                               double radius, int sides);

    // The axes, added to the scene: for X, Y and Z in turn a rod from the origin to 255 units
    // along the positive half-axis and a head from 255 to 256, red, green and blue; then the same
    // along the negative half-axes in darker colours. None when memory runs out.
    static CBodyShape* BuildAxes(C3dScene& scene);
    // A grey slab of 256 by 256 by 0.1 centred on the origin in the X-Y plane, added to the
    // scene. None when memory runs out.
    static CBodyShape* BuildDividingPlane(C3dScene& scene);

    // The box around the selected shape's own vertices (its children not included): its twelve
    // edges as rods and direction arrows, hung below the shape. A bone marker of skeleton (which
    // may be none) gets one green arrow up its Y axis from the box centre; any other shape gets
    // an arrow up Z to 1.4 times the box's top z and one up Y to 1.2 times its top y, leaving out
    // an arrow whose length would be 0. None when the shape has no vertices. The rods' and heads'
    // radii are BOX_ROD_RADIUS and BOX_HEAD_RADIUS times scale.
    static CBodyShape* BuildSelectionBox(C3dScene& scene, C3dShape& selected,
                                         const CSkeleton* skeleton, double scale = 1.0);
    // A green cube of side 0.5 times scale at each selected vertex of mesh (or centroid of a
    // selected triangle), hung below the selected shape; only indices below the mesh's counts
    // are marked. None when nothing was marked.
    static CBodyShape* BuildSelectionMarkers(C3dScene& scene, C3dShape& selected, const CMesh& mesh,
                                             const CBitSet& selection, MarkerKind kind,
                                             double scale = 1.0);
    // The exact point that the marker cube holding face `face` of markers stands on; false when
    // the face is not one of a marker cube's.
    static bool MarkedPosition(const C3dShape& markers, int face, C3dVector& position);

    // Deletes an overlay (none does nothing); it leaves its parent and the scene's list.
    static void Remove(C3dFrame* overlay);
};
