/*
 * Checks the geometry a shape builds or accepts and the bookkeeping around it. The primitive tests
 * run table cases through a creating call, then judge the resulting face group by triangle count,
 * bounding box and outward winding. Further tests feed in hand-made corners to check polygon
 * faces, generated normals and the two version counters. Creating calls return the new group's
 * index, or -1 with the shape left as it was.
 */
#include "KitTestUtil.h"

#include "kit/C3dShape.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The plain average of the vertices, so a position stored several times counts several times. The
// group must not be empty, since the sum is divided by the vertex count.
C3dVector Centroid(const C3dFaceGroup& group) {
    C3dVector sum;
    for (const auto& vertex : group.vertices) {
        sum += vertex.position;
    }
    return sum / float(group.vertices.size());
}

// Every triangle of a convex primitive faces away from its middle, and its vertex normals agree.
::testing::AssertionResult FacesOutward(const C3dFaceGroup& group) {
    // For a convex solid any inner point will do as the reference, so it does not matter that the
    // vertex average of a cone lies away from its true middle.
    C3dVector middle = Centroid(group);
    for (int t = 0; t < group.TriangleCount(); ++t) {
        const C3dVector& a = group.vertices[group.indices[3 * t]].position;
        const C3dVector& b = group.vertices[group.indices[3 * t + 1]].position;
        const C3dVector& c = group.vertices[group.indices[3 * t + 2]].position;
        // The order of the corners sets the sign: for a (0, 0, 5), b (0, 1, 5), c (1, 0, 5) this
        // is (0, 1, 0) x (1, 0, 0) = (0, 0, -1), towards a viewer who sees them run clockwise.
        C3dVector face = (b - a).Cross(c - a);
        C3dVector centre = (a + b + c) / 3.0f;
        if (face.Length() == 0.0f || face.Dot(centre - middle) <= 0.0f) {
            return ::testing::AssertionFailure() << "triangle " << t << " faces inward or is empty";
        }
        for (int k = 0; k < 3; ++k) {
            // Only the same side is required, not equality, so smooth normals shared across
            // neighbouring triangles pass as well as flat ones.
            if (face.Dot(group.vertices[group.indices[3 * t + k]].normal) <= 0.0f) {
                return ::testing::AssertionFailure() << "triangle " << t << " normal " << k;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// One primitive with its expected triangle count and bounding box; make returns the index of the
// group it created.
struct PrimitiveCase {
    const char* name;
    std::function<int(C3dShape&)> make;
    int faces;
    C3dVector min, max;
};

TEST(C3dShape, PrimitivesHaveTheirSizeAndFaceOutward) {
    // The cuboid is centred on the origin, so sizes 2, 4, 6 reach 1, 2, 3 each way, and its six
    // sides of two triangles give 12. The sphere's count is 8 + 8 at the poles plus 2 bands of 16,
    // which is 48.
    const PrimitiveCase cases[] = {
        {"cuboid",
         [](C3dShape& s) { return s.CreateCuboid(2, 4, 6); },
         12,
         {-1, -2, -3},
         {1, 2, 3}},
        // 4 bands of 8 segments: one triangle per segment at each pole, two in between.
        {"sphere", [](C3dShape& s) { return s.CreateSphere(3, 4); }, 48, {-3, -3, -3}, {3, 3, 3}},
        // A cone's tip makes one triangle per side; only the wide end is capped.
        {"cone",
         [](C3dShape& s) {
             // Eight side triangles and eight for the cap at radius 2 make 16; the cap flag at the
             // tip adds nothing.
             return s.CreateCone({0, 0, 0}, 2, true, {0, 0, 10}, 0, true, 8);
         },
         16,
         {-2, -2, 0},
         {2, 2, 10}},
        {"capped tube",
         [](C3dShape& s) {
             // Four sides of two triangles and two caps of four make 16. The axis runs towards -z,
             // so the winding must hold for that direction too.
             return s.CreateCone({1, 1, 1}, 1, true, {1, 1, -9}, 1, true, 4);
         },
         16,
         {0, 0, -9},
         {2, 2, 1}},
        {"open tube",
         [](C3dShape& s) {
             // Without caps only the 4 x 2 side triangles remain. The box reaches the full radius
             // in x and z, so the four ring corners must lie on those axes.
             return s.CreateCone({0, 0, 0}, 1, false, {0, 5, 0}, 1, false, 4);
         },
         8,
         {-1, 0, -1},
         {1, 5, 1}},
        {"tip first",
         [](C3dShape& s) {
             // The zero radius comes first here, so the winding has to stay outward when the tip
             // is the start point.
             return s.CreateCone({0, 0, 0}, 0, true, {3, 0, 0}, 1, false, 8);
         },
         8,
         {0, -1, -1},
         {3, 1, 1}},
    };
    for (const auto& c : cases) {
        C3dShape shape;
        int group = c.make(shape);
        // Stops the test on failure, because the checks below read group 0.
        ASSERT_EQ(group, 0) << c.name;
        EXPECT_EQ(shape.GetFaceCount(), c.faces) << c.name;
        EXPECT_TRUE(FacesOutward(shape.GetFaceGroups()[0])) << c.name;
        C3dVector min, max;
        ASSERT_TRUE(shape.GetBox(min, max));
        EXPECT_TRUE(VectorNear(min, c.min, 1e-4f)) << c.name;
        EXPECT_TRUE(VectorNear(max, c.max, 1e-4f)) << c.name;
    }
}

TEST(C3dShape, SphereVerticesLieOnTheSphere) {
    C3dShape shape;
    ASSERT_EQ(shape.CreateSphere(2.5, 7), 0);
    for (const auto& vertex : shape.GetFaceGroups()[0].vertices) {
        EXPECT_NEAR(vertex.position.Length(), 2.5f, 1e-5f);
        // The sphere is centred on the origin, so position divided by radius is the unit outward
        // normal.
        EXPECT_TRUE(VectorNear(vertex.normal, vertex.position / 2.5f));
    }
}

TEST(C3dShape, DegenerateRequestsMakeNothing) {
    const struct {
        const char* name;
        std::function<int(C3dShape&)> make;
    } cases[] = {
        {"both radii 0",
         [](C3dShape& s) {
             // One zero radius is a valid cone, as the cases above show; two leave no surface.
             return s.CreateCone({0, 0, 0}, 0, true, {0, 1, 0}, 0, true, 8);
         }},
        {"same points",
         [](C3dShape& s) {
             return s.CreateCone({1, 2, 3}, 1, true, {1, 2, 3}, 1, true, 8);
         }},
        {"negative radius",
         [](C3dShape& s) {
             return s.CreateCone({0, 0, 0}, -1, true, {0, 1, 0}, 1, true, 8);
         }},
        {"two sides",
         [](C3dShape& s) {
             // Two sides enclose no volume.
             return s.CreateCone({0, 0, 0}, 1, true, {0, 1, 0}, 1, true, 2);
         }},
        {"two bands", [](C3dShape& s) { return s.CreateSphere(1, 2); }},
        {"no radius", [](C3dShape& s) { return s.CreateSphere(0, 8); }},
        {"flat cuboid", [](C3dShape& s) { return s.CreateCuboid(1, 0, 1); }},
    };
    for (const auto& c : cases) {
        C3dShape shape;
        EXPECT_EQ(c.make(shape), -1) << c.name;
        EXPECT_EQ(shape.GetGroupCount(), 0) << c.name;
        // A refused request must not touch the counter either, so it still has its starting value.
        EXPECT_EQ(shape.GetGeometryVersion(), 0u) << c.name;
    }
}

// Sets positions only; the other vertex fields keep their defaults.
std::vector<C3dVertex> Corners(std::initializer_list<C3dVector> positions) {
    std::vector<C3dVertex> vertices;
    for (const auto& p : positions) {
        C3dVertex vertex;
        vertex.position = p;
        vertices.push_back(vertex);
    }
    return vertices;
}

TEST(C3dShape, PolygonFacesKeepTheirCorners) {
    C3dShape shape;
    auto vertices = Corners({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}});
    // The sizes cut the corner list in order: the first four entries form the quad 0, 1, 2, 3 and
    // the next three the triangle 3, 2, 4.
    ASSERT_EQ(shape.AddPolygonGroup(vertices, {4, 3}, {0, 1, 2, 3, 3, 2, 4}), 0);
    const C3dFaceGroup& group = shape.GetFaceGroups()[0];
    EXPECT_EQ(group.FaceCount(), 2);
    // The quad is split into two triangles, so triangles 0 and 1 belong to face 0 and triangle 2
    // to face 1; index 3 is past the end.
    EXPECT_EQ(group.TriangleCount(), 3);
    EXPECT_EQ(group.FaceOfTriangle(1), 0);
    EXPECT_EQ(group.FaceOfTriangle(2), 1);
    EXPECT_EQ(group.FaceOfTriangle(3), -1);
    EXPECT_EQ(group.FaceCorners(0), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(group.FaceCorners(1), (std::vector<std::uint32_t>{3, 2, 4}));
    EXPECT_TRUE(group.FaceCorners(2).empty());
    auto positions = shape.GetFaceCornerPositions(0, 0);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_TRUE(VectorNear(positions[2], {1, 1, 0}));

    const struct {
        std::vector<std::uint32_t> sizes, corners;
    } refused[] = {
        {{2}, {0, 1}},       // a face needs three corners
        {{3}, {0, 1, 2, 3}}, // sizes and corners disagree
        {{3}, {0, 1, 5}},    // no vertex 5
    };
    for (const auto& r : refused) {
        EXPECT_EQ(shape.AddPolygonGroup(vertices, r.sizes, r.corners), -1);
    }
    // Plain triangle lists follow the same rules: the index count must be a multiple of three and
    // each index must name a vertex.
    EXPECT_EQ(shape.AddFaceGroup(vertices, {0, 1}), -1);
    EXPECT_EQ(shape.AddFaceGroup(vertices, {0, 1, 9}), -1);
    // Only the first, valid call added a group.
    EXPECT_EQ(shape.GetGroupCount(), 1);
}

TEST(C3dShape, ChangeCountersMoveOnlyWithTheirKindOfChange) {
    C3dShape shape;
    auto vertices = Corners({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_EQ(shape.AddFaceGroup(vertices, {0, 1, 2}), 0);
    auto geometry = shape.GetGeometryVersion();
    auto material = shape.GetMaterialVersion();

    shape.SetColor({1, 0, 0});
    shape.SetQuality(C3D_QUALITY_WIREFRAME);
    EXPECT_EQ(shape.GetGeometryVersion(), geometry);
    EXPECT_GT(shape.GetMaterialVersion(), material);
    material = shape.GetMaterialVersion();
    shape.SetColor({1, 0, 0}); // the same again: nothing to upload
    EXPECT_EQ(shape.GetMaterialVersion(), material);

    vertices[1].position = {0, 2, 0};
    ASSERT_TRUE(shape.SetGroupVertices(0, vertices));
    EXPECT_GT(shape.GetGeometryVersion(), geometry);
    EXPECT_EQ(shape.GetMaterialVersion(), material);
    geometry = shape.GetGeometryVersion();
    // The group has three vertices and one is offered: a replacement must keep the count, or the
    // stored indices would no longer fit. The next call names a group that does not exist.
    EXPECT_FALSE(shape.SetGroupVertices(0, Corners({{0, 0, 0}})));
    EXPECT_FALSE(shape.SetGroupVertices(1, vertices));
    EXPECT_EQ(shape.GetGeometryVersion(), geometry);

    // Groups made later take the shape's colour and quality.
    ASSERT_EQ(shape.CreateCuboid(1, 1, 1), 1);
    EXPECT_EQ(shape.GetFaceGroups()[1].color, (C3dColor{1, 0, 0}));
    EXPECT_EQ(shape.GetFaceGroups()[1].quality, C3D_QUALITY_WIREFRAME);
    // Recolouring one group leaves its neighbour alone, so group 0 stays red.
    ASSERT_TRUE(shape.SetGroupColor(1, {0, 0, 1}));
    EXPECT_EQ(shape.GetFaceGroups()[0].color, (C3dColor{1, 0, 0}));
    EXPECT_FALSE(shape.SetGroupQuality(2, C3D_QUALITY_SOLID));
}

TEST(C3dShape, GeneratedNormalsFollowTheWinding) {
    C3dShape shape;
    // Seen from -z (a camera at the origin looking along +z) these corners run clockwise.
    auto vertices = Corners({{0, 0, 5}, {0, 1, 5}, {1, 0, 5}});
    ASSERT_EQ(shape.AddFaceGroup(vertices, {0, 1, 2}), 0);
    ASSERT_TRUE(shape.GenerateNormals(0));
    for (const auto& vertex : shape.GetFaceGroups()[0].vertices) {
        // The corners were added with default normals, so this value comes from the winding: (0,
        // 1, 0) x (1, 0, 0) = (0, 0, -1).
        EXPECT_TRUE(VectorNear(vertex.normal, {0, 0, -1}));
    }
    EXPECT_FALSE(shape.GenerateNormals(3));
}

} // namespace
