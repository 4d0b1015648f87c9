/*
 * Checks the helper shapes drawn over a scene: axes, a dividing plane, the box around a selected
 * shape and the cubes marking selected mesh elements. The builders attach their result to the
 * scene or to the selected shape and register it with the scene as owner, and Remove undoes both.
 * Most checks measure the finished geometry by the box around one face group, so they depend on
 * the order in which rods and arrow heads are added. Selection overlays are built in the selected
 * shape's own coordinates, and the tests compare world positions to show that they follow it.
 */
#include "kit/C3dScene.h"
#include "mesh/CMesh.h"
#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"
#include "skeleton/CBodyShape.h"
#include "skeleton/CSkeleton.h"
#include "view/COverlays.h"

#include "KitTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Marker boxes are compared a little more loosely than the kit default.
::testing::AssertionResult Near(const C3dVector& actual, const C3dVector& expected,
                                float tolerance = 1e-4f) {
    return VectorNear(actual, expected, tolerance);
}

// The box around one face group's vertices.
void GroupBox(const C3dShape& shape, int group, C3dVector& min, C3dVector& max) {
    // The group must exist and have at least one vertex, as the box starts from the first one.
    // Starting there rather than at zero keeps the origin out of a box that does not contain it.
    const auto& vertices = shape.GetFaceGroups()[std::size_t(group)].vertices;
    min = max = vertices.front().position;
    for (const C3dVertex& v : vertices) {
        const C3dVector& p = v.position;
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

TEST(OverlayParts, RodsAndArrowHeadsSpanTheirPoints) {
    C3dShape shape;
    // Both functions append a face group to the shape and return its index, which GroupBox then
    // uses to measure that part by itself.
    const int rod = COverlays::CreateRod(shape, {0, 0, 1}, {0, 0, 5}, 0.5, 8);
    const int head = COverlays::CreateArrowHead(shape, {0, 0, 5}, {0, 0, 6}, 1.0, 8);
    ASSERT_EQ(rod, 0);
    ASSERT_EQ(head, 1);
    C3dVector min, max;
    GroupBox(shape, rod, min, max);
    // The box reaches the full radius in x and y because eight sides put a ring vertex on each
    // half axis. With a number of sides not divisible by four, it would fall short somewhere.
    EXPECT_TRUE(Near(min, {-0.5f, -0.5f, 1}));
    EXPECT_TRUE(Near(max, {0.5f, 0.5f, 5}));
    GroupBox(shape, head, min, max);
    EXPECT_TRUE(Near(min, {-1, -1, 5}));
    EXPECT_TRUE(Near(max, {1, 1, 6}));
    // Both ends of a rod are capped; the head only at its base: the rod has the more faces.
    EXPECT_GT(shape.GetFaceGroups()[std::size_t(rod)].TriangleCount(),
              shape.GetFaceGroups()[std::size_t(head)].TriangleCount());

    const struct {
        C3dVector from, to;
        double radius;
        int sides;
    } refused[] = {
        {{1, 1, 1}, {1, 1, 1}, 0.5, 8}, // points coincide
        {{0, 0, 0}, {1, 0, 0}, 0.0, 8},
        {{0, 0, 0}, {1, 0, 0}, -1.0, 8},
        {{0, 0, 0}, {1, 0, 0}, 0.5, 2},
    };
    // Both builders refuse the same input: coinciding points, a radius of zero or less, and fewer
    // than three sides. They return -1, and the count of 2 checked at the end shows that no
    // half-built group stays in the shape.
    for (const auto& r : refused) {
        EXPECT_EQ(COverlays::CreateRod(shape, r.from, r.to, r.radius, r.sides), -1);
        EXPECT_EQ(COverlays::CreateArrowHead(shape, r.from, r.to, r.radius, r.sides), -1);
    }
    EXPECT_EQ(shape.GetGroupCount(), 2);
}

TEST(OverlayAxes, SixColouredArrowsReachingTwoHundredFiftySixUnits) {
    C3dScene scene;
    CBodyShape* axes = COverlays::BuildAxes(scene);
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(axes->GetParent(), &scene);
    EXPECT_TRUE(scene.GetOwned().Contains(axes));
    // Six arrows of two groups each: arrow a has its rod at group 2a and its head at 2a + 1. The
    // three positive axes come first, then the three negative ones in darker colours.
    ASSERT_EQ(axes->GetGroupCount(), 12);
    const struct {
        C3dVector tip;
        C3dColor color;
    } arrows[] = {
        {{256, 0, 0}, {1, 0, 0}},           {{0, 256, 0}, {0, 1, 0}},
        {{0, 0, 256}, {0, 0, 1}},           {{-256, 0, 0}, {0.5f, 0.1f, 0.1f}},
        {{0, -256, 0}, {0.1f, 0.5f, 0.1f}}, {{0, 0, -256}, {0.1f, 0.1f, 0.5f}},
    };
    for (int a = 0; a < 6; ++a) {
        const C3dFaceGroup& rod = axes->GetFaceGroups()[std::size_t(2 * a)];
        const C3dFaceGroup& head = axes->GetFaceGroups()[std::size_t(2 * a + 1)];
        EXPECT_EQ(rod.color, arrows[a].color) << a;
        EXPECT_EQ(head.color, arrows[a].color) << a;
        C3dVector min, max;
        GroupBox(*axes, 2 * a, min, max);
        const C3dVector rodEnd = arrows[a].tip * (255.0f / 256.0f);
        // The rod runs from the origin to 255: the far end of its box along the axis.
        const C3dVector far = rodEnd.Dot({1, 1, 1}) > 0 ? max : min;
        // For a negative axis the far end is the box's minimum. The dot product with the unit axis
        // drops the thickness across it and makes the length positive: for -x, (-255, ...) · (-1,
        // 0, 0) = 255.
        EXPECT_NEAR(far.Dot(arrows[a].tip.Normalized()), 255.0f, 1e-3f) << a;
        GroupBox(*axes, 2 * a + 1, min, max);
        // The head takes up the last unit, from 255 to 256, so it is the head and not the rod that
        // reaches the full length.
        const C3dVector tipEnd = arrows[a].tip.Dot({1, 1, 1}) > 0 ? max : min;
        EXPECT_NEAR(tipEnd.Dot(arrows[a].tip.Normalized()), 256.0f, 1e-3f) << a;
    }
}

TEST(OverlayAxes, RebuildingAfterRemovalLeavesOneAxesObject) {
    C3dScene scene;
    CBodyShape* axes = COverlays::BuildAxes(scene);
    const std::size_t owned = scene.GetOwned().Count();
    // Remove must take the object out of the scene's children and out of its owned objects. If
    // either were left, rebuilding would pile up axes, which the counts after the second build
    // would show.
    COverlays::Remove(axes);
    EXPECT_EQ(scene.GetChildren().size(), 0u);
    EXPECT_EQ(scene.GetOwned().Count(), owned - 1);
    axes = COverlays::BuildAxes(scene);
    EXPECT_EQ(scene.GetChildren().size(), 1u);
    EXPECT_EQ(scene.GetOwned().Count(), owned);
    // A caller with no overlay at hand may pass null; the call has to return without doing
    // anything.
    COverlays::Remove(nullptr);
}

TEST(OverlayDividingPlane, AGreySlabInTheXYPlane) {
    C3dScene scene;
    CBodyShape* plane = COverlays::BuildDividingPlane(scene);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetParent(), &scene);
    EXPECT_TRUE(scene.GetOwned().Contains(plane));
    C3dVector min, max;
    // The slab is 256 by 256 and 0.1 thick, centred on the origin, so z runs from -0.05 to 0.05.
    ASSERT_TRUE(plane->GetBox(min, max));
    EXPECT_TRUE(Near(min, {-128, -128, -0.05f}));
    EXPECT_TRUE(Near(max, {128, 128, 0.05f}));
    EXPECT_EQ(plane->GetFaceGroups()[0].color, (C3dColor{0.5f, 0.5f, 0.5f}));
}

// The selected shape is moved and turned away from the scene's origin, so its own coordinates
// differ from the world's. An overlay built in the wrong ones would not pass. The scene owns the
// shape and the fixture does not delete it.
class SelectionOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        m_selected = new CBodyShape;
        m_scene.Own(m_selected);
        m_scene.AddChild(m_selected);
        m_selected->CreateCuboid(4, 6, 10); // box (-2, -3, -5) .. (2, 3, 5)
        m_selected->SetPosition({10, 20, 30});
        m_selected->AddRotation({0, 1, 0}, 30);
    }

    C3dScene m_scene;
    CBodyShape* m_selected = nullptr;
};

TEST_F(SelectionOverlay, TheBoxHasTwelveEdgesAndTwoArrowsAndFollowsTheShape) {
    // Without a skeleton the shape is treated as an ordinary one and gets two arrows; a bone
    // marker with its skeleton gets one.
    CBodyShape* box = COverlays::BuildSelectionBox(m_scene, *m_selected, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), m_selected);
    EXPECT_TRUE(m_scene.GetOwned().Contains(box));
    // Groups 0 to 11 are the edges. Each arrow then adds a rod and a head, so the heads measured
    // below are groups 13 and 15.
    ASSERT_EQ(box->GetGroupCount(), 12 + 4);
    // The edges' rods reach the shape's box, thickened by the rod radius.
    C3dVector min, max;
    GroupBox(*box, 0, min, max);
    for (int g = 1; g < 12; ++g) {
        C3dVector gMin, gMax;
        GroupBox(*box, g, gMin, gMax);
        min = {std::min(min.x, gMin.x), std::min(min.y, gMin.y), std::min(min.z, gMin.z)};
        max = {std::max(max.x, gMax.x), std::max(max.y, gMax.y), std::max(max.z, gMax.z)};
    }
    // Half the cuboid is (2, 3, 5), and the rods, centred on the edges, add their radius of 0.15
    // on every side.
    EXPECT_TRUE(Near(min, {-2.15f, -3.15f, -5.15f}));
    EXPECT_TRUE(Near(max, {2.15f, 3.15f, 5.15f}));
    // Arrows up z to 1.4 times the top (5) and up y to 1.2 times the top (3).
    GroupBox(*box, 13, min, max);
    // The arrow lengths are taken from the shape's box and not from the thickened one: 1.4 * 5 = 7
    // and 1.2 * 3 = 3.6.
    EXPECT_NEAR(max.z, 7.0f, 1e-4f);
    GroupBox(*box, 15, min, max);
    EXPECT_NEAR(max.y, 3.6f, 1e-4f);
    // Built in the shape's coordinates and hung there: moving the shape moves the box.
    m_selected->SetPosition({-5, 0, 1});
    m_selected->AddRotation({1, 0, 0}, 45);
    const C3dVector corner{2, 3, 5};
    // Comparing one corner through both transforms shows that the box has no offset or turn of its
    // own relative to the shape.
    EXPECT_TRUE(Near(box->LocalToWorld(corner), m_selected->LocalToWorld(corner)));
}

// Beside a model framed at another scale the box's rods and the cubes scale along, so that they
// look alike on screen; their places do not change.
TEST_F(SelectionOverlay, TheBoxRodsAndMarkerCubesScaleWithTheFraming) {
    for (double scale : {0.01, 1.0, 20.0}) {
        SCOPED_TRACE(scale);
        CBodyShape* box = COverlays::BuildSelectionBox(m_scene, *m_selected, nullptr, scale);
        ASSERT_NE(box, nullptr);
        C3dVector min, max;
        GroupBox(*box, 0, min, max); // the edge along x at y = -3, z = -5
        // The rod is two radii thick, so 0.003 at scale 0.01, 0.3 at 1 and 6 at 20. Its ends at x
        // = -2 and 2 stay put because they come from the shape's box.
        EXPECT_NEAR(max.y - min.y, 2 * 0.15 * scale, 1e-4);
        EXPECT_NEAR(min.x, -2.0f, 1e-4f);
        EXPECT_NEAR(max.x, 2.0f, 1e-4f);
        // The overlays are removed on each pass, so that the next scale starts with a selected
        // shape that has no children.
        COverlays::Remove(box);

        CMesh mesh;
        mesh.AddVertex({1, 2, 3});
        CVertexSet selection;
        selection.Toggle(0);
        CBodyShape* markers = COverlays::BuildSelectionMarkers(
            m_scene, *m_selected, mesh, selection, COverlays::MarkerKind::Vertices, scale);
        ASSERT_NE(markers, nullptr);
        for (const C3dVector& corner : markers->GetFaceCornerPositions(0, 0)) {
            const C3dVector d = corner - C3dVector{1, 2, 3};
            // A corner's largest offset along an axis is half the cube's edge, 0.25 at scale 1 and
            // 5 at scale 20.
            EXPECT_NEAR(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.25 * scale,
                        1e-4);
        }
        C3dVector position;
        // Face 5 is one of the first cube's twelve triangles. The marked point must come back
        // exactly, without any trace of the cube's size or the scale.
        ASSERT_TRUE(COverlays::MarkedPosition(*markers, 5, position));
        EXPECT_EQ(position, (C3dVector{1, 2, 3}));
        COverlays::Remove(markers);
    }
}

TEST_F(SelectionOverlay, ABoneMarkerGetsOneGreenArrowUpFromItsCentre) {
    CSkeleton skeleton;
    skeleton.SetSceneFrame(&m_scene);
    skeleton.CreateRoot("root");
    skeleton.AddJoint(0, "bone", "tip");
    ASSERT_TRUE(skeleton.BuildMarkers());
    C3dShape* bone = skeleton.Bone(0).m_pMarker;
    ASSERT_NE(bone, nullptr);
    C3dVector boneMin, boneMax;
    ASSERT_TRUE(bone->GetBox(boneMin, boneMax));
    // Passing the skeleton lets the builder recognise the shape as one of its bone markers and
    // choose the single arrow.
    CBodyShape* box = COverlays::BuildSelectionBox(m_scene, *bone, &skeleton);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetGroupCount(), 12 + 2);
    EXPECT_EQ(box->GetParent(), bone);
    // The tube already spans the bone's length: the box is not stretched again.
    C3dVector min, max;
    ASSERT_TRUE(box->GetBox(min, max));
    // The rod radius is the one thing added to the tube's own end.
    EXPECT_NEAR(max.z, boneMax.z + 0.15f, 1e-4f);
    const C3dVector centre = (boneMin + boneMax) * 0.5f;
    for (int g : {12, 13}) {
        EXPECT_EQ(box->GetFaceGroups()[std::size_t(g)].color, (C3dColor{0, 1, 0}));
    }
    GroupBox(*box, 13, min, max);
    // The arrow is measured from the box's centre in units of the tube's upper y: the rod ends and
    // the head begins at 15 of them, and the tip lies at 18. A thin tube thus still gets an arrow
    // well clear of it.
    EXPECT_NEAR(max.y, centre.y + 18.0f * boneMax.y, 1e-4f);
    EXPECT_NEAR(min.y, centre.y + 15.0f * boneMax.y, 1e-4f);
    COverlays::Remove(box); // before the skeleton deletes its markers
    skeleton.DestroyMarkers();
}

TEST_F(SelectionOverlay, NoBoxForAShapeWithoutVertices) {
    CBodyShape empty;
    m_scene.AddChild(&empty);
    const std::size_t owned = m_scene.GetOwned().Count();
    // With no vertices there is no box to outline. The result is null, and the unchanged owned
    // count shows that nothing was allocated and left with the scene.
    EXPECT_EQ(COverlays::BuildSelectionBox(m_scene, empty, nullptr), nullptr);
    EXPECT_EQ(m_scene.GetOwned().Count(), owned);
}

TEST_F(SelectionOverlay, MarkersStandOnSelectedElementsBelowTheMeshCounts) {
    CMesh mesh;
    for (const C3dVector& p : {C3dVector{0, 0, 0}, C3dVector{3, 0, 0}, C3dVector{0, 3, 0},
                               C3dVector{100.125f, -7.5f, 2.0625f}}) {
        mesh.AddVertex(p);
    }
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(1, 3, 2);
    // The points are compared exactly, so the expected centroids are added in the triangle's own
    // vertex order and multiplied by 1/3, because float sums can change with the order. Triangle 1
    // is (1, 3, 2), hence vertex 3 before vertex 2.
    const struct {
        COverlays::MarkerKind kind;
        std::vector<int> selected;
        std::vector<C3dVector> expected;
    } cases[] = {
        {COverlays::MarkerKind::Vertices,
         {1, 3, 4, 8191}, // 4 and 8191 lie beyond the mesh's 4 vertices
         {{3, 0, 0}, {100.125f, -7.5f, 2.0625f}}},
        {COverlays::MarkerKind::Triangles,
         {0, 2, 5},
         {(C3dVector{0, 0, 0} + C3dVector{3, 0, 0} + C3dVector{0, 3, 0}) * (1.0f / 3.0f)}},
        {COverlays::MarkerKind::Triangles,
         {1},
         {(C3dVector{3, 0, 0} + C3dVector{100.125f, -7.5f, 2.0625f} + C3dVector{0, 3, 0}) *
          (1.0f / 3.0f)}},
    };
    for (const auto& c : cases) {
        CVertexSet selection;
        for (int index : c.selected) {
            // A selection can hold indices beyond the mesh. The builder has to skip them: of
            // triangles 0, 2 and 5 only 0 exists in this mesh of two, so a single cube is
            // expected.
            selection.Toggle(index);
        }
        CBodyShape* markers =
            COverlays::BuildSelectionMarkers(m_scene, *m_selected, mesh, selection, c.kind);
        ASSERT_NE(markers, nullptr);
        EXPECT_EQ(markers->GetParent(), m_selected);
        EXPECT_TRUE(m_scene.GetOwned().Contains(markers));
        ASSERT_EQ(markers->GetGroupCount(), 1);
        EXPECT_EQ(markers->GetFaceGroups()[0].color, (C3dColor{0, 1, 0}));
        // Cubes share one face group, with 12 triangles apiece in ascending order of the selected
        // index. Two marked vertices give 24 faces, and face 12k + f belongs to cube k.
        ASSERT_EQ(markers->GetFaceCount(), 12 * int(c.expected.size()));
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            // Every face of cube k reads back exactly the point it stands on.
            for (int f = 0; f < 12; ++f) {
                C3dVector position;
                ASSERT_TRUE(COverlays::MarkedPosition(*markers, int(12 * k) + f, position));
                EXPECT_EQ(position, c.expected[k]) << k;
            }
            // Each cube is 0.5 wide around that point.
            const auto corners = markers->GetFaceCornerPositions(0, int(12 * k));
            for (const C3dVector& corner : corners) {
                const C3dVector d = corner - c.expected[k];
                EXPECT_NEAR(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 0.25f,
                            1e-4f);
            }
            // In the shape's coordinates: the world sees the point where the shape shows it.
            EXPECT_TRUE(Near(markers->LocalToWorld(c.expected[k]),
                             m_selected->LocalToWorld(c.expected[k])));
        }
        C3dVector unused;
        // Valid face numbers run from 0 to 12 times the number of cubes, less one. The first
        // number past the end and -1 are both refused.
        EXPECT_FALSE(COverlays::MarkedPosition(*markers, 12 * int(c.expected.size()), unused));
        EXPECT_FALSE(COverlays::MarkedPosition(*markers, -1, unused));
        COverlays::Remove(markers);
        EXPECT_EQ(m_selected->GetChildren().size(), 0u);
    }
}

TEST_F(SelectionOverlay, NoMarkersWhenNothingSelectedLiesInTheMesh) {
    CMesh mesh;
    mesh.AddVertex({0, 0, 0});
    CTriangleSet selection;
    // The mesh has one vertex and no triangles. Index 0 would pass if it were held against the
    // vertex count, so this shows that the limit follows the kind of marker asked for.
    selection.Toggle(0); // a triangle the mesh does not have
    const std::size_t owned = m_scene.GetOwned().Count();
    for (auto kind : {COverlays::MarkerKind::Vertices, COverlays::MarkerKind::Triangles}) {
        CTriangleSet none;
        EXPECT_EQ(COverlays::BuildSelectionMarkers(m_scene, *m_selected, mesh, none, kind),
                  nullptr);
    }
    EXPECT_EQ(COverlays::BuildSelectionMarkers(m_scene, *m_selected, mesh, selection,
                                               COverlays::MarkerKind::Triangles),
              nullptr);
    // A null result must leave no trace: nothing is registered with the scene and no empty shape
    // hangs under the selected one.
    EXPECT_EQ(m_scene.GetOwned().Count(), owned);
    EXPECT_TRUE(m_selected->GetChildren().empty());
}

} // namespace
