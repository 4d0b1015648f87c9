// Element access, removal and search on the mesh, and the three pickers.

#include "CScriptedPrompter.h"
#include "MeshFixtures.h"

namespace {

// Checks element access, removal, search and table limits on CMesh, then the pickers that let a
// user choose a group or material. The mesh tests build a small square or row of quads, make one
// change or query, and compare corners, counts or a whole dump with values worked out by hand. The
// picker tests queue answers in a scripted prompter, call a Choose method, and look at the
// returned index or at the questions the prompter recorded. This helper makes such an answer,
// where every code but PROMPT_CANCEL counts as ok.
ScriptedAnswer Answer(int code, int index, std::string text = {}) {
    ScriptedAnswer answer;
    answer.ok = code != PROMPT_CANCEL;
    answer.code = code;
    answer.index = index;
    answer.text = std::move(text);
    return answer;
}

TEST(MeshTriangles, AccessorsRefuseIndicesOutsideTheTriangles) {
    CMesh mesh;
    BuildSquare(mesh);
    const std::string before = DumpMesh(mesh);
    // The square has triangles 0 and 1. Index 2 is the end marker's record, which exists in
    // storage but must not be reachable as a triangle.
    for (int t : {-1, 2, 3, 1000}) {
        int a = 42, b = 42, c = 42;
        EXPECT_FALSE(mesh.GetTriangle(t, a, b, c)) << t;
        EXPECT_FALSE(mesh.GetTexTriangle(t, a, b, c)) << t;
        EXPECT_FALSE(mesh.GetNormalTriangle(t, a, b, c)) << t;
        // The outputs started at 42 and must still add up to 126, since a refused read leaves the
        // caller's variables alone.
        EXPECT_EQ(a + b + c, 3 * 42);
        EXPECT_FALSE(mesh.SetTriangle(t, 1, 1, 1)) << t;
        EXPECT_FALSE(mesh.SetTexTriangle(t, 1, 1, 1)) << t;
        EXPECT_FALSE(mesh.SetNormalTriangle(t, 1, 1, 1)) << t;
    }
    EXPECT_EQ(DumpMesh(mesh), before);
    // The accessors touch the indices only, never the corner count.
    ASSERT_TRUE(mesh.SetNormalTriangle(1, 3, 2, 1));
    int a, b, c;
    ASSERT_TRUE(mesh.GetNormalTriangle(1, a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(mesh.NormalTriangleRecords()[1].cornerCount, 3);
}

// Removing triangle 2, (2,4,5), from six moves the later ones down by one, and the three record
// arrays and the group list have to move together. Groups 0 0 1 1 2 2 become 0 0 1 2 2.
TEST(MeshTriangles, DeleteTriangleShiftsRecordsGroupsAndMarker) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    ASSERT_TRUE(mesh.SetTexTriangle(3, 0, 0, 0));
    EXPECT_FALSE(mesh.DeleteTriangle(6));
    EXPECT_FALSE(mesh.DeleteTriangle(-1));
    ASSERT_TRUE(mesh.DeleteTriangle(2));
    EXPECT_EQ(mesh.TriangleCount(), 5);
    EXPECT_EQ(VertexCorners(mesh), (std::vector<int>{0, 2, 3, 0, 3, 1, 2, 5, 3, 4, 6, 7, 4, 7, 5}));
    const int groups[] = {0, 0, 1, 2, 2};
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(mesh.TriangleGroup(t), groups[t]) << t;
    }
    for (auto records :
         {mesh.TriangleRecords(), mesh.TexTriangleRecords(), mesh.NormalTriangleRecords()}) {
        // Five triangles plus the end marker make six records. Record 4 must still be a real
        // triangle, which shows that the marker moved down by exactly one.
        ASSERT_EQ(records.size(), 6u);
        EXPECT_EQ(records[5].cornerCount, 0);
        EXPECT_EQ(records[4].cornerCount, 3);
    }
    // The slot the last triangle left behind no longer belongs to a triangle, so its group reads
    // as none.
    EXPECT_EQ(mesh.TriangleGroup(5), MESH_NONE);
}

// Corners above the removed index drop by one, and a corner naming it keeps its number unless it
// would then point past the end. Removing texture vertex 1 turns (0,1,2) into (0,1,1); removing
// normal 0 turns it into (0,0,1). A refused removal changes neither corners nor count.
TEST(MeshElements, DeletingTexVerticesAndNormalsRenumbersTheirCorners) {
    struct Case {
        bool texture;
        int removed;
        bool onlyIfUnused;
        bool ok;
        std::vector<int> corners; // of triangle 0, after
    };
    const Case cases[] = {
        {true, 1, false, true, {0, 1, 1}},  {false, 3, true, true, {0, 1, 2}},
        {true, 2, true, false, {0, 1, 2}},  {true, 4, false, false, {0, 1, 2}},
        {false, 0, false, true, {0, 0, 1}}, {false, 0, true, false, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildSquare(mesh);
        for (int i = 0; i < 4; ++i) {
            mesh.AddNormal({0, 0, static_cast<float>(i)});
        }
        mesh.SetNormalTriangle(0, 0, 1, 2);
        // Both triangles use normals 0 to 2 only, which leaves normal 3 as the unused one that a
        // removal with onlyIfUnused may take.
        mesh.SetNormalTriangle(1, 0, 2, 2);
        EXPECT_EQ(c.texture ? mesh.DeleteTexVertex(c.removed, c.onlyIfUnused)
                            : mesh.DeleteNormal(c.removed, c.onlyIfUnused),
                  c.ok);
        int a, b, d;
        ASSERT_TRUE(c.texture ? mesh.GetTexTriangle(0, a, b, d)
                              : mesh.GetNormalTriangle(0, a, b, d));
        EXPECT_EQ(std::vector<int>({a, b, d}), c.corners);
        EXPECT_EQ(c.texture ? mesh.TexVertexCount() : mesh.NormalCount(), c.ok ? 3 : 4);
    }
}

// With no triangles, nothing can refer to the entry, so even the only-if-unused removal goes
// through, and the second entry slides down to index 0.
TEST(MeshElements, DeletingATexVertexWithoutTextureTrianglesRemovesIt) {
    CMesh mesh;
    mesh.AddTexVertex({0.5f, 0, 0});
    mesh.AddTexVertex({0.75f, 0, 0});
    EXPECT_TRUE(mesh.DeleteTexVertex(0, true));
    ASSERT_EQ(mesh.TexVertexCount(), 1);
    EXPECT_EQ(mesh.TexVertices()[0].u, 0.75f);
}

TEST(MeshElements, AddingStopsAtTheCapacity) {
    CMesh mesh;
    for (int i = 0; i < MESH_MAX_ELEMENTS; ++i) {
        ASSERT_EQ(mesh.AddVertex({}), i);
        ASSERT_EQ(mesh.AddTriangle(0, 0, 0), i);
    }
    EXPECT_EQ(mesh.AddVertex({}), -1);
    EXPECT_EQ(mesh.AddTriangle(0, 0, 0), -1);
    EXPECT_EQ(mesh.VertexCount(), MESH_MAX_ELEMENTS);
    // The end marker needs a record of its own after the last triangle, even when the mesh is
    // full.
    EXPECT_EQ(mesh.TriangleRecords().back().cornerCount, 0);
}

TEST(MeshSearch, TrianglesUsingAnElement) {
    CMesh mesh;
    BuildQuadRow(mesh, 3); // triangles (0,2,3) (0,3,1) (2,4,5) (2,5,3) (4,6,7) (4,7,5)
    struct Case {
        int after, vertex, expected;
    };
    // The search starts at the triangle after the given one, so passing the previous result walks
    // through all users: vertex 3 gives 0, 1, 3 and then -1. Any negative start, such as -5,
    // begins at triangle 0.
    const Case cases[] = {{-1, 3, 0}, {0, 3, 1},  {1, 3, 3},   {3, 3, -1},
                          {-5, 7, 4}, {5, 0, -1}, {-1, 99, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(mesh.FindTriangleUsingVertex(c.after, c.vertex), c.expected)
            << c.after << " " << c.vertex;
    }
    EXPECT_EQ(mesh.FindTriangleUsingTexVertex(2, 0), 3);
    EXPECT_EQ(mesh.FindTriangleUsingNormal(-1, 1), -1);
    // The stale 77 must be gone afterwards: the list is replaced, not appended to.
    std::vector<int> list = {77};
    EXPECT_EQ(mesh.ListTrianglesWithVertex(5, &list), 3);
    EXPECT_EQ(list, (std::vector<int>{2, 3, 5}));
    // Without a list the method only counts.
    EXPECT_EQ(mesh.ListTrianglesWithVertex(5, nullptr), 3);
    // The vertex comes first and the triangle second: triangle 5 is (4,7,5) and has vertex 7.
    // Triangle 6 does not exist, so the last check is false for any vertex.
    EXPECT_TRUE(mesh.TriangleHasVertex(7, 5));
    EXPECT_FALSE(mesh.TriangleHasVertex(7, 3));
    EXPECT_FALSE(mesh.TriangleHasVertex(0, 6));
}

TEST(MeshSearch, CornerPositionsNeedEveryCornerInRange) {
    CMesh mesh;
    BuildSquare(mesh);
    mesh.AddTriangle(0, 1, 9); // a corner a hostile file could leave behind
    C3dVector a, b, c;
    ASSERT_TRUE(mesh.GetTriangleCorners(1, a, b, c));
    EXPECT_EQ(c, C3dVector(0, 1, 0));
    // One bad corner fails the whole call, and c keeps the position that the previous call stored.
    EXPECT_FALSE(mesh.GetTriangleCorners(2, a, b, c));
    EXPECT_EQ(c, C3dVector(0, 1, 0));
    EXPECT_FALSE(mesh.GetVertex(4, a));
    EXPECT_FALSE(mesh.GetVertex(-1, a));
}

// The material is found in two steps, from triangle to group and from group to material. Triangle
// 1 has no group, triangles 2 and 3 are in a group without material, and triangle 4 does not
// exist, so only triangle 0 gets an answer.
TEST(MeshTables, MaterialOfATriangleIsNoneWhenAnyLinkIsMissing) {
    CMesh mesh;
    BuildQuadRow(mesh, 2);
    ASSERT_TRUE(mesh.SetTriangleGroup(1, MESH_NONE));
    ASSERT_TRUE(mesh.SetTriGroupMaterial(1, MESH_NONE));
    const int expected[] = {0, MESH_NONE, MESH_NONE, MESH_NONE, MESH_NONE};
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(mesh.TriangleMaterial(t), expected[t]) << t;
    }
}

// Most of these indices are the first one past the end of their table, where an off-by-one check
// would let them through. One dump after all the calls proves that none of them wrote anything.
TEST(MeshTables, SettersRefuseIndicesThatNameNothing) {
    CMesh mesh;
    BuildQuadRow(mesh, 2); // 2 triangle groups, 3 vertex groups, 2 materials, 6 vertices
    const std::string before = DumpMesh(mesh);
    EXPECT_FALSE(mesh.SetTriangleGroup(4, 0));
    EXPECT_FALSE(mesh.SetTriangleGroup(0, 2));
    EXPECT_FALSE(mesh.SetTriGroupMaterial(2, 0));
    EXPECT_FALSE(mesh.SetTriGroupMaterial(0, 2));
    EXPECT_FALSE(mesh.SetTriGroupDamageJoint(0, 256));
    EXPECT_FALSE(mesh.SetTriGroupAttributes(-1, 0));
    EXPECT_FALSE(mesh.SetVertexGroups(6, 0, 0, 0));
    EXPECT_FALSE(mesh.SetVertexGroups(0, 3, MESH_NONE, 0));
    EXPECT_FALSE(mesh.SetVertexGroups(0, 0, MESH_NONE, 256));
    EXPECT_FALSE(mesh.SetMaterialName(3, "x"));
    EXPECT_EQ(DumpMesh(mesh), before);
    // Readers given such an index answer with a neutral value instead of failing: MESH_NONE, -1 or
    // an empty name.
    EXPECT_EQ(mesh.TriGroupMaterial(2), MESH_NONE);
    EXPECT_EQ(mesh.MaterialWidth(2), -1);
    EXPECT_EQ(mesh.VertexGroupName(3), "");
}

TEST(MeshTables, GroupAndMaterialTablesAreBounded) {
    CMesh mesh;
    for (int i = 0; i < MESH_MAX_GROUPS; ++i) {
        // The same name is asked for each time and still yields a new group, so the table's size
        // is the only thing that stops creation.
        ASSERT_EQ(mesh.CreateTriGroup("g"), i);
    }
    EXPECT_EQ(mesh.CreateTriGroup("g"), MESH_NONE);
    for (int i = 0; i < MESH_MAX_MATERIALS; ++i) {
        ASSERT_EQ(mesh.AddMaterial("m" + std::to_string(i), i, i), i);
    }
    EXPECT_EQ(mesh.AddMaterial("one too many", 1, 1), -1);
    EXPECT_EQ(mesh.FindMaterial("m31"), 31);
    EXPECT_EQ(mesh.FindMaterial("M31"), -1); // names compare exactly
}

TEST(MeshPickers, AnswersMapToIndicesOrNone) {
    struct Case {
        ScriptedAnswer answer;
        int current;
        int expected;
    };
    // Cancel yields MESH_NONE even when it carries a valid index and a current choice is set, so
    // callers must not read the result as the old selection. Typed text without an index selects
    // nothing either.
    const Case cases[] = {
        {Answer(PROMPT_OK, 1), MESH_NONE, 1},     {Answer(PROMPT_OK, 0), 2, 0},
        {Answer(PROMPT_CANCEL, 1), 1, MESH_NONE}, {Answer(PROMPT_OK, -1, "typed"), 0, MESH_NONE},
        {Answer(PROMPT_OK, 3), 7, MESH_NONE},
    };
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    for (const Case& c : cases) {
        for (int kind = 0; kind < 3; ++kind) {
            // A new prompter for each picker keeps an unused answer from reaching the next one.
            CScriptedPrompter prompter;
            prompter.Queue(c.answer);
            int result = kind == 0   ? mesh.ChooseTriGroup(prompter, "Pick a group:", c.current)
                         : kind == 1 ? mesh.ChooseVertexGroup(prompter, "Pick one:", c.current)
                                     : mesh.ChooseMaterial(prompter, "Pick:", c.current);
            EXPECT_EQ(result, c.expected) << "kind " << kind << " current " << c.current;
        }
    }
}

// No answers are queued, and the returned indices are ignored; only the recorded questions matter
// here. Groups are offered by name, materials through the image chooser.
TEST(MeshPickers, ListTheNamesUnderTheCallersCaption) {
    CMesh mesh;
    BuildQuadRow(mesh, 2);
    CScriptedPrompter prompter;
    mesh.ChooseTriGroup(prompter, "Select a triangle group:", MESH_NONE);
    mesh.ChooseVertexGroup(prompter, "Select a vertex group:", 1);
    mesh.ChooseMaterial(prompter, "Materials for 'x'", 0);
    const auto& questions = prompter.Questions();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].kind, "ChooseName");
    EXPECT_EQ(questions[0].caption, "Select a triangle group:");
    EXPECT_EQ(questions[0].list, (std::vector<std::string>{"quad0", "quad1"}));
    EXPECT_EQ(questions[1].list, (std::vector<std::string>{"v0", "v1", "all"}));
    EXPECT_EQ(questions[2].kind, "ChooseImage");
    EXPECT_EQ(questions[2].list, (std::vector<std::string>{"mat0", "mat1"}));
}

TEST(MeshPickers, MaterialPreviewReopensTheList) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    CScriptedPrompter prompter;
    // A preview answer is not a choice: the picker asks again until it gets another kind of
    // answer, so two previews and one pick make three questions.
    prompter.Queue(Answer(PROMPT_PREVIEW, 2));
    prompter.Queue(Answer(PROMPT_PREVIEW, 1));
    prompter.QueueIndex(1);
    EXPECT_EQ(mesh.ChooseMaterial(prompter, "Pick:", MESH_NONE), 1);
    EXPECT_EQ(prompter.Questions().size(), 3u);
    // Nothing is queued behind this preview, so the reopened list is cancelled and the previewed
    // material 0 must not come back as the result.
    prompter.Queue(Answer(PROMPT_PREVIEW, 0));
    EXPECT_EQ(mesh.ChooseMaterial(prompter, "Pick:", MESH_NONE), MESH_NONE); // then Cancel
}

} // namespace
