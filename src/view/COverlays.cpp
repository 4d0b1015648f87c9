/*
 * Builds helper shapes as face groups of a single body shape and attaches them to the scene or to
 * a selected shape. Each builder gets its shape from NewOverlay, which enters it in the scene's
 * ownership list before any geometry is added. The selection builders check first that there is
 * something to show, so an empty case creates no shape. MarkedPosition undoes the vertex layout
 * that AppendCube writes, so those two and MarkerStride must change together.
 */
#include "view/COverlays.h"

#include "kit/C3dPrimitives.h"
#include "kit/C3dScene.h"
#include "mesh/CBitSet.h"
#include "mesh/CMesh.h"
#include "skeleton/CBodyShape.h"
#include "skeleton/CSkeleton.h"

#include <memory>
#include <new>

namespace {

constexpr float BONE_ARROW_ROD = 15.0f; // times the box's top y
constexpr float BONE_ARROW_TIP = 18.0f;
constexpr float Z_ARROW_ROD = 1.2f; // times the box's top z
constexpr float Z_ARROW_TIP = 1.4f;
constexpr float Y_ARROW_ROD = 1.1f; // times the box's top y
constexpr float Y_ARROW_TIP = 1.2f;
constexpr C3dColor BONE_ARROW_COLOR{0, 1, 0};

// The cube every marker copies. Its vertex records are followed, in the markers' group, by one
// record that no face uses, holding the exact point the cube stands on: a click on a cube reads
// it back, and the cube's own corners would give that point back only to within rounding.
const C3dFaceGroup& MarkerCube() {
    // Built once on first use and shared afterwards, so the reference stays valid between calls.
    static const C3dFaceGroup cube = *C3dPrimitives::Cuboid(
        COverlays::MARKER_SIDE, COverlays::MARKER_SIDE, COverlays::MARKER_SIDE);
    return cube;
}

// Vertex records per marker: the cube's own plus the one holding its exact point.
std::size_t MarkerStride() {
    return MarkerCube().vertices.size() + 1;
}

// A new overlay owned by the scene, or none when memory runs out.
CBodyShape* NewOverlay(C3dScene& scene) {
    auto overlay = std::unique_ptr<CBodyShape>(new (std::nothrow) CBodyShape);
    // Until the scene accepts the overlay, the unique_ptr still owns it and deletes it on the
    // early return. Only after that is the pointer released, so there is never a second owner.
    if (!overlay || !scene.Own(overlay.get())) {
        return nullptr;
    }
    return overlay.release();
}

// Hangs an overlay built in the shape's coordinates below the shape. AddChild keeps a frame
// where it is in the world, so the transform is reset once it hangs there.
void HangBelow(C3dShape& shape, CBodyShape& overlay) {
    shape.AddChild(&overlay);
    overlay.AddTransform(C3dMatrix::Identity(), C3dCombine::Replace);
}

// The rod ends and the head begins at joint. A null color leaves both groups without a colour of
// their own.
void AddArrow(C3dShape& shape, const C3dVector& from, const C3dVector& joint, const C3dVector& tip,
              double rodRadius, double headRadius, const C3dColor* color) {
    const int rod = COverlays::CreateRod(shape, from, joint, rodRadius, COverlays::SIDES);
    const int head = COverlays::CreateArrowHead(shape, joint, tip, headRadius, COverlays::SIDES);
    if (color != nullptr) {
        shape.SetGroupColor(rod, *color);
        shape.SetGroupColor(head, *color);
    }
}

void AddBoxEdges(C3dShape& shape, const C3dVector& min, const C3dVector& max, double radius) {
    const float xs[2] = {min.x, max.x};
    const float ys[2] = {min.y, max.y};
    const float zs[2] = {min.z, max.z};
    // Each pair (i, j) picks one corner of the box's cross-section and adds one edge along each
    // axis there: 4 pairs times 3 axes make the 12 edges. For i = 1 and j = 0 the x edge runs at
    // the top y and the lowest z.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            COverlays::CreateRod(shape, {min.x, ys[i], zs[j]}, {max.x, ys[i], zs[j]}, radius,
                                 COverlays::SIDES);
            COverlays::CreateRod(shape, {xs[i], min.y, zs[j]}, {xs[i], max.y, zs[j]}, radius,
                                 COverlays::SIDES);
            COverlays::CreateRod(shape, {xs[i], ys[j], min.z}, {xs[i], ys[j], max.z}, radius,
                                 COverlays::SIDES);
        }
    }
}

// The point a marker stands on for element `index` of mesh; false when it has none.
bool MarkerPoint(const CMesh& mesh, int index, COverlays::MarkerKind kind, C3dVector& point) {
    if (kind == COverlays::MarkerKind::Vertices) {
        return mesh.GetVertex(index, point);
    }
    C3dVector a, b, c;
    if (!mesh.GetTriangleCorners(index, a, b, c)) {
        return false;
    }
    // The centroid, the mean of the three corners.
    point = (a + b + c) * (1.0f / 3.0f);
    return true;
}

void AppendCube(const C3dVector& point, float scale, std::vector<C3dVertex>& vertices,
                std::vector<std::uint32_t>& indices) {
    const C3dFaceGroup& cube = MarkerCube();
    // The cube's indices count from 0, so they are shifted by the records already present. With n
    // records in a cube, the second marker starts at n + 1, because the first one also stored its
    // point.
    const auto base = std::uint32_t(vertices.size());
    for (C3dVertex vertex : cube.vertices) {
        // Scaled about the cube's own origin before the move, so scale changes the marker's size
        // and not its place.
        vertex.position = vertex.position * scale + point;
        vertices.push_back(vertex);
    }
    // Must follow the corners: MarkedPosition expects the point in the last record of each stride.
    C3dVertex centre;
    centre.position = point;
    vertices.push_back(centre);
    for (std::uint32_t index : cube.indices) {
        indices.push_back(base + index);
    }
}

} // namespace

int COverlays::CreateRod(C3dShape& shape, const C3dVector& from, const C3dVector& to, double radius,
                         int sides) {
    // Written as a negation so that a NaN radius is refused as well.
    if (!(radius > 0.0)) {
        return -1;
    }
    return shape.CreateCone(from, radius, true, to, radius, true, sides);
}

int COverlays::CreateArrowHead(C3dShape& shape, const C3dVector& base, const C3dVector& tip,
                               double radius, int sides) {
    if (!(radius > 0.0)) {
        return -1;
    }
    return shape.CreateCone(base, radius, true, tip, 0.0, false, sides);
}

CBodyShape* COverlays::BuildAxes(C3dScene& scene) {
    CBodyShape* axes = NewOverlay(scene);
    if (axes == nullptr) {
        return nullptr;
    }
    const C3dVector units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const C3dColor positive[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const C3dColor negative[3] = {{0.5f, 0.1f, 0.1f}, {0.1f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.5f}};
    // All positive half-axes come before the negative ones, which fixes the order of the face
    // groups.
    for (float sign : {1.0f, -1.0f}) {
        for (int axis = 0; axis < 3; ++axis) {
            const C3dVector unit = units[axis] * sign;
            AddArrow(*axes, {0, 0, 0}, unit * float(AXIS_LENGTH),
                     unit * float(AXIS_LENGTH + AXIS_HEAD_LENGTH), AXIS_ROD_RADIUS,
                     AXIS_HEAD_RADIUS, sign > 0 ? &positive[axis] : &negative[axis]);
        }
    }
    scene.AddChild(axes);
    return axes;
}

CBodyShape* COverlays::BuildDividingPlane(C3dScene& scene) {
    CBodyShape* plane = NewOverlay(scene);
    if (plane == nullptr) {
        return nullptr;
    }
    plane->SetColor(PLANE_COLOR);
    plane->CreateCuboid(PLANE_SIDE, PLANE_SIDE, PLANE_THICKNESS);
    scene.AddChild(plane);
    return plane;
}

CBodyShape* COverlays::BuildSelectionBox(C3dScene& scene, C3dShape& selected,
                                         const CSkeleton* skeleton, double scale) {
    C3dVector min, max;
    // Asked before the overlay is made, so a shape without vertices leaves nothing to clean up.
    if (!selected.GetBox(min, max)) {
        return nullptr;
    }
    CBodyShape* box = NewOverlay(scene);
    if (box == nullptr) {
        return nullptr;
    }
    // Scale affects only the thickness of rods and heads; edge and arrow lengths come from the box
    // itself.
    const double rod = BOX_ROD_RADIUS * scale;
    const double head = BOX_HEAD_RADIUS * scale;
    AddBoxEdges(*box, min, max, rod);
    // A bone marker's tube already runs the bone's length along its z axis, so its box needs no
    // stretching by that length.
    if (skeleton != nullptr && skeleton->FindBoneByShape(&selected) >= 0) {
        // With a top y of 0.5 the rod ends 7.5 above the centre and the tip lies 9 above it.
        const C3dVector centre = (min + max) * 0.5f;
        AddArrow(*box, centre, centre + C3dVector{0, BONE_ARROW_ROD * max.y, 0},
                 centre + C3dVector{0, BONE_ARROW_TIP * max.y, 0}, rod, head, &BONE_ARROW_COLOR);
    } else {
        // These arrows start at the shape's origin, not at the box centre. A top z of 10 puts the
        // end of the rod at 12 and the tip at 14. A top of 0 makes the points coincide, and
        // CreateRod then adds nothing.
        AddArrow(*box, {0, 0, 0}, {0, 0, Z_ARROW_ROD * max.z}, {0, 0, Z_ARROW_TIP * max.z}, rod,
                 head, nullptr);
        AddArrow(*box, {0, 0, 0}, {0, Y_ARROW_ROD * max.y, 0}, {0, Y_ARROW_TIP * max.y, 0}, rod,
                 head, nullptr);
    }
    HangBelow(selected, *box);
    return box;
}

CBodyShape* COverlays::BuildSelectionMarkers(C3dScene& scene, C3dShape& selected, const CMesh& mesh,
                                             const CBitSet& selection, MarkerKind kind,
                                             double scale) {
    // The selection's indices mean vertices or triangles according to kind, so the limit has to
    // come from the matching count.
    const int count = kind == MarkerKind::Vertices ? mesh.VertexCount() : mesh.TriangleCount();
    std::vector<C3dVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Goes from one set bit to the next; a negative result ends the search. The count check stops
    // at bits that lie beyond the mesh.
    for (int index = selection.FindSet(0, 1); index >= 0 && index < count;
         index = selection.FindSet(index + 1, 1)) {
        C3dVector point;
        if (MarkerPoint(mesh, index, kind, point)) {
            AppendCube(point, float(scale), vertices, indices);
        }
    }
    // Also reached when bits were set but no element yielded a point.
    if (vertices.empty()) {
        return nullptr;
    }
    CBodyShape* markers = NewOverlay(scene);
    if (markers == nullptr) {
        return nullptr;
    }
    markers->SetColor(MARKER_COLOR);
    // All cubes go into one face group, which MarkedPosition relies on when it finds a cube by
    // dividing the face number.
    markers->AddFaceGroup(std::move(vertices), std::move(indices));
    HangBelow(selected, *markers);
    return markers;
}

bool COverlays::MarkedPosition(const C3dShape& markers, int face, C3dVector& position) {
    const int facesPerCube = MarkerCube().TriangleCount();
    // Anything but a single group cannot have the marker layout, and a negative face would divide
    // to a wrong cube.
    if (markers.GetGroupCount() != 1 || face < 0) {
        return false;
    }
    const auto& vertices = markers.GetFaceGroups()[0].vertices;
    // Dividing gives the cube's number, and the last record of its stride holds the point. With 12
    // faces and, say, 24 corner records per cube the stride is 25; face 30 is in cube 2, so the
    // record is 3 * 25 - 1 = 74.
    const std::size_t centre = std::size_t(face / facesPerCube + 1) * MarkerStride() - 1;
    // A face number past the last cube lands beyond the records.
    if (centre >= vertices.size()) {
        return false;
    }
    position = vertices[centre].position;
    return true;
}

void COverlays::Remove(C3dFrame* overlay) {
    // Every copy of the pointer that a caller still keeps dangles after this.
    delete overlay;
}
