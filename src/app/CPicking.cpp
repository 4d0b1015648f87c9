#include "app/CPicking.h"

#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dViewport.h"
#include "mesh/CMesh.h"
#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"
#include "skeleton/CBodyShape.h"
#include "skeleton/CSkeleton.h"
#include "view/COverlays.h"

#include <cmath>
#include <vector>

namespace {

// A face corner on the screen: whole pixels and depth, or behind the eye.
struct ScreenCorner {
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
    bool hasDepth = false;
    bool behind = false;
};

ScreenCorner ToScreen(const C3dProjection& p) {
    ScreenCorner corner;
    // A corner at w = 0 is taken as the screen's origin and adds nothing to the face's depth.
    if (p.w == 0.0) {
        return corner;
    }
    corner.behind = p.w < 0.0;
    corner.x = std::trunc(std::trunc(p.x) / p.w);
    corner.y = std::trunc(std::trunc(p.y) / p.w);
    corner.depth = p.z / p.w;
    corner.hasDepth = true;
    return corner;
}

double IsLeft(const ScreenCorner& a, const ScreenCorner& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
}

// The winding number of the polygon around (x, y) is not 0 (Sunday, "Inclusion of a point in a
// polygon", 2001).
bool Encloses(const std::vector<ScreenCorner>& polygon, double x, double y) {
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ScreenCorner& a = polygon[i];
        const ScreenCorner& b = polygon[(i + 1) % polygon.size()];
        if (a.y <= y) {
            if (b.y > y && IsLeft(a, b, x, y) > 0.0) {
                ++winding;
            }
        } else if (b.y <= y && IsLeft(a, b, x, y) < 0.0) {
            --winding;
        }
    }
    return winding != 0;
}

struct FaceCandidate {
    int face = -1;
    double depth = 0.0;
    C3dVector point; // world coordinates
};

// The point on the face under (x, y): unprojected at the face's mean depth, then moved along the
// viewing axis onto the face's plane. The correction is made in camera coordinates so that it
// runs along the line of sight whichever way the camera looks.
C3dVector PointOnFace(const C3dViewport& viewport, const C3dMatrix& view,
                      const C3dMatrix& fromCamera, const std::vector<C3dVector>& corners, int x,
                      int y, double depth) {
    C3dVector point = view.TransformPoint(viewport.Unproject(x, y, depth));
    point.z = float(CPicking::DepthOnPlane(point.x, point.y, corners[0], corners[1], corners[2]));
    return fromCamera.TransformPoint(point);
}

bool IsIn(const C3dFrame* frame, const C3dFrame* overlay) {
    return overlay != nullptr && frame != nullptr && frame->IsInside(overlay);
}

bool IsOverlay(const SelectionScene& scene, const C3dFrame* frame) {
    return IsIn(frame, scene.selectionBox) || IsIn(frame, scene.axes) ||
           IsIn(frame, scene.selectionMarkers);
}

PickDecision Select(C3dShape* shape) {
    return {false, shape};
}

PickDecision Keep() {
    return {true, nullptr};
}

// The nearest shape under (x, y) that is not drawn plain wireframe and is not an overlay, so a
// wireframe model lets clicks through to what lies behind it.
C3dShape* FirstSolidUnder(const SelectionScene& scene, const C3dViewport& viewport, int x, int y) {
    for (const C3dPick& pick : viewport.Pick(x, y)) {
        if (pick.shape != nullptr && pick.shape->GetQuality() != C3D_QUALITY_WIREFRAME &&
            !IsOverlay(scene, pick.frame)) {
            return pick.shape;
        }
    }
    return nullptr;
}

// A click on a green cube: toggles what the cube marks, if the shown mesh still has it there.
PickDecision ToggleMarked(const SelectionScene& scene, const C3dViewport& viewport, int x, int y,
                          PickState& state) {
    C3dShape* shown = CPicking::ShownShape(scene);
    const CMesh* mesh = CPicking::ShownMesh(scene);
    if (shown == nullptr || mesh == nullptr) {
        return Keep();
    }
    auto pick = viewport.PickShape(*scene.selectionMarkers, x, y);
    C3dVector position;
    if (!pick || !COverlays::MarkedPosition(*scene.selectionMarkers, pick->face, position)) {
        return Keep();
    }
    if (scene.editMode == EDIT_MODE_VERTICES) {
        const int vertex = mesh->NearestVertex(position);
        if (vertex < 0) {
            return Keep();
        }
        state.pickedFace = mesh->FindTriangleUsingVertex(-1, vertex);
        state.nearVertex = vertex;
    } else {
        const int triangle = mesh->NearestTriangle(position);
        int a = -1, b, c;
        if (triangle < 0 || !mesh->GetTriangle(triangle, a, b, c)) {
            return Keep();
        }
        state.pickedFace = triangle;
        state.nearVertex = a;
    }
    CPicking::ToggleSelectedElement(scene.editMode, state);
    // The selection's nearest corner is found again from the hit point: put it on the cube, so
    // that it is the marked element's corner and not the one of an earlier click.
    state.hitPoint = position;
    return Select(shown);
}

PickDecision PickElement(const SelectionScene& scene, const C3dViewport& viewport, C3dShape& shape,
                         int x, int y, PickState& state) {
    state.pickedFace = -1;
    if (CPicking::PickTriangle(shape, x, y, viewport, state.pickedFace, &state.hitPoint) == 1 &&
        state.pickedFace != -1) {
        // The corner is taken from the shape being picked, which need not be selected yet.
        state.nearVertex = CPicking::NearestCorner(CPicking::MeshOfShape(scene, &shape),
                                                   state.pickedFace, state.hitPoint);
        CPicking::ToggleSelectedElement(scene.editMode, state);
    }
    return Select(&shape);
}

} // namespace

SelectionElement CPicking::ElementOfMode(int editMode) {
    switch (editMode) {
    case EDIT_MODE_VERTICES:
        return SelectionElement::Vertex;
    case EDIT_MODE_FACES:
        return SelectionElement::Triangle;
    default:
        return SelectionElement::None;
    }
}

bool CPicking::ToggleSelectedElement(int editMode, PickState& state) {
    return CElementSelection(state.selectedVertices, state.selectedFaces)
        .Toggle(ElementOfMode(editMode), state.nearVertex, state.pickedFace);
}

PickDecision CPicking::ResolvePick(const SelectionScene& scene, const C3dViewport& viewport,
                                   C3dFrame* picked, int x, int y, PickState& state) {
    if (picked == nullptr) {
        return Select(nullptr);
    }
    const bool onMarker = IsIn(picked, scene.selectionMarkers);
    const int mode = scene.editMode;
    if (onMarker && (mode == EDIT_MODE_VERTICES || mode == EDIT_MODE_FACES)) {
        return ToggleMarked(scene, viewport, x, y, state);
    }
    if (IsOverlay(scene, picked)) {
        return Select(nullptr);
    }
    auto* shape = dynamic_cast<C3dShape*>(picked);
    if (shape != nullptr && mode != EDIT_MODE_VERTICES &&
        (shape->GetQuality() & C3D_FILL_MASK) == C3D_FILL_WIREFRAME) {
        shape = FirstSolidUnder(scene, viewport, x, y);
    }
    if (shape == nullptr) {
        return Select(nullptr);
    }
    const bool isModel = shape == scene.modelShape || shape == scene.posedShape;
    switch (mode) {
    case EDIT_MODE_OBJECT:
        state.pickedFace = -1;
        return Select(isModel || shape == scene.dividingPlane ? shape : nullptr);
    case EDIT_MODE_SKELETON: {
        const C3dFrame* markers =
            scene.skeleton != nullptr ? scene.skeleton->MarkerRoot() : nullptr;
        state.pickedFace = -1;
        return Select(IsIn(shape, markers) ? shape : nullptr);
    }
    case EDIT_MODE_VERTICES:
    case EDIT_MODE_FACES:
        return isModel ? PickElement(scene, viewport, *shape, x, y, state) : Select(nullptr);
    default:
        return Select(nullptr);
    }
}

int CPicking::PickTriangle(C3dShape& shape, int x, int y, const C3dViewport& viewport, int& face,
                           C3dVector* hit) {
    // The kit's hit test is exact and cheap to run first; it also never finds a shape without
    // faces.
    if (!viewport.PickShape(shape, x, y)) {
        return 0;
    }
    const C3dMatrix world = shape.GetWorldTransform();
    const C3dMatrix view = viewport.GetViewMatrix();
    const C3dMatrix toCamera = view * world;
    const C3dMatrix fromCamera = view.Inverse().value_or(C3dMatrix{});
    FaceCandidate best;
    int offset = 0;
    std::vector<ScreenCorner> projected;
    std::vector<ScreenCorner> polygon;
    std::vector<C3dVector> corners;
    for (const C3dFaceGroup& group : shape.GetFaceGroups()) {
        // Faces share vertices, so each vertex is projected once.
        projected.clear();
        for (const C3dVertex& vertex : group.vertices) {
            projected.push_back(ToScreen(viewport.Project(world.TransformPoint(vertex.position))));
        }
        for (int f = 0; f < group.FaceCount(); ++f) {
            const std::vector<std::uint32_t> indices = group.FaceCorners(f);
            polygon.clear();
            double depth = 0.0;
            bool behind = false;
            for (std::uint32_t index : indices) {
                polygon.push_back(projected[index]);
                depth += projected[index].hasDepth ? projected[index].depth : 0.0;
                behind = behind || projected[index].behind;
            }
            depth /= double(indices.size());
            // Behind the eye the projection mirrors a corner, so such a face is not tested.
            if (behind || !Encloses(polygon, x, y) || (best.face >= 0 && !(depth < best.depth))) {
                continue;
            }
            corners.clear();
            for (int k = 0; k < 3; ++k) {
                corners.push_back(toCamera.TransformPoint(group.vertices[indices[k]].position));
            }
            best = {offset + f, depth,
                    PointOnFace(viewport, view, fromCamera, corners, x, y, depth)};
        }
        offset += group.FaceCount();
    }
    face = best.face;
    if (best.face >= 0 && hit != nullptr) {
        *hit = shape.WorldToLocal(best.point);
    }
    return 1;
}

double CPicking::DepthOnPlane(double x, double y, const C3dVector& a, const C3dVector& b,
                              const C3dVector& c) {
    const C3dVector n = (b - a).Cross(c - a).Normalized();
    if (n.z != 0.0f) {
        return (n.x * (a.x - x) + n.y * (a.y - y)) / n.z + a.z;
    }
    // Seen edge-on the plane gives no depth; one of its edges may.
    double depth = 0.0;
    if (DepthOnEdge(x, a, b, depth) || DepthOnEdge(x, a, c, depth) || DepthOnEdge(x, c, b, depth)) {
        return depth;
    }
    return (double(a.z) + b.z + c.z) / 3.0;
}

bool CPicking::DepthOnEdge(double x, const C3dVector& p, const C3dVector& q, double& depth) {
    if (p.x == q.x) {
        depth = (double(p.z) + q.z) / 2.0;
        return true;
    }
    const double z = p.z + (x - p.x) * (double(q.z) - p.z) / (double(q.x) - p.x);
    const double length = std::hypot(double(q.x) - p.x, double(q.z) - p.z);
    if (std::hypot(x - p.x, z - p.z) > length || std::hypot(x - q.x, z - q.z) > length) {
        return false;
    }
    depth = z;
    return true;
}

int CPicking::NearestCorner(const CMesh* mesh, int face, C3dVector& hitPoint) {
    int corner[3];
    C3dVector position[3];
    if (mesh == nullptr || face < 0 || !mesh->GetTriangle(face, corner[0], corner[1], corner[2]) ||
        !mesh->GetVertex(corner[0], position[0]) || !mesh->GetVertex(corner[1], position[1]) ||
        !mesh->GetVertex(corner[2], position[2])) {
        return -1;
    }
    const float da = (position[0] - hitPoint).Length();
    const float db = (position[1] - hitPoint).Length();
    const float dc = (position[2] - hitPoint).Length();
    const int chosen = da <= db && da <= dc ? 0 : db <= da && db <= dc ? 1 : 2;
    hitPoint = position[chosen];
    return corner[chosen];
}

C3dShape* CPicking::ShownShape(const SelectionScene& scene) {
    return scene.posedShape != nullptr ? scene.posedShape : scene.modelShape;
}

const CMesh* CPicking::ShownMesh(const SelectionScene& scene) {
    return MeshOfShape(scene, ShownShape(scene));
}

const CMesh* CPicking::MeshOfShape(const SelectionScene& scene, const C3dFrame* shape) {
    if (shape == nullptr) {
        return nullptr;
    }
    if (shape == scene.posedShape) {
        return scene.posedModel;
    }
    return shape == scene.modelShape ? scene.displayModel : nullptr;
}

SelectionOverlays CPicking::BuildSelectionOverlays(C3dScene& scene3d, const SelectionScene& scene,
                                                   C3dShape* selected, bool showBox,
                                                   const CVertexSet& vertices,
                                                   const CTriangleSet& faces) {
    SelectionOverlays overlays;
    if (selected == nullptr) {
        return overlays;
    }
    const CMesh* mesh = ShownMesh(scene);
    switch (scene.editMode) {
    case EDIT_MODE_OBJECT:
    case EDIT_MODE_SKELETON:
        if (showBox) {
            overlays.box = COverlays::BuildSelectionBox(scene3d, *selected, scene.skeleton,
                                                        scene.overlayScale);
        }
        break;
    case EDIT_MODE_VERTICES:
        if (mesh != nullptr) {
            overlays.markers = COverlays::BuildSelectionMarkers(scene3d, *selected, *mesh, vertices,
                                                                COverlays::MarkerKind::Vertices,
                                                                scene.overlayScale);
        }
        break;
    case EDIT_MODE_FACES:
        if (mesh != nullptr) {
            overlays.markers = COverlays::BuildSelectionMarkers(scene3d, *selected, *mesh, faces,
                                                                COverlays::MarkerKind::Triangles,
                                                                scene.overlayScale);
        }
        break;
    default:
        break;
    }
    return overlays;
}
