// Vertex groups: creating, renaming and deleting them, the two membership slots with their
// blend weight, emptying with a replacement pick, and the members as selections.

#include "CScriptedPrompter.h"
#include "MeshFixtures.h"
#include "mesh/CVertexSet.h"

namespace {

// Mirrors what a vertex stores about its groups, so that a table row can state a whole vertex
// state. The defaulted comparison lets EXPECT_EQ check both slots and the blend in one step.
struct Slots {
    int group1, group2, weight;
    bool operator==(const Slots&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Slots.
void PrintTo(const Slots& s, std::ostream* os) {
    *os << "(" << s.group1 << ", " << s.group2 << ", w " << s.weight << ")";
}

Slots SlotsOf(const CMesh& mesh, int v) {
    return {mesh.VertexGroup1(v), mesh.VertexGroup2(v), mesh.VertexWeight2(v)};
}

// A mesh of one vertex per slot state, in `groups` vertex groups named g0, g1, ...
void BuildVertices(CMesh& mesh, int groups, const std::vector<Slots>& slots) {
    // The groups are created first, in order, so group number g is also the index g that the slots
    // in the tables refer to.
    for (int g = 0; g < groups; ++g) {
        mesh.CreateVertexGroup("g" + std::to_string(g));
    }
    for (const Slots& s : slots) {
        int v = mesh.AddVertex({});
        // A failed ASSERT returns from this helper only, and the calling test runs on. The macro
        // also needs a void function, which is why the mesh is filled in place and not returned.
        ASSERT_TRUE(mesh.SetVertexGroups(v, s.group1, s.group2, s.weight));
    }
}

CVertexSet SetOf(std::initializer_list<int> members) {
    CVertexSet set;
    for (int i : members) {
        set.SetBits(i, 1);
    }
    return set;
}

// Short form of MESH_NONE, an empty slot, which keeps the case tables readable.
constexpr int N = MESH_NONE;

// Each wanted name is created twice: the first group keeps it exactly, the second gets another one
// of at most 31 characters that can be looked up. The name of 31 letters has no room for a suffix,
// so its second version must be shortened, and the empty name counts as a name like the others.
TEST(VertexGroups, CreatingATakenNameGivesAFreeOne) {
    CMesh mesh;
    const std::string longName(31, 'a');
    for (const std::string& wanted : {std::string("arm"), longName, std::string()}) {
        int first = mesh.CreateVertexGroup(wanted);
        int second = mesh.CreateVertexGroup(wanted);
        ASSERT_NE(second, MESH_NONE);
        EXPECT_EQ(mesh.VertexGroupName(first), wanted);
        EXPECT_NE(mesh.VertexGroupName(second), wanted);
        EXPECT_LE(mesh.VertexGroupName(second).size(), 31u);
        EXPECT_EQ(mesh.FindVertexGroup(mesh.VertexGroupName(second)), second);
    }
    // "more" is taken after the first pass, so this also needs a new free name on each further
    // pass. The loop ends only because every create below the limit adds a group.
    while (mesh.VertexGroupCount() < MESH_MAX_GROUPS) {
        mesh.CreateVertexGroup("more");
    }
    EXPECT_EQ(mesh.CreateVertexGroup("one too many"), MESH_NONE);
}

// All cases share one mesh, one vertex per case, so a single deletion of group 2 covers them and
// vertex v is checked against cases[v]. Groups above 2 drop by one: {3, 4, 200} becomes {2, 3,
// 200}. Where the vertex was in group 2 the blend is lost, as one slot at most stays filled.
TEST(VertexGroups, DeletingAGroupRenumbersAndDropsItsMemberships) {
    struct Case {
        Slots before, after;
    };
    const Case cases[] = {
        {{3, 4, 200}, {2, 3, 200}}, // later groups move down, the blend stays
        {{2, 4, 200}, {3, N, 0}},   // the first slot empties: the second moves up, no blend
        {{4, 2, 200}, {3, N, 0}},   {{2, 2, 99}, {N, N, 0}},
        {{1, N, 0}, {1, N, 0}},     {{N, 2, 150}, {N, N, 0}},
    };
    CMesh mesh;
    std::vector<Slots> before;
    for (const Case& c : cases) {
        before.push_back(c.before);
    }
    BuildVertices(mesh, 5, before);
    // With five groups, 5 is the first index past the end. Both refused calls must leave the mesh
    // alone, since the checks below count on a single deletion.
    EXPECT_FALSE(mesh.DeleteVertexGroup(5));
    EXPECT_FALSE(mesh.DeleteVertexGroup(-1));
    ASSERT_TRUE(mesh.DeleteVertexGroup(2));
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        EXPECT_EQ(SlotsOf(mesh, v), cases[v].after) << "vertex " << v;
    }
    ASSERT_EQ(mesh.VertexGroupCount(), 4);
    EXPECT_EQ(mesh.VertexGroupName(2), "g3");
    EXPECT_EQ(mesh.VertexGroupName(3), "g4");
    EXPECT_EQ(mesh.CreateVertexGroup("g2"), 4); // the deleted name is free again
}

// The two arguments are placed one after the other, and MESH_NONE is skipped and counts as
// success. A failure is not rolled back: adding 1 and 2 to {0, N, 0} puts 1 in the second slot,
// finds no place for 2, and returns false with {0, 1, 0} left behind.
TEST(VertexGroups, AddingFillsTheFirstFreeSlot) {
    struct Case {
        Slots before;
        int a, b;
        bool result;
        Slots after;
    };
    const Case cases[] = {
        {{N, N, 0}, 0, N, true, {0, N, 0}},
        {{0, N, 0}, 0, N, true, {0, 0, 0}}, // the same group a second time
        {{0, 1, 77}, 2, N, false, {0, 1, 77}},
        {{N, N, 0}, 0, 1, true, {0, 1, 0}},
        {{0, N, 0}, 1, 2, false, {0, 1, 0}},
        {{N, N, 0}, 9, N, false, {N, N, 0}}, // not a group
        {{N, N, 0}, N, N, true, {N, N, 0}},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildVertices(mesh, 3, {c.before});
        EXPECT_EQ(mesh.AddGroupToVertex(0, c.a, c.b), c.result) << c.a << " " << c.b;
        EXPECT_EQ(SlotsOf(mesh, 0), c.after) << c.a << " " << c.b;
    }
}

// One removal clears both slots when they hold the same group, as {0, 0, 128} without group 0
// shows. A group the vertex is not in leaves even the blend alone, and MESH_NONE as an argument
// does not count as a match for an empty slot.
TEST(VertexGroups, RemovingAGroupDropsTheBlendAndMovesTheSecondUp) {
    struct Case {
        Slots before;
        int a, b;
        Slots after;
    };
    const Case cases[] = {
        {{0, 1, 200}, 0, N, {1, N, 0}},   {{0, 1, 200}, 1, N, {0, N, 0}},
        {{0, 1, 200}, 2, N, {0, 1, 200}}, {{0, 0, 128}, 0, N, {N, N, 0}},
        {{0, 1, 200}, 0, 1, {N, N, 0}},   {{0, N, 0}, N, N, {0, N, 0}},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildVertices(mesh, 3, {c.before});
        mesh.RemoveGroupFromVertex(0, c.a, c.b);
        EXPECT_EQ(SlotsOf(mesh, 0), c.after) << c.a << " " << c.b;
    }
}

TEST(VertexGroups, AddAndSubtractActOnTheMembersOfASet) {
    CMesh mesh;
    BuildVertices(mesh, 2, {{N, N, 0}, {1, N, 0}, {0, 1, 100}, {N, N, 0}});
    // The mesh has four vertices, so member 3000 must be ignored. Vertex 3 exists but is not in
    // the set, so it stays without a group.
    mesh.AddToVertexGroup(0, SetOf({0, 1, 2, 3000}));
    EXPECT_EQ(SlotsOf(mesh, 0), (Slots{0, N, 0}));
    EXPECT_EQ(SlotsOf(mesh, 1), (Slots{1, 0, 0}));
    EXPECT_EQ(SlotsOf(mesh, 2), (Slots{0, 1, 100})); // both slots taken: unchanged
    EXPECT_EQ(SlotsOf(mesh, 3), (Slots{N, N, 0}));
    // Works on the result of the addition above. Vertex 1 goes from {1, 0, 0} to {0, N, 0} because
    // its second slot moves up, and vertex 3 was never a member, which is no error.
    mesh.SubtractFromVertexGroup(1, SetOf({1, 2, 3}));
    EXPECT_EQ(SlotsOf(mesh, 1), (Slots{0, N, 0}));
    EXPECT_EQ(SlotsOf(mesh, 2), (Slots{0, N, 0}));
}

// Vertices 0 and 3 have no group but 0, vertex 3 holding it twice, so they are the ones that need
// a replacement. Vertices 1 and 2 fall back on group 1 and lose the blend, and vertex 4 is not a
// member. With toNone nobody is asked. One question serves both needy vertices, and cancelling it
// must leave all five as they were, including those that needed no answer.
TEST(VertexGroups, EmptyingReplacesTheOnlyGroupOfAVertex) {
    const std::vector<Slots> before = {{0, N, 0}, {0, 1, 90}, {1, 0, 90}, {0, 0, 128}, {2, N, 0}};
    // Compared as a whole string with the recorded caption, so a change to the prompt text has to
    // be made here as well.
    const std::string question = "This is the only group assignment for some selected "
                                 "verteces. Please select a new group for them:";
    struct Case {
        bool toNone;
        std::vector<ScriptedAnswer> answers;
        bool result;
        std::vector<std::string> questions;
        std::vector<Slots> after;
    };
    ScriptedAnswer pick2;
    pick2.index = 2;
    ScriptedAnswer cancel;
    cancel.ok = false;
    const Case cases[] = {
        {true, {}, true, {}, {{N, N, 0}, {1, N, 0}, {1, N, 0}, {N, N, 0}, {2, N, 0}}},
        {false, {pick2}, true, {question}, {{2, N, 0}, {1, N, 0}, {1, N, 0}, {2, N, 0}, {2, N, 0}}},
        {false, {cancel}, false, {question}, before},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildVertices(mesh, 3, before);
        CScriptedPrompter prompter;
        for (const ScriptedAnswer& answer : c.answers) {
            prompter.Queue(answer);
        }
        EXPECT_EQ(mesh.EmptyVertexGroup(prompter, 0, c.toNone), c.result);
        EXPECT_EQ(prompter.Captions(), c.questions);
        for (int v = 0; v < mesh.VertexCount(); ++v) {
            EXPECT_EQ(SlotsOf(mesh, v), c.after[static_cast<size_t>(v)]) << "vertex " << v;
        }
    }
}

TEST(VertexGroups, EmptyingAsksNothingWhenEveryMemberKeepsAGroup) {
    CMesh mesh;
    BuildVertices(mesh, 2, {{0, 1, 200}, {1, 0, 200}});
    CScriptedPrompter prompter;
    // Passing false allows the question, but both vertices still have group 1, so no answer is
    // queued and none may be requested.
    EXPECT_TRUE(mesh.EmptyVertexGroup(prompter, 0, false));
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_EQ(SlotsOf(mesh, 0), (Slots{1, N, 0}));
    EXPECT_FALSE(mesh.EmptyVertexGroup(prompter, 2, true));
}

TEST(VertexGroups, MembersAsASelection) {
    CMesh mesh;
    BuildVertices(mesh, 2, {{0, N, 0}, {1, 0, 10}, {1, N, 0}});
    // Starts with a stray member to show that the call replaces the contents of the set: the count
    // below is 2, not 3. Vertex 1 is found through its second slot.
    CVertexSet members = SetOf({2000});
    mesh.SelectVertexGroupMembers(0, members);
    EXPECT_EQ(members.CountSet(), 2);
    EXPECT_TRUE(members.IsSet(0) && members.IsSet(1));
    EXPECT_TRUE(mesh.SelectionIsVertexGroup(0, members));
    // The match has to be exact: a subset and a superset of the members both fail, and MESH_NONE
    // fails even with an empty set.
    EXPECT_FALSE(mesh.SelectionIsVertexGroup(0, SetOf({0})));
    EXPECT_FALSE(mesh.SelectionIsVertexGroup(0, SetOf({0, 1, 2})));
    EXPECT_FALSE(mesh.SelectionIsVertexGroup(MESH_NONE, SetOf({})));
    // A group that does not exist empties the set and does not leave the previous members in it.
    mesh.SelectVertexGroupMembers(7, members);
    EXPECT_EQ(members.CountSet(), 0);
}

TEST(VertexGroups, SettingMembersReplacesThem) {
    CMesh mesh;
    BuildVertices(mesh, 2, {{0, N, 0}, {0, 1, 50}, {1, N, 0}});
    CScriptedPrompter prompter;
    // The same members: no question, nothing lost.
    EXPECT_TRUE(mesh.SetVertexGroupMembers(prompter, 0, SetOf({0, 1})));
    EXPECT_TRUE(prompter.Questions().empty());
    EXPECT_EQ(SlotsOf(mesh, 0), (Slots{0, N, 0}));
    // Membership is kept but not the slot order: {0, 1, 50} becomes {1, 0, 0}, with group 1 moved
    // up, group 0 in the second slot and the blend back at 0.
    EXPECT_EQ(SlotsOf(mesh, 1), (Slots{1, 0, 0}));
    // Other members: vertex 0 would be left without a group, so a replacement is picked.
    prompter.QueueIndex(1);
    EXPECT_TRUE(mesh.SetVertexGroupMembers(prompter, 0, SetOf({2})));
    // The prompter is shared with the first call, so this total covers both. Vertex 1 needs no
    // question, because group 1 remains for it.
    EXPECT_EQ(prompter.Questions().size(), 1u);
    EXPECT_EQ(SlotsOf(mesh, 0), (Slots{1, N, 0}));
    EXPECT_EQ(SlotsOf(mesh, 1), (Slots{1, N, 0}));
    EXPECT_EQ(SlotsOf(mesh, 2), (Slots{1, 0, 0}));
    EXPECT_FALSE(mesh.SetVertexGroupMembers(prompter, 5, SetOf({2})));
}

// Each grouped triangle adds its group to its corners, filling the free slots in turn, and a
// corner that fills both gets weight 128. Vertex 0 meets quad0 twice, giving {0, 0, 128}; vertex 2
// meets quad0 and quad1, giving {0, 1, 128}; vertex 1 has one triangle and no blend.
TEST(VertexGroups, GroupsFromTriangleGroups) {
    CMesh mesh;
    BuildQuadRow(mesh, 2); // triangles (0,2,3) (0,3,1) in quad0, (2,4,5) (2,5,3) in quad1
    // Triangle 3 is (2,5,3). Without a group it adds nothing, so vertex 5 keeps a single slot.
    mesh.SetTriangleGroup(3, MESH_NONE);
    mesh.VertexGroupsFromTriGroups();
    // The row already comes with vertex groups, one of them the "v1" that the renaming test uses,
    // so this count and the name below show that they are replaced.
    ASSERT_EQ(mesh.VertexGroupCount(), 2);
    EXPECT_EQ(mesh.VertexGroupName(1), "quad1");
    const Slots expected[] = {{0, 0, 128}, {0, N, 0}, {0, 1, 128},
                              {0, 0, 128}, {1, N, 0}, {1, N, 0}};
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(SlotsOf(mesh, v), expected[v]) << "vertex " << v;
    }
}

// An index of MESH_NONE or a null name stands for a value the call has to ask for. Captions()
// records messages as well as questions, so a cancelled pick shows up as two entries. An index
// that is given but out of range, 3 here, fails without a message.
TEST(GroupRenaming, AsksForWhatIsNotGiven) {
    struct Case {
        bool vertexGroups;
        int index;
        const char* name;
        std::vector<ScriptedAnswer> answers;
        bool result;
        std::vector<std::string> questions;
        std::string nameOf1;
    };
    ScriptedAnswer pick1;
    pick1.index = 1;
    ScriptedAnswer typed;
    typed.text = "renamed" + std::string(40, '!');
    ScriptedAnswer cancel;
    cancel.ok = false;
    // The typed name has 47 characters and is cut to 31: the 7 of "renamed" and 24 marks.
    const std::string cut = "renamed" + std::string(24, '!');
    const Case cases[] = {
        {true,
         MESH_NONE,
         nullptr,
         {pick1, typed},
         true,
         {"Select a vertex group to rename:", "Enter new name for 'v1':"},
         cut},
        {false,
         MESH_NONE,
         nullptr,
         {pick1, typed},
         true,
         {"Select a triangle group to rename:", "Enter new name for 'quad1':"},
         cut},
        {true,
         MESH_NONE,
         nullptr,
         {cancel},
         false,
         {"Select a vertex group to rename:", "No such vertex group!"},
         "v1"},
        {false,
         MESH_NONE,
         nullptr,
         {cancel},
         false,
         {"Select a triangle group to rename:", "No such triangle group!"},
         "quad1"},
        {true, 1, nullptr, {cancel}, false, {"Enter new name for 'v1':"}, "v1"},
        {false, 1, "given", {}, true, {}, "given"},
        {true, 3, "given", {}, false, {}, "v1"},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildQuadRow(mesh, 2);
        CScriptedPrompter prompter;
        for (const ScriptedAnswer& answer : c.answers) {
            prompter.Queue(answer);
        }
        bool result = c.vertexGroups ? mesh.RenameVertexGroup(prompter, c.index, c.name)
                                     : mesh.RenameTriGroup(prompter, c.index, c.name);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(prompter.Captions(), c.questions);
        EXPECT_EQ(c.vertexGroups ? mesh.VertexGroupName(1) : mesh.TriGroupName(1), c.nameOf1);
        // The rename question carries the current name along. The result is tested too because a
        // cancelled pick also leaves two entries, the second being the error message.
        if (c.questions.size() == 2 && c.result) {
            EXPECT_EQ(prompter.Questions()[1].extra, c.vertexGroups ? "v1" : "quad1");
        }
    }
    // With no groups to choose from the call fails at once, without opening a pick.
    CMesh empty;
    CScriptedPrompter prompter;
    EXPECT_FALSE(empty.RenameVertexGroup(prompter, MESH_NONE, nullptr));
    EXPECT_TRUE(prompter.Questions().empty());
}

} // namespace
