// The element selection of a mesh: toggling one element and adding all elements of the chosen
// kind, with the other kind's set and earlier members left alone.

#include "mesh/CElementSelection.h"

#include "BitSetMembers.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ElementSelection, AddAllAddsEveryElementOfTheChosenKindToWhatWasThere) {
    CMesh mesh;
    // A row of n quads has 2 * (n + 1) vertices and 2 * n triangles: 249 gives 500 and 498. The
    // two counts differ, so filling a set by the wrong count shows in the ranges below.
    BuildQuadRow(mesh, 249);
    ASSERT_EQ(mesh.VertexCount(), 500);
    ASSERT_EQ(mesh.TriangleCount(), 498);
    struct Case {
        const char* label;
        SelectionElement element;
        std::vector<int> vertices;
        std::vector<int> triangles;
    };
    // Before: vertices 3 and 600 (past the mesh), triangle 7 and 4000.
    const Case cases[] = {
        {"vertices", SelectionElement::Vertex, RangeAnd(0, 499, {600}), {7, 4000}},
        {"triangles", SelectionElement::Triangle, {3, 600}, RangeAnd(0, 497, {4000})},
        {"shapes only", SelectionElement::None, {3, 600}, {7, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case because AddAll changes the caller's sets in place; the
        // selection object itself is a temporary, gone before the checks.
        CVertexSet vertices = SetOf<CVertexSet>({3, 600});
        CTriangleSet triangles = SetOf<CTriangleSet>({7, 4000});
        CElementSelection(vertices, triangles).AddAll(mesh, c.element);
        // Both sets are compared in each case, so bits added to the kind that was not chosen fail
        // too.
        EXPECT_EQ(Members(vertices), c.vertices);
        EXPECT_EQ(Members(triangles), c.triangles);
    }

    // A mesh without elements adds nothing.
    CMesh empty;
    CVertexSet vertices;
    CTriangleSet triangles;
    CElementSelection(vertices, triangles).AddAll(empty, SelectionElement::Vertex);
    EXPECT_EQ(vertices.CountSet(), 0);
}

TEST(ElementSelection, ToggleFlipsOnlyTheElementOfTheChosenKind) {
    struct Case {
        const char* label;
        SelectionElement element;
        int vertex;
        int triangle;
        // The expected return value: true only if the element is in its set afterwards. False
        // covers both an element taken out and a call that changed nothing, so the member lists
        // tell those apart.
        bool nowSet;
        std::vector<int> vertices;
        std::vector<int> triangles;
    };
    // Before: vertex 2, triangle 5.
    const Case cases[] = {
        {"vertex in", SelectionElement::Vertex, 4, 5, true, {2, 4}, {5}},
        {"vertex out", SelectionElement::Vertex, 2, 9, false, {}, {5}},
        {"triangle in", SelectionElement::Triangle, 2, 9, true, {2}, {5, 9}},
        {"triangle out", SelectionElement::Triangle, 4, 5, false, {2}, {}},
        {"no element kind", SelectionElement::None, 4, 9, false, {2}, {5}},
        {"no picked vertex", SelectionElement::Vertex, -1, 5, false, {2}, {5}},
        {"past the set", SelectionElement::Triangle, 2, 8192, false, {2}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CVertexSet vertices = SetOf<CVertexSet>({2});
        CTriangleSet triangles = SetOf<CTriangleSet>({5});
        // Both indices are passed each time and the kind picks one. In "vertex out" triangle 9 is
        // ignored: flipping it as well would give {5, 9} instead of {5}.
        EXPECT_EQ(CElementSelection(vertices, triangles).Toggle(c.element, c.vertex, c.triangle),
                  c.nowSet);
        EXPECT_EQ(Members(vertices), c.vertices);
        EXPECT_EQ(Members(triangles), c.triangles);
    }
}

TEST(ElementSelection, ClearEmptiesBothSetsAndKeepsTheirSize) {
    // 0 and 8191 are the first and last bits of a set of 8192, so a clear that stops short of
    // either end is caught.
    CVertexSet vertices = SetOf<CVertexSet>({0, 8191});
    CTriangleSet triangles = SetOf<CTriangleSet>({17});
    CElementSelection(vertices, triangles).Clear();
    EXPECT_EQ(vertices.CountSet(), 0);
    EXPECT_EQ(triangles.CountSet(), 0);
    // CountSet counts members and BitCount the room for them: clearing must bring only the first
    // to 0.
    EXPECT_EQ(vertices.BitCount(), 8192);
    EXPECT_EQ(triangles.BitCount(), 8192);
}

} // namespace
