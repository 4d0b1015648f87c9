// Geometry of the mesh: face and vertex normals with and without smoothing across coincident
// vertices, the triangle search around a vertex, bounds, transforms and nearest elements.

#include "MeshFixtures.h"
#include "kit/C3dMatrix.h"

#include <cmath>
#include <random>

namespace {

// A fold: triangle 0 in the z = 0 plane (normal +z), triangle 1 in the x = 0 plane (normal +x),
// meeting along the y axis with vertices of their own (0..2 and 3..5); vertices 0 and 3 coincide,
// and so do 2 and 4, which lie 0.00005 apart.
void BuildFold(CMesh& mesh) {
    const C3dVector points[] = {{0, 0, 0}, {1, 0, 0},        {0, 1, 0},
                                {0, 0, 0}, {0, 1, 0.00005f}, {0, 0, 1}};
    for (const C3dVector& p : points) {
        mesh.AddVertex(p);
    }
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(3, 4, 5);
}

void ExpectNear(const C3dVector& actual, const C3dVector& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MeshNormals, FlatSquareGivesEveryVertexItsNormal) {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.AddTriangle(1, 1, 2); // degenerate: contributes nothing
    C3dVector face;
    ASSERT_TRUE(mesh.FaceNormal(0, face));
    EXPECT_EQ(face, C3dVector(0, 0, 1));
    ASSERT_TRUE(mesh.ComputeNormals(false));
    ASSERT_EQ(mesh.NormalCount(), 4);
    for (const C3dVector& n : mesh.Normals()) {
        ExpectNear(n, {0, 0, 1});
    }
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int a, b, c, na, nb, nc;
        mesh.GetTriangle(t, a, b, c);
        ASSERT_TRUE(mesh.GetNormalTriangle(t, na, nb, nc));
        EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({na, nb, nc}));
    }
    EXPECT_EQ(mesh.NormalCapacity(), 4); // exact mode: one normal per vertex
}

TEST(MeshNormals, SmoothingJoinsCoincidentVertices) {
    CMesh mesh;
    BuildFold(mesh);
    ASSERT_TRUE(mesh.ComputeNormals(false));
    ExpectNear(mesh.Normals()[0], {0, 0, 1});
    ExpectNear(mesh.Normals()[3], {1, 0, 0});
    ASSERT_TRUE(mesh.ComputeNormals(true));
    const float h = std::sqrt(0.5f);
    for (int v : {0, 2, 3, 5}) {
        SCOPED_TRACE(v);
        ExpectNear(mesh.Normals()[static_cast<size_t>(v)],
                   v == 5 ? C3dVector(1, 0, 0) : C3dVector(h, 0, h));
    }
    EXPECT_EQ(mesh.Normals()[0], mesh.Normals()[3]);
    EXPECT_EQ(mesh.Normals()[2], mesh.Normals()[4]);
    ExpectNear(mesh.Normals()[1], {0, 0, 1});
}

// The rule the grid must reproduce: every vertex sums the unsmoothed sums of all vertices
// closer than the coincidence distance, in index order.
std::vector<C3dVector> PairwiseSmoothed(const CMesh& mesh) {
    std::vector<C3dVector> sums(static_cast<size_t>(mesh.VertexCount()));
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int a, b, c;
        C3dVector n;
        mesh.GetTriangle(t, a, b, c);
        if (a != b && b != c && a != c && mesh.FaceNormal(t, n)) {
            for (int v : {a, b, c}) {
                sums[static_cast<size_t>(v)] += n;
            }
        }
    }
    std::vector<C3dVector> result(sums.size());
    auto positions = mesh.Vertices();
    for (size_t j = 0; j < sums.size(); ++j) {
        for (size_t k = 0; k < sums.size(); ++k) {
            if ((positions[k] - positions[j]).Length() < 0.0001f) {
                result[j] += sums[k];
            }
        }
        result[j].Normalize();
    }
    return result;
}

TEST(MeshNormals, GridSmoothingEqualsThePairwiseRule) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    std::uniform_real_distribution<float> jitter(-0.00009f, 0.00009f);
    CMesh mesh;
    // Clusters of points around shared centres, some just inside and some just outside the
    // distance of each other, and points on cell borders.
    for (int cluster = 0; cluster < 60; ++cluster) {
        C3dVector centre(coordinate(random), coordinate(random), coordinate(random));
        if (cluster % 7 == 0) {
            centre = {0.0002f * static_cast<float>(cluster), 0.0f, -0.0002f};
        }
        for (int i = 0; i < 6; ++i) {
            mesh.AddVertex(centre + C3dVector(jitter(random), jitter(random), jitter(random)));
        }
    }
    std::uniform_int_distribution<int> vertex(0, mesh.VertexCount() - 1);
    for (int t = 0; t < 400; ++t) {
        mesh.AddTriangle(vertex(random), vertex(random), vertex(random));
    }
    const std::vector<C3dVector> expected = PairwiseSmoothed(mesh);
    ASSERT_TRUE(mesh.ComputeNormals(true));
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        EXPECT_EQ(mesh.Normals()[static_cast<size_t>(v)], expected[static_cast<size_t>(v)])
            << "vertex " << v;
    }
}

TEST(MeshNormals, FixedCapacityKeepsItsNormalArray) {
    CMesh mesh;
    ASSERT_TRUE(mesh.Allocate(100, 100, 100, 100));
    BuildSquare(mesh);
    mesh.AddTriangle(0, 1, 9); // a corner out of range is skipped, not followed
    ASSERT_TRUE(mesh.ComputeNormals(true));
    EXPECT_EQ(mesh.NormalCount(), 4);
    EXPECT_EQ(mesh.NormalCapacity(), 100);
    ExpectNear(mesh.Normals()[1], {0, 0, 1});
}

TEST(MeshTriangleSearch, FindTriangleNearAVertex) {
    CMesh mesh;
    BuildFold(mesh); // vertex 0 and 3 coincide
    mesh.AddTriangle(1, 2, 0);
    struct Case {
        int vertex, after;
        bool byPosition;
        bool found;
        int afterOut;
    };
    const Case cases[] = {
        {0, -1, false, true, 0},   {0, 0, false, true, 2},  {0, 2, false, false, -1},
        {0, 0, true, true, 1},     {3, -1, true, true, 0},  {3, -1, false, true, 1},
        {4, 1, true, true, 2},     {4, 2, true, false, -1}, {6, -1, false, false, -1},
        {-1, -1, true, false, -1},
    };
    for (const Case& c : cases) {
        int after = c.after;
        EXPECT_EQ(mesh.FindTriangleNear(c.vertex, after, c.byPosition), c.found)
            << c.vertex << " " << c.after << " " << c.byPosition;
        EXPECT_EQ(after, c.afterOut);
    }
    // A first record that is not a triangle stops every search.
    mesh.SetTriangleCount(0);
    mesh.SetTriangleCount(1);
    int after = -1;
    EXPECT_FALSE(mesh.FindTriangleNear(0, after, false));
    EXPECT_EQ(after, -1);
}

TEST(MeshTriangleSearch, VertexNormalAveragesTheFacesAtItsPosition) {
    CMesh mesh;
    BuildFold(mesh);
    mesh.AddVertex({5, 5, 5}); // vertex 6, in no triangle
    C3dVector normal(9, 9, 9);
    ASSERT_TRUE(mesh.VertexNormalAt(0, normal));
    ExpectNear(normal, {0.5f, 0, 0.5f}); // the average, not normalised
    EXPECT_FALSE(mesh.VertexNormalAt(6, normal));
    EXPECT_EQ(normal, C3dVector());
    normal = {9, 9, 9};
    EXPECT_FALSE(mesh.VertexNormalAt(7, normal));
    EXPECT_EQ(normal, C3dVector());
}

TEST(MeshBounds, BoxesOfAllVerticesAndOfAGroup) {
    CMesh mesh;
    C3dVector min, max;
    mesh.BoundingBox(min, max);
    EXPECT_EQ(min, C3dVector(1000000, 1000000, 1000000));
    EXPECT_EQ(max, C3dVector(-1000000, -1000000, -1000000));
    BuildQuadRow(mesh, 3); // x 0..3, y 0..1; "v1" holds the odd vertices (y = 1)
    mesh.BoundingBox(min, max);
    EXPECT_EQ(min, C3dVector(0, 0, 0));
    EXPECT_EQ(max, C3dVector(3, 1, 0));
    ASSERT_TRUE(mesh.GroupBoundingBox(1, min, max));
    EXPECT_EQ(min, C3dVector(0, 1, 0));
    ASSERT_TRUE(mesh.GroupBoundingBox(MESH_NONE, min, max));
    EXPECT_EQ(min, C3dVector(0, 0, 0));
    EXPECT_FALSE(mesh.GroupBoundingBox(3, min, max));
    EXPECT_EQ(min, C3dVector(0, 0, 0));
}

TEST(MeshPlacement, TransformTurnsWithoutTranslatingAndTranslateMoves) {
    CMesh mesh;
    BuildSquare(mesh);
    C3dMatrix turn = C3dMatrix::RotationZ(90);
    turn.SetTranslation({100, 100, 100});
    mesh.TransformVertices(turn);
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        C3dVector original;
        CMesh square;
        BuildSquare(square);
        square.GetVertex(v, original);
        ExpectNear(mesh.Vertices()[static_cast<size_t>(v)],
                   C3dMatrix::RotationZ(90).Transform(original));
    }
    mesh.TranslateVertices({1, 2, 3});
    ExpectNear(mesh.Vertices()[0], {1, 2, 3});
}

TEST(MeshPicking, NearestElementOnlyWithinTheCoincidenceDistance) {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.AddVertex({1, 0, 0}); // vertex 4 repeats vertex 1: the first one wins
    struct Case {
        C3dVector point;
        int vertex;
    };
    const Case cases[] = {
        {{1, 0, 0}, 1},        {{1.00005f, 0, 0}, 1}, {{1.001f, 0, 0}, -1},
        {{0, 1, 0.00009f}, 3}, {{0.5f, 0.5f, 0}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mesh.NearestVertex(c.point), c.vertex) << c.point.x << " " << c.point.z;
    }
    const C3dVector centroid0(2.0f / 3.0f, 1.0f / 3.0f, 0);
    EXPECT_EQ(mesh.NearestTriangle(centroid0), 0);
    EXPECT_EQ(mesh.NearestTriangle(centroid0 + C3dVector(0, 0, 0.001f)), -1);
    EXPECT_EQ(mesh.NearestTriangle({1.0f / 3.0f, 2.0f / 3.0f, 0}), 1);
}

} // namespace
