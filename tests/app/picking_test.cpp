#include "app/CPicking.h"
#include "kit/C3dOffscreenWnd.h"
#include "kit/C3dScene.h"
#include "mesh/CMesh.h"
#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"
#include "skeleton/CBodyShape.h"
#include "skeleton/CSkeleton.h"
#include "view/CCameraPresets.h"
#include "view/COverlays.h"

#include "KitTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// Hit points come from rays cast through the view, so they are compared more loosely than the
// kit default.
::testing::AssertionResult Near(const C3dVector& actual, const C3dVector& expected,
                                float tolerance = 1e-3f) {
    return VectorNear(actual, expected, tolerance);
}

// A mesh of separate triangles, each given by its three corners.
void AddTriangles(CMesh& mesh, std::initializer_list<std::initializer_list<C3dVector>> triangles) {
    for (const auto& corners : triangles) {
        int first = mesh.VertexCount();
        for (const C3dVector& corner : corners) {
            mesh.AddVertex(corner);
        }
        mesh.AddTriangle(first, first + 1, first + 2);
    }
}

std::pair<int, int> PixelOf(const C3dViewport& viewport, const C3dVector& world) {
    C3dProjection p = viewport.Project(world);
    return {int(p.x / p.w), int(p.y / p.w)};
}

// A 640 x 480 window-less view of a scene whose camera looks at the origin from (0, 0, 100).
class PickView : public ::testing::Test {
protected:
    void SetUp() override {
        CCameraPresets::Apply(m_scene, 0, 100.0);
        m_wnd.SetScene(&m_scene);
    }

    // A body shape of the mesh, owned by the scene.
    CBodyShape* AddShape(const CMesh& mesh) {
        auto* shape = new CBodyShape;
        m_scene.Own(shape);
        m_scene.AddChild(shape);
        EXPECT_TRUE(shape->BuildFromMesh(mesh));
        return shape;
    }

    const C3dViewport& Viewport() { return m_wnd.GetViewport(); }

    C3dScene m_scene;
    C3dOffscreenWnd m_wnd{640, 480};
};

using PickTriangleTest = PickView;

TEST_F(PickTriangleTest, TheNearerOfTwoFacesWinsAndEqualDepthPrefersTheLowerIndex) {
    const struct {
        float z0, z1;
        int expected;
    } cases[] = {{0, 5, 1}, {5, 0, 0}, {3, 3, 0}, {-20, -19, 1}};
    for (const auto& c : cases) {
        CMesh mesh;
        // Two overlapping triangles of different shape, so both cover the clicked point.
        AddTriangles(mesh, {{{-10, -10, c.z0}, {10, -10, c.z0}, {0, 10, c.z0}},
                            {{-12, -8, c.z1}, {12, -8, c.z1}, {0, 12, c.z1}}});
        CBodyShape* shape = AddShape(mesh);
        auto [x, y] = PixelOf(Viewport(), {1, 1, 0});
        int face = -2;
        C3dVector hit;
        EXPECT_EQ(CPicking::PickTriangle(*shape, x, y, Viewport(), face, &hit), 1) << c.z0;
        EXPECT_EQ(face, c.expected) << c.z0 << " " << c.z1;
        EXPECT_NEAR(hit.z, c.expected == 0 ? c.z0 : c.z1, 1e-3) << c.z0;
        delete shape;
    }
}

TEST_F(PickTriangleTest, FaceIndicesRunThroughAllFaceGroups) {
    CBodyShape shape;
    m_scene.AddChild(&shape);
    // Group 0 holds two faces away from the click; face 0 of group 1 is face 2 of the shape.
    auto triangle = [](float x, float z) {
        std::vector<C3dVertex> vertices(3);
        vertices[0].position = {x - 5, -5, z};
        vertices[1].position = {x + 5, -5, z};
        vertices[2].position = {x, 5, z};
        return vertices;
    };
    std::vector<C3dVertex> away = triangle(40, 0);
    std::vector<C3dVertex> both = triangle(30, 0);
    both.insert(both.end(), away.begin(), away.end());
    shape.AddFaceGroup(both, {0, 1, 2, 3, 4, 5});
    shape.AddFaceGroup(triangle(0, 0), {0, 1, 2});
    auto [x, y] = PixelOf(Viewport(), {0, 0, 0});
    int face = -2;
    EXPECT_EQ(CPicking::PickTriangle(shape, x, y, Viewport(), face, nullptr), 1);
    EXPECT_EQ(face, 2);
}

TEST_F(PickTriangleTest, AShapeNotUnderThePointIsNoHit) {
    CMesh mesh;
    AddTriangles(mesh, {{{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}}});
    CBodyShape* shape = AddShape(mesh);
    auto [x, y] = PixelOf(Viewport(), {30, 0, 0});
    int face = 7;
    EXPECT_EQ(CPicking::PickTriangle(*shape, x, y, Viewport(), face, nullptr), 0);
    EXPECT_EQ(face, 7);
}

// For every camera preset, a face square to the view: the hit lies where the ray through the
// clicked pixel meets the face. Moving the point onto the plane along the world z axis would put
// it beside the face for every view but the front and back ones.
TEST_F(PickTriangleTest, TheHitPointLiesOnTheFaceUnderThePixelFromEveryView) {
    for (int preset = 0; preset < CCameraPresets::PRESET_COUNT; ++preset) {
        CCameraPresets::Apply(m_scene, preset, 100.0);
        C3dVector direction, up;
        m_scene.GetCamera().GetOrientation(direction, up);
        const C3dVector right = up.Cross(direction);
        const C3dVector centre = direction * 10.0f; // 10 units past the origin
        CMesh mesh;
        AddTriangles(mesh, {{centre - right * 20 - up * 20, centre + right * 20 - up * 20,
                             centre + up * 20}});
        CBodyShape* shape = AddShape(mesh);
        const int x = 300, y = 250;
        const C3dVector from = Viewport().Unproject(x, y, 0.0);
        const C3dVector to = Viewport().Unproject(x, y, 1.0);
        const float t = (centre - from).Dot(direction) / (to - from).Dot(direction);
        int face = -2;
        C3dVector hit;
        ASSERT_EQ(CPicking::PickTriangle(*shape, x, y, Viewport(), face, &hit), 1) << preset;
        EXPECT_EQ(face, 0) << preset;
        EXPECT_TRUE(Near(hit, from + (to - from) * t)) << preset;
        delete shape;
    }
}

TEST_F(PickTriangleTest, TheHitPointIsInTheShapesOwnCoordinates) {
    CMesh mesh;
    AddTriangles(mesh, {{{-10, -10, 2}, {10, -10, 2}, {0, 10, 2}}});
    CBodyShape* shape = AddShape(mesh);
    shape->AddRotation({0, 1, 0}, 20);
    shape->SetPosition({3, -2, 4});
    // The middle of the view, where the line of sight is the ray through the pixel.
    const int x = 320, y = 240;
    int face = -2;
    C3dVector hit;
    ASSERT_EQ(CPicking::PickTriangle(*shape, x, y, Viewport(), face, &hit), 1);
    EXPECT_EQ(face, 0);
    EXPECT_NEAR(hit.z, 2.0f, 1e-3);
    // Back in the world the point lies on that ray.
    const C3dVector world = shape->LocalToWorld(hit);
    const C3dVector from = Viewport().Unproject(x, y, 0.0);
    const C3dVector ray = (Viewport().Unproject(x, y, 1.0) - from).Normalized();
    const C3dVector off = (world - from) - ray * (world - from).Dot(ray);
    EXPECT_LT(off.Length(), 1e-3f);
}

TEST(DepthOnPlane, GivesThePlanesDepthOrAnEdgesWhenSeenEdgeOn) {
    const struct {
        double x, y;
        C3dVector a, b, c;
        double expected;
    } cases[] = {
        // z = 2x + 3y + 1
        {1, 1, {0, 0, 1}, {1, 0, 3}, {0, 1, 4}, 6},
        {-2, 0.5, {0, 0, 1}, {0, 1, 4}, {1, 0, 3}, -1.5},
        // Edge-on planes (here y = 0, normal without z): the first edge that reaches x.
        {0.5, 0, {0, 0, 0}, {1, 0, 2}, {0, 0, 5}, 1},  // a-b
        {3, 0, {0, 0, 0}, {1, 0, 1}, {4, 0, 8}, 6},    // a-b ends before x; a-c
        {0.25, 0, {0, 0, 4}, {0, 0, 8}, {1, 0, 0}, 6}, // a-b runs along z: its mean z
        {5, 0, {0, 0, 0}, {1, 0, 1}, {2, 0, 5}, 2},    // no edge reaches x: the mean z
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CPicking::DepthOnPlane(c.x, c.y, c.a, c.b, c.c), c.expected, 1e-6)
            << c.x << " " << c.y;
    }
}

TEST(DepthOnEdge, InterpolatesWithinTheEdgeOnly) {
    const struct {
        double x;
        C3dVector p, q;
        bool ok;
        double depth;
    } cases[] = {
        {0.5, {0, 0, 0}, {1, 0, 2}, true, 1},
        {0, {0, 0, 0}, {1, 0, 2}, true, 0},
        {1, {0, 0, 0}, {1, 0, 2}, true, 2},
        {1.5, {0, 0, 0}, {1, 0, 2}, false, 0},
        {-0.1, {0, 0, 0}, {1, 0, 2}, false, 0},
        {7, {3, 0, 1}, {3, 9, 5}, true, 3}, // along z: the mean, wherever x is
    };
    for (const auto& c : cases) {
        double depth = -99;
        EXPECT_EQ(CPicking::DepthOnEdge(c.x, c.p, c.q, depth), c.ok) << c.x;
        if (c.ok) {
            EXPECT_NEAR(depth, c.depth, 1e-6) << c.x;
        }
    }
}

TEST(NearestCorner, TakesTheNearestCornerAndItsPositionTiesPreferringEarlierCorners) {
    CMesh mesh;
    AddTriangles(mesh, {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}});
    const struct {
        C3dVector hit;
        int corner;
        C3dVector position;
    } cases[] = {
        {{0.1f, 0.1f, 0}, 0, {0, 0, 0}}, {{1.9f, 0.2f, 0}, 1, {2, 0, 0}},
        {{0.2f, 1.9f, 0}, 2, {0, 2, 0}}, {{1, 0, 0}, 0, {0, 0, 0}}, // a and b tie
        {{1.2f, 1.2f, 0}, 1, {2, 0, 0}},                            // b and c tie
        {{0, 1, 0}, 0, {0, 0, 0}},                                  // a and c tie
    };
    for (const auto& c : cases) {
        C3dVector hit = c.hit;
        EXPECT_EQ(CPicking::NearestCorner(&mesh, 0, hit), c.corner) << c.hit.x << "," << c.hit.y;
        EXPECT_TRUE(Near(hit, c.position));
    }
    for (int face : {-1, 1}) {
        C3dVector hit{5, 5, 5};
        EXPECT_EQ(CPicking::NearestCorner(&mesh, face, hit), -1);
        EXPECT_TRUE(Near(hit, {5, 5, 5}));
    }
    C3dVector hit{5, 5, 5};
    EXPECT_EQ(CPicking::NearestCorner(nullptr, 0, hit), -1);
}

// The main window's part of a click, as it is wired: resolve the click, then select the shape,
// rebuild the overlays and find the nearest corner.
class ClickTest : public PickView {
protected:
    void SetUp() override {
        PickView::SetUp();
        // Two triangles in front of the dividing plane (which lies at z = 0).
        AddTriangles(m_mesh, {{{-10, -10, 5}, {10, -10, 5}, {0, 10, 5}},
                              {{-30, -10, 5}, {-12, -10, 5}, {-21, 10, 5}}});
        m_model = AddShape(m_mesh);
        m_model->SetName("body");
        m_wnd.SetPickCallback([this](C3dFrame* picked, int x, int y) { OnPick(picked, x, y); });
    }

    SelectionScene Scene() const {
        SelectionScene scene;
        scene.editMode = m_mode;
        scene.modelShape = m_model;
        scene.displayModel = &m_mesh;
        scene.dividingPlane = m_plane;
        scene.skeleton = &m_skeleton;
        scene.selectionBox = m_overlays.box;
        scene.selectionMarkers = m_overlays.markers;
        scene.axes = m_axes;
        return scene;
    }

    void OnPick(C3dFrame* picked, int x, int y) {
        PickState state{m_pickedFace, m_nearVertex, m_hitPoint, m_vertices, m_faces};
        m_decision = CPicking::ResolvePick(Scene(), Viewport(), picked, x, y, state);
        if (!m_decision.keepSelection) {
            SetSelection(m_decision.select);
        }
    }

    void SetSelection(C3dShape* shape) {
        COverlays::Remove(m_overlays.box);
        COverlays::Remove(m_overlays.markers);
        m_overlays = {};
        m_selected = shape;
        if (shape == nullptr) {
            m_pickedFace = -1;
            m_nearVertex = -1;
            return;
        }
        m_overlays =
            CPicking::BuildSelectionOverlays(m_scene, Scene(), shape, true, m_vertices, m_faces);
        m_nearVertex = CPicking::NearestCorner(CPicking::MeshOfShape(Scene(), shape), m_pickedFace,
                                               m_hitPoint);
    }

    void ClickAt(const C3dVector& world) {
        auto [x, y] = PixelOf(Viewport(), world);
        m_wnd.Click(x, y);
    }

    void AddJoint(const C3dVector& position) {
        m_skeleton.SetSceneFrame(&m_scene);
        m_skeleton.CreateRoot("root");
        m_skeleton.Joint(0).m_position = position;
        ASSERT_TRUE(m_skeleton.BuildMarkers());
    }

    CSkeleton m_skeleton;
    CMesh m_mesh;
    CBodyShape* m_model = nullptr;
    CBodyShape* m_plane = nullptr;
    CBodyShape* m_axes = nullptr;
    int m_mode = EDIT_MODE_OBJECT;
    C3dShape* m_selected = nullptr;
    int m_pickedFace = -1;
    int m_nearVertex = -1;
    C3dVector m_hitPoint;
    CVertexSet m_vertices;
    CTriangleSet m_faces;
    SelectionOverlays m_overlays;
    PickDecision m_decision;
};

TEST_F(ClickTest, ClickingTheSamePointTwiceInVerticesModeSelectsThenDeselectsOneVertex) {
    m_mode = EDIT_MODE_VERTICES;
    ClickAt({0, 7, 5}); // nearest to the first triangle's top corner, vertex 2
    EXPECT_EQ(m_selected, m_model);
    EXPECT_EQ(m_vertices.CountSet(), 1);
    EXPECT_TRUE(m_vertices.IsSet(2));
    EXPECT_EQ(m_pickedFace, 0);
    EXPECT_EQ(m_nearVertex, 2);
    EXPECT_TRUE(Near(m_hitPoint, {0, 10, 5})); // the corner, not the exact hit
    ASSERT_NE(m_overlays.markers, nullptr);
    EXPECT_EQ(m_overlays.markers->GetParent(), m_model);

    ClickAt({0, 7, 5});
    EXPECT_EQ(m_selected, m_model);
    EXPECT_EQ(m_vertices.CountSet(), 0);
    EXPECT_EQ(m_overlays.markers, nullptr);
}

TEST_F(ClickTest, FacesModeTogglesTheTriangleAndItsCubeDeselectsIt) {
    m_mode = EDIT_MODE_FACES;
    const C3dVector centroid{-21, -10.0f / 3, 5};
    ClickAt({-21, -5, 5});
    EXPECT_TRUE(m_faces.IsSet(1));
    EXPECT_EQ(m_faces.CountSet(), 1);
    EXPECT_EQ(m_pickedFace, 1);
    ASSERT_NE(m_overlays.markers, nullptr);
    C3dVector marked;
    ASSERT_TRUE(COverlays::MarkedPosition(*m_overlays.markers, 0, marked));
    EXPECT_TRUE(Near(marked, centroid, 1e-5f));

    ClickAt(centroid); // on the green cube, in front of the triangle
    EXPECT_FALSE(m_decision.keepSelection);
    EXPECT_EQ(m_selected, m_model);
    EXPECT_EQ(m_faces.CountSet(), 0);
    EXPECT_EQ(m_pickedFace, 1);
    EXPECT_EQ(m_nearVertex, 3); // the corner nearest the centroid: the first of the ties
}

TEST_F(ClickTest, ACubeOverMovedVerticesTogglesNothingAndKeepsTheSelection) {
    m_mode = EDIT_MODE_VERTICES;
    ClickAt({0, 7, 5});
    ASSERT_TRUE(m_vertices.IsSet(2));
    ASSERT_NE(m_overlays.markers, nullptr);
    C3dShape* markers = m_overlays.markers;
    // The shown mesh moves under the cubes, as a posed mesh does between rebuilds.
    m_mesh.Vertices()[2] = {0, 11, 5};
    ClickAt({0, 10, 5});
    EXPECT_TRUE(m_decision.keepSelection);
    EXPECT_EQ(m_selected, m_model);
    EXPECT_TRUE(m_vertices.IsSet(2));
    EXPECT_EQ(m_vertices.CountSet(), 1);
    EXPECT_EQ(m_pickedFace, 0);
    EXPECT_EQ(m_nearVertex, 2);
    EXPECT_EQ(m_overlays.markers, markers);
}

TEST_F(ClickTest, ClicksOnTheAxesTheBoxOrNothingClearTheSelection) {
    m_axes = COverlays::BuildAxes(m_scene);
    m_mode = EDIT_MODE_OBJECT;
    for (const C3dVector& point :
         {C3dVector{50, 0, 0}, C3dVector{10, 0, 5.15f}, C3dVector{0, 90, 5}}) {
        ClickAt({0, 0, 5});
        ASSERT_EQ(m_selected, m_model);
        ASSERT_NE(m_overlays.box, nullptr);
        ClickAt(point); // an axis, the box's right edge, empty space
        EXPECT_FALSE(m_decision.keepSelection) << point.x;
        EXPECT_EQ(m_selected, nullptr) << point.x;
        EXPECT_EQ(m_overlays.box, nullptr) << point.x;
    }
}

TEST_F(ClickTest, EachModeSelectsOnlyItsKindOfShape) {
    m_plane = COverlays::BuildDividingPlane(m_scene);
    AddJoint({30, 0, 5});
    C3dShape* joint = m_skeleton.Joint(0).m_pMarker;
    const struct {
        int mode;
        C3dVector point;
        C3dShape* expected;
    } cases[] = {
        {EDIT_MODE_OBJECT, {0, 0, 5}, m_model},     {EDIT_MODE_OBJECT, {60, 60, 0}, m_plane},
        {EDIT_MODE_OBJECT, {30, 0, 5}, nullptr},    {EDIT_MODE_SKELETON, {30, 0, 5}, joint},
        {EDIT_MODE_SKELETON, {0, 0, 5}, nullptr},   {EDIT_MODE_SKELETON, {60, 60, 0}, nullptr},
        {EDIT_MODE_VERTICES, {60, 60, 0}, nullptr}, {EDIT_MODE_FACES, {30, 0, 5}, nullptr},
        {EDIT_MODE_CAMERA, {0, 0, 5}, nullptr},
    };
    for (const auto& c : cases) {
        SetSelection(nullptr);
        m_mode = c.mode;
        m_pickedFace = 4;
        ClickAt(c.point);
        EXPECT_EQ(m_selected, c.expected) << c.mode << " at " << c.point.x;
        if (c.mode <= EDIT_MODE_SKELETON) {
            EXPECT_EQ(m_pickedFace, -1) << c.mode;
        }
    }
    EXPECT_EQ(m_vertices.CountSet() + m_faces.CountSet(), 0);
}

TEST_F(ClickTest, AWireframeModelLetsClicksThroughExceptInVerticesMode) {
    m_model->SetSolid(false);
    const struct {
        bool withPlane;
        int mode;
        bool expectModel;
    } cases[] = {
        {true, EDIT_MODE_OBJECT, false}, // the plane behind
        {false, EDIT_MODE_OBJECT, false},
        {true, EDIT_MODE_FACES, false},
        {true, EDIT_MODE_VERTICES, true},
    };
    for (const auto& c : cases) {
        SetSelection(nullptr);
        m_vertices.Clear();
        if (c.withPlane && m_plane == nullptr) {
            m_plane = COverlays::BuildDividingPlane(m_scene);
        } else if (!c.withPlane) {
            COverlays::Remove(m_plane);
            m_plane = nullptr;
        }
        m_mode = c.mode;
        ClickAt({0, 0, 5});
        C3dShape* expected = c.expectModel                               ? m_model
                             : c.withPlane && c.mode == EDIT_MODE_OBJECT ? m_plane
                                                                         : nullptr;
        EXPECT_EQ(m_selected, expected) << c.mode << " " << c.withPlane;
    }
    EXPECT_EQ(m_vertices.CountSet(), 1); // the Vertices mode picked the wireframe model's vertex
}

} // namespace
