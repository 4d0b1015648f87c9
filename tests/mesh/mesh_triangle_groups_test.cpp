// Triangle groups: deleting with the default-group prompt, emptying, adding and subtracting,
// the members as selections, and isolating a group with the cleanup of unused elements.

#include "CScriptedPrompter.h"
#include "MeshFixtures.h"
#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"

namespace {

// The short name keeps the expected group lists below readable as one entry per triangle.
constexpr int N = MESH_NONE;
const std::string DEFAULT_QUESTION = "Enter new default triangle group name:";

// The row starts as {0, 0, 1, 1, 2, 2}. Deleting group 1 leaves triangles 2 and 3 without a group
// and moves quad2 from index 2 to 1. The ungrouped triangles then go to the default group: a new
// name is appended at index 2, while "quad2" joins the existing group, now 1. Cancelling the
// question returns false, but the deletion has already taken place and is not undone.
TEST(TriangleGroups, DeletingAGroupAsksForADefaultGroup) {
    struct Case {
        const char* defaultName;
        std::vector<std::string> typed; // empty: the prompt is cancelled
        bool result;
        std::vector<std::string> questions;
        std::vector<int> groups;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {nullptr,
         {"rest"},
         true,
         {DEFAULT_QUESTION},
         {0, 0, 2, 2, 1, 1},
         {"quad0", "quad2", "rest"}},
        {nullptr, {"quad2"}, true, {DEFAULT_QUESTION}, {0, 0, 1, 1, 1, 1}, {"quad0", "quad2"}},
        {nullptr, {}, false, {DEFAULT_QUESTION}, {0, 0, N, N, 1, 1}, {"quad0", "quad2"}},
        {"given", {}, true, {}, {0, 0, 2, 2, 1, 1}, {"quad0", "quad2", "given"}},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildQuadRow(mesh, 3);
        mesh.SetTriGroupDamageJoint(2, 9);
        CScriptedPrompter prompter;
        for (const std::string& text : c.typed) {
            prompter.QueueText(text);
        }
        EXPECT_EQ(mesh.DeleteTriGroup(prompter, 1, c.defaultName), c.result);
        EXPECT_EQ(prompter.Captions(), c.questions);
        EXPECT_EQ(TriangleGroups(mesh), c.groups);
        std::vector<std::string> names;
        for (int g = 0; g < mesh.TriGroupCount(); ++g) {
            names.push_back(mesh.TriGroupName(g));
        }
        EXPECT_EQ(names, c.names);
        // The group that moved down took its material and damage joint along.
        EXPECT_EQ(mesh.TriGroupMaterial(1), 2);
        EXPECT_EQ(mesh.TriGroupDamageJoint(1), 9);
        // The row with a given name asks nothing, so there is no first question to index.
        if (!c.questions.empty()) {
            EXPECT_EQ(prompter.Questions()[0].extra, "default");
        }
    }
    // A mesh without groups has no group 0 to delete, and the call reports that with false.
    CMesh mesh;
    CScriptedPrompter prompter;
    EXPECT_FALSE(mesh.DeleteTriGroup(prompter, 0, "x"));
}

TEST(TriangleGroups, DeleteAllThenDefaultPutsEveryTriangleInOneGroup) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    mesh.DeleteAllTriGroups();
    EXPECT_EQ(mesh.TriGroupCount(), 0);
    // Asking for the material of a group that does not exist gives MESH_NONE.
    EXPECT_EQ(mesh.TriGroupMaterial(0), N);
    CScriptedPrompter prompter;
    prompter.QueueText("body");
    ASSERT_TRUE(mesh.AssignDefaultTriGroup(prompter, nullptr));
    ASSERT_EQ(mesh.TriGroupCount(), 1);
    EXPECT_EQ(mesh.TriGroupName(0), "body");
    EXPECT_EQ(TriangleGroups(mesh), std::vector<int>(6, 0));
    // Nothing ungrouped: no question.
    EXPECT_TRUE(mesh.AssignDefaultTriGroup(prompter, nullptr));
    EXPECT_EQ(prompter.Questions().size(), 1u);
}

TEST(TriangleGroups, DefaultGroupStaysNoneWhenTheTableIsFull) {
    CMesh mesh;
    BuildQuadRow(mesh, 1);
    // The loop ends only because each call adds a group even though the name repeats;
    // CreateTriGroup does not merge equal names.
    while (mesh.TriGroupCount() < MESH_MAX_GROUPS) {
        mesh.CreateTriGroup("g");
    }
    mesh.ClearTriangleGroup(1);
    CScriptedPrompter prompter;
    // A full table is not reported as a failure: the call returns true and triangle 1 simply stays
    // without a group.
    EXPECT_TRUE(mesh.AssignDefaultTriGroup(prompter, "new"));
    EXPECT_EQ(TriangleGroups(mesh), (std::vector<int>{0, N}));
}

// Only triangles 2 and 3, the members of group 1, move. The group itself stays in the table, so
// the other indices do not shift. A cancelled pick returns false and leaves its members where they
// were.
TEST(TriangleGroups, EmptyingMovesTheTrianglesToAPickedGroupOrNone) {
    struct Case {
        bool toNone;
        int pick; // -1: the pick is cancelled
        bool result;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {true, -1, true, {0, 0, N, N, 2, 2}},
        {false, 2, true, {0, 0, 2, 2, 2, 2}},
        {false, -1, false, {0, 0, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildQuadRow(mesh, 3);
        CScriptedPrompter prompter;
        if (c.pick >= 0) {
            prompter.QueueIndex(c.pick);
        }
        EXPECT_EQ(mesh.EmptyTriGroup(prompter, 1, c.toNone), c.result);
        EXPECT_EQ(TriangleGroups(mesh), c.groups);
        EXPECT_EQ(prompter.Captions(),
                  c.toNone ? std::vector<std::string>{}
                           : std::vector<std::string>{"Select new group for these faces:"});
    }
    // Group 0 does not exist here, and emptying to none does not excuse a bad index.
    CMesh mesh;
    CScriptedPrompter prompter;
    EXPECT_FALSE(mesh.EmptyTriGroup(prompter, 0, true));
}

TEST(TriangleGroups, AddAndSubtractSets) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    // Index 4000 lies past the six triangles and is ignored. Triangles 0 and 3 leave groups 0 and
    // 1 for group 2, since a triangle has one group at a time.
    mesh.AddToTriGroup(2, SetOf<CTriangleSet>({0, 3, 4000}));
    EXPECT_EQ(TriangleGroups(mesh), (std::vector<int>{2, 0, 1, 2, 2, 2}));
    // Subtracting takes the triangles out of whatever group they were in.
    mesh.SubtractFromTriGroup(0, SetOf<CTriangleSet>({1, 2}));
    EXPECT_EQ(TriangleGroups(mesh), (std::vector<int>{2, N, N, 2, 2, 2}));
    // There is no group 7, so triangle 1 keeps MESH_NONE instead of receiving a dangling index.
    mesh.AddToTriGroup(7, SetOf<CTriangleSet>({1}));
    EXPECT_EQ(mesh.TriangleGroup(1), N);
    // Index 6 is one past the last triangle.
    EXPECT_FALSE(mesh.ClearTriangleGroup(6));
}

TEST(TriangleGroups, MembersAsASelectionAndSettingThem) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    // The stray entry 100 must be cleared by the call below; if members were only added, the count
    // would be 3 instead of 2.
    CTriangleSet members = SetOf<CTriangleSet>({100});
    mesh.SelectTriGroupMembers(1, members);
    EXPECT_EQ(members.CountSet(), 2);
    EXPECT_TRUE(mesh.SelectionIsTriGroup(1, members));
    // Triangle 2 is only part of group 1, and the comparison asks for exactly the same members.
    // MESH_NONE never matches, not even with an empty selection.
    EXPECT_FALSE(mesh.SelectionIsTriGroup(1, SetOf<CTriangleSet>({2})));
    EXPECT_FALSE(mesh.SelectionIsTriGroup(N, SetOf<CTriangleSet>({})));
    CScriptedPrompter prompter;
    // The selection is not the group: its old members go to the picked group first.
    prompter.QueueIndex(0);
    EXPECT_TRUE(mesh.SetTriGroupMembers(prompter, 1, SetOf<CTriangleSet>({4})));
    EXPECT_EQ(TriangleGroups(mesh), (std::vector<int>{0, 0, 0, 0, 1, 2}));
    // The selection is the group: emptied to none, then the same members again, no question.
    EXPECT_TRUE(mesh.SetTriGroupMembers(prompter, 1, SetOf<CTriangleSet>({4})));
    EXPECT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(TriangleGroups(mesh), (std::vector<int>{0, 0, 0, 0, 1, 2}));
}

TEST(MeshTopology, TrianglesInsideAVertexSet) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);        // (0,2,3) (0,3,1) (2,4,5) (2,5,3) (4,6,7) (4,7,5)
    mesh.AddTriangle(0, 2, 9000); // a corner outside the vertices is never inside
    CTriangleSet inside = SetOf<CTriangleSet>({50});
    // A triangle is inside only when all three corners are in the set. Vertex 4 is missing, which
    // rules out triangles 2, 4 and 5 and leaves 0, 1 and 3. The earlier entry 50 is dropped from
    // the result.
    mesh.TrianglesInsideVertexSet(SetOf<CVertexSet>({0, 1, 2, 3, 5}), inside);
    EXPECT_EQ(inside.CountSet(), 3);
    EXPECT_TRUE(inside.IsSet(0) && inside.IsSet(1) && inside.IsSet(3));
}

TEST(MeshTopology, IsolatingATriangleGroupKeepsItsElementsRenumbered) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    const std::string before = DumpMesh(mesh);
    EXPECT_FALSE(mesh.IsolateTriGroup(N)); // a cancelled pick changes nothing
    EXPECT_FALSE(mesh.IsolateVertexGroup(3));
    EXPECT_EQ(DumpMesh(mesh), before);
    // Triangles (2,4,5) and (2,5,3) remain. Their vertices 2, 3, 4, 5 become 0, 1, 2, 3 in the old
    // order, so the corners read (0,2,3) and (0,3,1). The group table is not compacted: the
    // triangles still name group 1 and all three groups remain.
    ASSERT_TRUE(mesh.IsolateTriGroup(1));
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_EQ(VertexCorners(mesh), (std::vector<int>{0, 2, 3, 0, 3, 1}));
    EXPECT_EQ(TriangleGroups(mesh), (std::vector<int>{1, 1}));
    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.Vertices()[0], C3dVector(1, 0, 0));
    EXPECT_EQ(mesh.VertexWeight2(0), 2); // the vertex kept its groups and blend
    EXPECT_EQ(mesh.TexVertexCount(), 1);
    EXPECT_EQ(mesh.NormalCount(), 1);
    EXPECT_EQ(mesh.TriGroupCount(), 3);
    // The slot just past the two remaining triangles must not keep an old record.
    EXPECT_EQ(mesh.TriangleRecords()[2].cornerCount, 0);
}

TEST(MeshTopology, IsolatingAVertexGroupKeepsTheTrianglesInsideIt) {
    CMesh mesh;
    BuildQuadRow(mesh, 3);
    mesh.DeleteAllVertexGroups();
    int group = mesh.CreateVertexGroup("middle");
    // Vertex 7 is in the group but 6 is not, so (4,6,7) is dropped while (4,7,5) stays. Vertices
    // 2, 3, 4, 5, 7 become 0 to 4, which turns (4,7,5) into (2,4,3).
    mesh.AddToVertexGroup(group, SetOf<CVertexSet>({2, 3, 4, 5, 7}));
    ASSERT_TRUE(mesh.IsolateVertexGroup(group)); // keeps (2,4,5) (2,5,3) (4,7,5)
    EXPECT_EQ(VertexCorners(mesh), (std::vector<int>{0, 2, 3, 0, 3, 1, 2, 4, 3}));
    EXPECT_EQ(mesh.VertexCount(), 5);
    EXPECT_EQ(mesh.VertexGroup1(4), group);
    EXPECT_EQ(TriangleGroups(mesh), (std::vector<int>{1, 1, 2}));
}

TEST(MeshTopology, RemovingUnusedElementsRenumbersCorners) {
    CMesh mesh;
    BuildSquare(mesh); // vertex and texture vertex i at corner i
    mesh.AddVertex({5, 5, 5});
    mesh.AddNormal({0, 0, 1});
    mesh.AddNormal({0, 1, 0});
    mesh.DeleteTriangle(0); // (0,2,3) stays: vertex and texture vertex 1 are unused
    // Vertices 0, 2, 3 become 0, 1, 2, and the added vertex 4, used by no triangle, goes as well.
    // Index 1 therefore now holds the old vertex 2 at (1, 1, 0). Texture vertices are renumbered
    // in the same way through their own corners.
    ASSERT_TRUE(mesh.RemoveUnusedElements());
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(VertexCorners(mesh), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh.Vertices()[1], C3dVector(1, 1, 0));
    int a, b, c;
    ASSERT_TRUE(mesh.GetTexTriangle(0, a, b, c));
    EXPECT_EQ(std::vector<int>({a, b, c}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mesh.TexVertices()[1].u, 1.0f);
    EXPECT_EQ(mesh.NormalCount(), 2);
}

} // namespace
