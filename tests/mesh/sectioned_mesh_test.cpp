// The sectioned copy: wedges becoming vertices, sections per triangle group, translated corners,
// refused edits, and the mapping of selections back to the model.

#include "CScriptedPrompter.h"
#include "MeshFixtures.h"
#include "mesh/CSectionedMesh.h"
#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"

#include <algorithm>
#include <functional>

namespace {

// The unit cube's corner (x, y, z) is vertex x + 2y + 4z; each face is a quad of two triangles.
const int CUBE_FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};

void AddCubeVertices(CMesh& mesh) {
    for (int v = 0; v < 8; ++v) {
        // Bit 0 of the index is x, bit 1 is y and bit 2 is z, so vertex 5 (binary 101) lies at (1,
        // 0, 1). CUBE_FACES depends on this numbering.
        mesh.AddVertex({static_cast<float>(v & 1), static_cast<float>((v >> 1) & 1),
                        static_cast<float>((v >> 2) & 1)});
    }
}

// One triangle group; every face has four texture vertices of its own, so each corner of the
// cube meets three different texture vertices.
void BuildTexturedCube(CMesh& mesh) {
    AddCubeVertices(mesh);
    int group = mesh.CreateTriGroup("cube");
    mesh.SetTriGroupMaterial(group, mesh.AddMaterial("skin", -1, -1));
    for (int f = 0; f < 6; ++f) {
        const int* q = CUBE_FACES[f];
        // Index of the face's first texture vertex, 4 * f here. It is read before the four are
        // added, and the triangles below count from it.
        int tex = mesh.TexVertexCount();
        for (int k = 0; k < 4; ++k) {
            mesh.AddTexVertex({static_cast<float>(f) / 6, static_cast<float>(k) / 4, 0});
        }
        int t = mesh.AddTriangle(q[0], q[1], q[2]);
        mesh.SetTexTriangle(t, tex, tex + 1, tex + 2);
        mesh.SetTriangleGroup(t, group);
        // Both triangles use corners 0 and 2 of the quad with the same texture vertices, so a face
        // yields 4 distinct pairs of vertex and texture vertex, not 6. The 24 wedges expected by
        // the unify test rest on this.
        t = mesh.AddTriangle(q[0], q[2], q[3]);
        mesh.SetTexTriangle(t, tex, tex + 2, tex + 3);
        mesh.SetTriangleGroup(t, group);
    }
}

// Every face in its own group with its own material; texture vertex i belongs to vertex i.
void BuildGroupedCube(CMesh& mesh) {
    AddCubeVertices(mesh);
    // One texture vertex per vertex means that texture coordinates never split a vertex. Any copy
    // in the sectioned mesh then comes from the division into groups alone.
    for (int v = 0; v < 8; ++v) {
        mesh.AddTexVertex({static_cast<float>(v) / 8, 0, 0});
    }
    for (int f = 0; f < 6; ++f) {
        const int* q = CUBE_FACES[f];
        int group = mesh.CreateTriGroup("face" + std::to_string(f));
        mesh.SetTriGroupMaterial(group, mesh.AddMaterial("m" + std::to_string(f), 8, 8));
        // A braced list is evaluated from left to right, so face f gets triangles 2f and 2f + 1.
        // The section tests rely on that order.
        for (int t : {mesh.AddTriangle(q[0], q[1], q[2]), mesh.AddTriangle(q[0], q[2], q[3])}) {
            int a, b, c;
            mesh.GetTriangle(t, a, b, c);
            mesh.SetTexTriangle(t, a, b, c);
            mesh.SetTriangleGroup(t, group);
        }
    }
}

// Lists the set bits in ascending order, so a set can be compared with a plain vector. FindSet
// returns a negative number when nothing is left.
std::vector<int> Members(const CBitSet& set) {
    std::vector<int> members;
    for (int i = set.FindSet(0, 1); i >= 0; i = set.FindSet(i + 1, 1)) {
        members.push_back(i);
    }
    return members;
}

// A wedge is a vertex together with one texture vertex used at its corners. Eight cube vertices
// with three texture vertices each make 24 wedges, while the triangle count stays at 12.
TEST(UnifyVertices, EveryWedgeBecomesAVertex) {
    CMesh cube;
    BuildTexturedCube(cube);
    CMesh unified;
    std::vector<int> origin;
    ASSERT_TRUE(unified.UnifyVertices(cube, origin));
    ASSERT_EQ(unified.VertexCount(), 24);
    EXPECT_EQ(unified.TexVertexCount(), 24);
    EXPECT_EQ(unified.TriangleCount(), 12);
    ASSERT_EQ(origin.size(), 24u);
    // Source vertices in order, three wedges each.
    for (int j = 0; j < 24; ++j) {
        // New vertices follow the order of their source vertices, so 3, 4 and 5 all come from
        // source vertex 1.
        EXPECT_EQ(origin[static_cast<size_t>(j)], j / 3);
        EXPECT_EQ(unified.Vertices()[static_cast<size_t>(j)],
                  cube.Vertices()[static_cast<size_t>(j / 3)]);
    }
    // Each corner keeps its position and texture coordinates, and the three triangle arrays
    // are one.
    for (int t = 0; t < 12; ++t) {
        int sa, sb, sc, sta, stb, stc, a, b, c, ta, tb, tc, na, nb, nc;
        cube.GetTriangle(t, sa, sb, sc);
        cube.GetTexTriangle(t, sta, stb, stc);
        ASSERT_TRUE(unified.GetTriangle(t, a, b, c));
        unified.GetTexTriangle(t, ta, tb, tc);
        unified.GetNormalTriangle(t, na, nb, nc);
        // After unifying, one index must serve for position, texture coordinates and normal alike.
        EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({ta, tb, tc}));
        EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({na, nb, nc}));
        EXPECT_EQ(std::vector<int>({origin[size_t(a)], origin[size_t(b)], origin[size_t(c)]}),
                  std::vector<int>({sa, sb, sc}));
        EXPECT_EQ(unified.TexVertices()[size_t(a)], cube.TexVertices()[size_t(sta)]);
        EXPECT_EQ(unified.TexVertices()[size_t(c)], cube.TexVertices()[size_t(stc)]);
    }
    EXPECT_EQ(unified.TriGroupName(0), "cube");
    EXPECT_EQ(unified.MaterialName(0), "skin");
}

// Normals do not split a wedge, so the square keeps four vertices although its triangles use
// different normals. Wedge 0 is met by triangle 0 with (1, 0, 0) and then by triangle 1 with (0,
// 1, 0), and the later one stays. Wedge 1 belongs to triangle 0 alone and keeps (1, 0, 0).
TEST(UnifyVertices, AWedgeTakesTheNormalOfItsLastCorner) {
    CMesh square;
    BuildSquare(square); // vertex 0 is corner 0 of both triangles, with texture vertex 0
    square.AddNormal({1, 0, 0});
    square.AddNormal({0, 1, 0});
    square.SetNormalTriangle(0, 0, 0, 0);
    square.SetNormalTriangle(1, 1, 1, 1);
    CMesh unified;
    std::vector<int> origin;
    ASSERT_TRUE(unified.UnifyVertices(square, origin));
    EXPECT_EQ(unified.VertexCount(), 4);
    EXPECT_EQ(unified.Normals()[0], C3dVector(0, 1, 0));
    EXPECT_EQ(unified.Normals()[1], C3dVector(1, 0, 0));
}

TEST(UnifyVertices, RefusesWhatItCannotRepresent) {
    struct Case {
        const char* name;
        std::function<void(CMesh&)> build;
    };
    const Case cases[] = {
        {"no vertices", [](CMesh&) {}},
        {"a corner outside the vertices",
         [](CMesh& m) {
             BuildSquare(m);
             // The square's vertices are 0 to 3, so 4 is the first index outside. The corner is
             // stored here, and the refusal is left to UnifyVertices.
             m.SetTriangle(1, 0, 2, 4);
         }},
        {"a texture corner outside the texture vertices",
         [](CMesh& m) {
             BuildSquare(m);
             m.SetTexTriangle(1, 0, 2, 4);
         }},
        {"more wedges than a mesh can hold",
         [](CMesh& m) {
             m.AddVertex({0, 0, 0});
             m.AddVertex({1, 0, 0});
             m.AddVertex({0, 1, 0});
             // Each source array stays within the limit: 3 vertices and MESH_MAX_ELEMENTS
             // triangles and texture vertices. Every triangle brings a texture vertex of its own
             // to the same three corners, however, so the wedges come to three times the limit.
             for (int t = 0; t < MESH_MAX_ELEMENTS; ++t) {
                 m.AddTexVertex({static_cast<float>(t), 0, 0});
                 m.SetTexTriangle(m.AddTriangle(0, 1, 2), t, t, t);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMesh source;
        c.build(source);
        CMesh target;
        // Target and origin start out filled, so the checks below prove that a refusal clears both
        // and leaves no old contents behind.
        BuildQuadRow(target, 2);
        std::vector<int> origin = {1, 2, 3};
        EXPECT_FALSE(target.UnifyVertices(source, origin));
        EXPECT_TRUE(origin.empty());
        ExpectEmpty(target);
    }
    CMesh mesh;
    BuildSquare(mesh);
    std::vector<int> origin;
    // A mesh cannot be its own source; the call is refused even though the square itself is valid.
    EXPECT_FALSE(mesh.UnifyVertices(mesh, origin));
}

// Every face is a group, so section s is face s. Its quad needs 4 vertices and 2 triangles, which
// puts section 3 at vertex 12 and triangle 6. The cube's 8 vertices grow to 24 because a section
// never shares a vertex with another.
TEST(SectionedMesh, OneSectionPerGroupWithContiguousRuns) {
    CMesh cube;
    BuildGroupedCube(cube);
    CSectionedMesh sectioned;
    ASSERT_TRUE(sectioned.BuildSections(cube));
    ASSERT_TRUE(sectioned.IsSectioned());
    EXPECT_EQ(sectioned.VertexCount(), 24);
    ASSERT_EQ(sectioned.Sections().size(), 6u);
    for (int s = 0; s < 6; ++s) {
        const MeshSection& section = sectioned.Sections()[static_cast<size_t>(s)];
        EXPECT_EQ(section.firstVertex, 4 * s);
        EXPECT_EQ(section.vertexCount, 4);
        EXPECT_EQ(section.firstTriangle, 2 * s);
        EXPECT_EQ(section.triangleCount, 2);
        for (int t = section.firstTriangle; t < section.firstTriangle + 2; ++t) {
            EXPECT_EQ(sectioned.SectionOfTriangle(t), s);
            EXPECT_EQ(sectioned.TriangleGroup(t), s);
            int a, b, c;
            ASSERT_TRUE(sectioned.GetTriangle(t, a, b, c));
            // GetTriangle returns whole-mesh indices, and they have to fall inside the vertex run
            // of the triangle's own section.
            for (int v : {a, b, c}) {
                EXPECT_GE(v, section.firstVertex);
                EXPECT_LT(v, section.firstVertex + 4);
            }
        }
    }
    // Vertex v of the model appears once in each of its three faces.
    for (int v = 0; v < 8; ++v) {
        int copies = 0;
        for (int n = 0; n < 24; ++n) {
            copies += sectioned.OriginVertex(n) == v ? 1 : 0;
        }
        EXPECT_EQ(copies, 3) << v;
    }
}

TEST(SectionedMesh, UngroupedTrianglesAreLeftOutAndSharedVerticesSplit) {
    CMesh row;
    BuildQuadRow(row, 3);
    // Triangle 5 is the second one of the last quad, so section 2 is left with a single triangle
    // and three vertices.
    row.SetTriangleGroup(5, MESH_NONE);
    CSectionedMesh sectioned;
    ASSERT_TRUE(sectioned.BuildSections(row));
    EXPECT_EQ(sectioned.TriangleCount(), 5);
    // Quads 0 and 1 share model vertices 2 and 3; each section has its own copy.
    const MeshSection& first = sectioned.Sections()[0];
    const MeshSection& second = sectioned.Sections()[1];
    EXPECT_EQ(first.vertexCount, 4);
    EXPECT_EQ(second.firstVertex, 4);
    std::vector<int> origins;
    for (int n = 0; n < sectioned.VertexCount(); ++n) {
        origins.push_back(sectioned.OriginVertex(n));
    }
    // Within a section, vertices come in the order its triangles first use them. Quad 0 has
    // (0,2,3) and (0,3,1), which gives 0, 2, 3, 1; quad 1 gives 2, 4, 5, 3; the remaining triangle
    // of quad 2 gives 4, 6, 7.
    EXPECT_EQ(origins, (std::vector<int>{0, 2, 3, 1, 2, 4, 5, 3, 4, 6, 7}));
    EXPECT_EQ(sectioned.Sections()[2].triangleCount, 1);
    // Index 5 is past the five triangles in use. The record still exists and has to be blank.
    EXPECT_EQ(sectioned.TriangleRecords()[5].cornerCount, 0);
}

// The records hold corners counted from the section's first vertex, while getters and setters
// speak in whole-mesh indices. Triangle 7 is in section 3, which starts at vertex 12, so a stored
// 2 is read as 14. Writing back what was read must therefore leave the dump unchanged for all
// three corner arrays.
TEST(SectionedMesh, CornersAreStoredRelativeToTheirSection) {
    CMesh cube;
    BuildGroupedCube(cube);
    CSectionedMesh sectioned;
    ASSERT_TRUE(sectioned.BuildSections(cube));
    const std::string before = DumpMesh(sectioned);
    for (int t = 0; t < sectioned.TriangleCount(); ++t) {
        int a, b, c;
        ASSERT_TRUE(sectioned.GetTriangle(t, a, b, c));
        const MeshTriangle& stored = sectioned.TriangleRecords()[static_cast<size_t>(t)];
        // Each face has two triangles, so t / 2 is the section.
        const int first = sectioned.Sections()[static_cast<size_t>(t / 2)].firstVertex;
        EXPECT_EQ(stored.index[0] + first, a);
        EXPECT_TRUE(sectioned.SetTriangle(t, a, b, c));
        EXPECT_TRUE(sectioned.SetTexTriangle(t, a, b, c));
        EXPECT_TRUE(sectioned.SetNormalTriangle(t, a, b, c));
    }
    EXPECT_EQ(DumpMesh(sectioned), before);
    // Whole-mesh corners give the same geometry as the model.
    C3dVector p0, p1, p2, q0, q1, q2;
    ASSERT_TRUE(sectioned.GetTriangleCorners(7, p0, p1, p2));
    // Triangle numbers may differ between copy and model, so the model's triangle is looked up
    // through OriginTriangle.
    ASSERT_TRUE(cube.GetTriangleCorners(sectioned.OriginTriangle(7), q0, q1, q2));
    EXPECT_EQ(p0, q0);
    EXPECT_EQ(p2, q2);
}

TEST(SectionedMesh, DeletingATriangleKeepsTheSectionsConsistent) {
    CMesh cube;
    BuildGroupedCube(cube);
    CSectionedMesh sectioned;
    ASSERT_TRUE(sectioned.BuildSections(cube));
    std::vector<std::vector<int>> cornersAfter;
    // Remembers the corners of triangles 4 to 11 before the deletion; afterwards they are expected
    // at 3 to 10.
    for (int t = 4; t < 12; ++t) {
        int a, b, c;
        sectioned.GetTriangle(t, a, b, c);
        cornersAfter.push_back({a, b, c});
    }
    // Deleting a vertex, texture vertex or normal is refused on a sectioned mesh, whereas deleting
    // a triangle is allowed. Index 12 is one past the last triangle.
    EXPECT_FALSE(sectioned.DeleteVertex(0, false));
    EXPECT_FALSE(sectioned.DeleteTexVertex(0, false));
    EXPECT_FALSE(sectioned.DeleteNormal(0, false));
    EXPECT_FALSE(sectioned.DeleteTriangle(12));
    ASSERT_TRUE(sectioned.DeleteTriangle(3));
    EXPECT_EQ(sectioned.Sections()[1].triangleCount, 1);
    for (int s = 2; s < 6; ++s) {
        // Triangle 3 was the second of section 1, so the later sections start one earlier: section
        // 2 moves from 4 to 3, section 5 from 10 to 9.
        EXPECT_EQ(sectioned.Sections()[static_cast<size_t>(s)].firstTriangle, 2 * s - 1);
    }
    for (int t = 3; t < 11; ++t) {
        int a, b, c;
        ASSERT_TRUE(sectioned.GetTriangle(t, a, b, c));
        EXPECT_EQ(std::vector<int>({a, b, c}), cornersAfter[static_cast<size_t>(t - 3)]) << t;
        // The origin map has to shift together with the triangles, or selections would land on the
        // wrong model triangle.
        EXPECT_EQ(sectioned.OriginTriangle(t), t + 1);
    }
    // The deletion leaves vertices in place, even those no triangle uses any more, so the vertex
    // runs stay valid.
    EXPECT_EQ(sectioned.VertexCount(), 24);
}

// Each edit runs twice: on a sectioned copy, where it must report no effect, and on a plain copy
// of the same model, where it must work. The second run shows that the refusal comes from the
// sections and not from the arguments.
TEST(SectionedMesh, EditsThatBreakTheLayoutAreRefused) {
    struct Case {
        const char* name;
        std::function<bool(CSectionedMesh&, CPrompter&)> edit; // true when it took effect
    };
    const Case cases[] = {
        {"DeleteTriGroup",
         [](CSectionedMesh& m, CPrompter& p) { return m.DeleteTriGroup(p, 0, "x"); }},
        {"SetTriangleGroup",
         [](CSectionedMesh& m, CPrompter&) { return m.SetTriangleGroup(0, 1); }},
        {"AddToTriGroup",
         [](CSectionedMesh& m, CPrompter&) {
             m.AddToTriGroup(1, SetOf<CTriangleSet>({0}));
             // The outcome is read back from the mesh, so the case does not depend on a return
             // value.
             return m.TriangleGroup(0) == 1;
         }},
        {"EmptyTriGroup",
         [](CSectionedMesh& m, CPrompter& p) { return m.EmptyTriGroup(p, 0, true); }},
        {"AssignDefaultTriGroup",
         [](CSectionedMesh& m, CPrompter& p) { return m.AssignDefaultTriGroup(p, "x"); }},
        {"EnsureDefaults",
         [](CSectionedMesh& m, CPrompter&) {
             m.EnsureDefaults();
             // The model starts with one material, so a count of three shows that defaults were
             // added.
             return m.MaterialCount() == 3;
         }},
        {"RemoveUnusedElements",
         [](CSectionedMesh& m, CPrompter&) {
             // Dropping one triangle leaves a vertex of the square unused, so on the plain copy
             // the clean-up brings the vertices from 4 to 3.
             m.ClearTriangleGroup(0);
             m.DeleteTriangle(0);
             return m.RemoveUnusedElements() && m.VertexCount() == 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A square in group "g", which has no material, and an empty group "h".
        CMesh model;
        BuildSquare(model);
        model.CreateTriGroup("g");
        model.AddMaterial("skin", -1, -1);
        model.SetTriangleGroup(0, 0);
        model.SetTriangleGroup(1, 0);
        // This is group 1, the target that SetTriangleGroup and AddToTriGroup move triangle 0 to.
        model.CreateTriGroup("h");
        CScriptedPrompter prompter;
        CSectionedMesh sectioned;
        ASSERT_TRUE(sectioned.BuildSections(model));
        const std::string before = DumpMesh(sectioned);
        EXPECT_FALSE(c.edit(sectioned, prompter));
        // That case deletes a triangle before the refused call, so its dump differs for a
        // legitimate reason.
        if (std::string(c.name) != "RemoveUnusedElements") {
            EXPECT_EQ(DumpMesh(sectioned), before);
        }
        // The same edit on a plain copy works.
        CSectionedMesh plain;
        ASSERT_TRUE(plain.CopyFromMesh(model));
        EXPECT_FALSE(plain.IsSectioned());
        EXPECT_TRUE(c.edit(plain, prompter));
    }
}

// Several copies of a model vertex collapse into one: 1 and 4 give 2, and 5 gives 4. Indices
// beyond the mesh are dropped.
TEST(SectionedMesh, SelectionsMapBackToTheModel) {
    CMesh row;
    BuildQuadRow(row, 2);
    CSectionedMesh sectioned;
    ASSERT_TRUE(sectioned.BuildSections(row));
    // Sectioned vertices 1 and 4 both come from model vertex 2; 8000 is beyond the mesh.
    CVertexSet vertices;
    sectioned.MapVertexSelection(SetOf<CVertexSet>({1, 4, 5, 8000}), vertices);
    EXPECT_EQ(Members(vertices), (std::vector<int>{2, 4}));
    // Triangle 0 is set beforehand to show that mapping replaces the target. It is missing from
    // the result.
    CTriangleSet triangles = SetOf<CTriangleSet>({0});
    sectioned.MapTriangleSelection(SetOf<CTriangleSet>({2, 3, 9}), triangles, row);
    EXPECT_EQ(Members(triangles), (std::vector<int>{2, 3}));
    // A plain copy maps each index to itself, within its counts.
    CSectionedMesh plain;
    plain.CopyFromMesh(row);
    // The row has vertices 0 to 5, so 6 is dropped. The earlier member 2 has to disappear from the
    // reused set.
    plain.MapVertexSelection(SetOf<CVertexSet>({1, 4, 6}), vertices);
    EXPECT_EQ(Members(vertices), (std::vector<int>{1, 4}));
    plain.MapTriangleSelection(SetOf<CTriangleSet>({0, 3, 4}), triangles, row);
    EXPECT_EQ(Members(triangles), (std::vector<int>{0, 3}));
}

// Model triangles 0 and 2 have the same three vertices, so a lookup by vertices alone could not
// tell them apart. "back" is group 0 and comes first, which makes sectioned triangle 0 model
// triangle 2, and sectioned triangle 1 model triangle 0.
TEST(SectionedMesh, TheBackOfATwoSidedFaceMapsToItself) {
    CMesh model;
    BuildSquare(model);
    model.AddTriangle(0, 2, 1); // the back of triangle 0, same corners
    model.CreateTriGroup("back");
    model.CreateTriGroup("front");
    model.SetTriangleGroup(0, 1);
    model.SetTriangleGroup(1, 1);
    model.SetTriangleGroup(2, 0);
    CSectionedMesh sectioned;
    ASSERT_TRUE(sectioned.BuildSections(model));
    ASSERT_EQ(sectioned.SectionOfTriangle(0), 0);
    CTriangleSet mapped;
    sectioned.MapTriangleSelection(SetOf<CTriangleSet>({0}), mapped, model);
    EXPECT_EQ(Members(mapped), std::vector<int>{2});
    sectioned.MapTriangleSelection(SetOf<CTriangleSet>({1}), mapped, model);
    EXPECT_EQ(Members(mapped), std::vector<int>{0});
}

TEST(SectionedMesh, CopiesAndClearing) {
    CMesh cube;
    BuildGroupedCube(cube);
    CSectionedMesh display;
    // This mesh gets its storage up front, while "exact" below is built without any Allocate call.
    display.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    ASSERT_TRUE(display.BuildSections(cube));
    CSectionedMesh exact;
    ASSERT_TRUE(exact.BuildSections(cube));
    EXPECT_EQ(DumpMesh(display), DumpMesh(exact)); // both storage modes build the same copy
    EXPECT_TRUE(display.SetSectionDisplayGroup(2, 77));
    // There are six sections, 0 to 5, so 6 is refused.
    EXPECT_FALSE(display.SetSectionDisplayGroup(6, 1));

    // The copy has to carry the section table with its display ids and both origin maps, not just
    // the geometry.
    CSectionedMesh posed;
    ASSERT_TRUE(posed.CopyFromSectioned(display));
    EXPECT_TRUE(posed.IsSectioned());
    EXPECT_EQ(DumpMesh(posed), DumpMesh(display));
    EXPECT_EQ(posed.Sections()[2].displayGroupId, 77);
    EXPECT_EQ(posed.OriginVertex(23), display.OriginVertex(23));
    EXPECT_EQ(posed.OriginTriangle(11), display.OriginTriangle(11));

    // Clearing also removes the section data, and a failed build from an empty mesh must not mark
    // the mesh as sectioned again.
    display.Clear();
    EXPECT_FALSE(display.IsSectioned());
    EXPECT_TRUE(display.Sections().empty());
    EXPECT_EQ(display.SectionOfTriangle(0), -1);
    CMesh empty;
    EXPECT_FALSE(display.BuildSections(empty));
    EXPECT_FALSE(display.IsSectioned());
}

} // namespace
