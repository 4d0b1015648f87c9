// The Groups menu, the Vertices and Faces edit modes and the Select menu through the main frame:
// questions with their captions, the edits of the working model, the status lines, the shown
// copy kept in step with the model, and "Is&olate..." with "&Undo".
#include "app/CMainFrame.h"
#include "app/CPicking.h"
#include "kit/C3dShape.h"

#include "CMainFrameHarness.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Compared verbatim with the caption of the information box, so a changed wording in the frame has
// to be changed here as well.
const char* const MODE_MESSAGE = "You must select either vertex editing or triangle editing first.";

using Slots = std::array<int, 3>; // first group, second group, weight of the second

// Three unit quads in a row (BuildQuadRow): quad q is triangles 2q and 2q + 1 in group "quad<q>"
// with material "mat<q>"; quad 0 uses vertices 0-3, quad 1 vertices 2-5, quad 2 vertices 4-7.
// Vertex groups: "a" in the first slot of vertices 0-3, "b" of 4-7, and "c" in the second slot
// of 2-5 with weight 128.
void BuildStrip(CMesh& mesh) {
    // Three quads that share their edges give 8 vertices and 6 triangles; the literal counts in
    // the tests below rest on these numbers.
    BuildQuadRow(mesh, 3);
    // Clearing the table first makes the groups created next take the indexes 0, 1 and 2. The
    // tests use these numbers directly, as picks and as expected slots, so the order of the three
    // creations matters too.
    mesh.DeleteAllVertexGroups();
    const int a = mesh.CreateVertexGroup("a");
    const int b = mesh.CreateVertexGroup("b");
    const int c = mesh.CreateVertexGroup("c");
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        const bool inC = v >= 2 && v <= 5;
        // The slots come out as {0, none, 0} for vertices 0-1, {0, 2, 128} for 2-3, {1, 2, 128}
        // for 4-5 and {1, none, 0} for 6-7. So each first group holds both vertices with a free
        // second slot and vertices with none, which the add and subtract cases need.
        mesh.SetVertexGroups(v, v < 4 ? a : b, inC ? c : MESH_NONE, inC ? 128 : 0);
    }
}

// std::to_string writes six decimals, so a position becomes a string that can be compared and
// sorted. Two positions that differ only beyond the sixth decimal get the same key, which the
// unit-sized fixture never comes near.
std::string Key(const C3dVector& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

// A triangle as the positions of its corners, whatever their order and numbering.
std::string TriangleKey(const CMesh& mesh, int triangle) {
    C3dVector corners[3];
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a string. After a failure the key is still built, and the test is
    // already marked as failed.
    EXPECT_TRUE(mesh.GetTriangleCorners(triangle, corners[0], corners[1], corners[2]));
    std::vector<std::string> keys{Key(corners[0]), Key(corners[1]), Key(corners[2])};
    // Sorting the corner keys makes the result independent of which corner comes first, so a
    // triangle of the shown mesh matches its model triangle even when the two meshes number their
    // vertices differently.
    std::sort(keys.begin(), keys.end());
    return keys[0] + " " + keys[1] + " " + keys[2];
}

std::string VertexKey(const CMesh& mesh, int vertex) {
    C3dVector p;
    EXPECT_TRUE(mesh.GetVertex(vertex, p));
    return Key(p);
}

// Turns a bit set over one mesh into positions, so that sets over the model and over the shown
// copy can be compared. A vertex shown twice yields the same key twice and the std::set keeps one,
// which is why the result says where the selection is and not how many bits it has. Bits at or
// past count are not looked at.
std::set<std::string> VertexKeys(const CMesh& mesh, const CBitSet& set, int count) {
    std::set<std::string> keys;
    for (int v = 0; v < count; ++v) {
        if (set.IsSet(v)) {
            keys.insert(VertexKey(mesh, v));
        }
    }
    return keys;
}

// The triangle counterpart of VertexKeys, with TriangleKey naming each set triangle by its corner
// positions. Comparing the results of two meshes needs no knowledge of how either one orders its
// triangles.
std::set<std::string> TriangleKeys(const CMesh& mesh, const CBitSet& set, int count) {
    std::set<std::string> keys;
    for (int t = 0; t < count; ++t) {
        if (set.IsSet(t)) {
            keys.insert(TriangleKey(mesh, t));
        }
    }
    return keys;
}

std::vector<Slots> VertexSlots(const CMesh& mesh) {
    std::vector<Slots> slots;
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        slots.push_back({mesh.VertexGroup1(v), mesh.VertexGroup2(v), mesh.VertexWeight2(v)});
    }
    return slots;
}

// Answers are taken from the queue in the order they are put in, so picks must follow the order in
// which the command asks. For example {1, 0} answers the first picker with entry 1 and the second
// with entry 0, and {-1} cancels the first.
void QueuePicks(CScriptedPrompter& prompter, const std::vector<int>& picks) {
    for (int pick : picks) {
        if (pick < 0) {
            prompter.QueueCancel();
        } else {
            prompter.QueueIndex(pick);
        }
    }
}

// The fixture joins the gtest life cycle with the frame harness, whose scripted prompter and
// recording status line stand in for the user. Tests put answers in the prompter, run a command by
// its id and then read the questions, the status text, the model and the shown copy. Commands are
// told apart by edit mode, so a test sets the mode before running one.
class GroupCommandsTest : public testing::Test, protected CMainFrameHarness {
protected:
    // Besides gtest's own call before each test, the table-driven tests call this again for every
    // case, so that one case's edits, answers and current group do not reach the next. A reference
    // to the frame taken before such a call must not be used after it, which is why those loops
    // fetch Frame() anew.
    void SetUp() override {
        // Wrapped so that a fatal failure inside CreateFrame ends the setup here; a plain call
        // would go on and dereference m_frame.
        ASSERT_NO_FATAL_FAILURE(CreateFrame());
        CMainFrame& frame = *m_frame;
        BuildStrip(frame.m_model);
        frame.m_model.SetMeshName("strip");
        frame.m_model.SetObjectName("strip");
        // The strip is written straight into the working model, so the shown copy and its shape
        // have to be rebuilt before anything can be selected on screen.
        frame.RefreshModelDisplay(false);
        ASSERT_NE(frame.m_pModelShape, nullptr);
        frame.SetSelection(frame.m_pModelShape);
        // Starts the test with no questions recorded and no answers waiting, so the question
        // counts below cover just the command under test. The status history is emptied for the
        // same reason.
        m_prompter = CScriptedPrompter();
        m_status.m_history.clear();
    }

    // The shown copy has its own vertex and triangle numbering, so an index into it must not be
    // used on the model or the other way round. The helpers below translate through positions.
    const CMesh& Shown() { return Frame().m_displayModel; }

    // Writes the mode field directly and runs no mode command, so the menu marks and the selection
    // markers are not refreshed by it. Tests that look at those run ID_MODE_VERTICES or
    // ID_MODE_FACES instead.
    void SetMode(int mode) { Frame().m_editMode = mode; }

    // Selects on screen the shown vertices (triangles) that stand where these model vertices
    // (triangles) stand.
    void SelectVertices(const std::vector<int>& modelVertices) {
        // Replaces the earlier vertex selection. Every shown vertex at the position is taken, so a
        // model vertex shown in two sections sets two bits; asking for one vertex can therefore
        // give a CountSet of 2. It relies on no two model vertices of the strip sharing a
        // position.
        CMainFrame& frame = Frame();
        frame.m_selectedVertices.Clear();
        for (int v : modelVertices) {
            for (int s = 0; s < Shown().VertexCount(); ++s) {
                if (VertexKey(Shown(), s) == VertexKey(frame.m_model, v)) {
                    frame.m_selectedVertices.SetBits(s, 1);
                }
            }
        }
    }
    void SelectTriangles(const std::vector<int>& modelTriangles) {
        // Works as SelectVertices does, but matches on all three corners. Each model triangle
        // stands for one shown triangle here, so the number of set bits equals the number of
        // triangles asked for.
        CMainFrame& frame = Frame();
        frame.m_selectedFaces.Clear();
        for (int t : modelTriangles) {
            for (int s = 0; s < Shown().TriangleCount(); ++s) {
                if (TriangleKey(Shown(), s) == TriangleKey(frame.m_model, t)) {
                    frame.m_selectedFaces.SetBits(s, 1);
                }
            }
        }
    }

    // The selected elements as positions, and those of a group's members in the model.
    std::set<std::string> SelectedVertexKeys() {
        // Reads the selection through the shown mesh, because the bits of m_selectedVertices are
        // shown indexes. Its result can be compared directly with ModelVertexGroupKeys, which goes
        // through the model's own numbering.
        return VertexKeys(Shown(), Frame().m_selectedVertices, Shown().VertexCount());
    }
    std::set<std::string> SelectedTriangleKeys() {
        return TriangleKeys(Shown(), Frame().m_selectedFaces, Shown().TriangleCount());
    }
    // Asks the model for the group's members at the moment of the call, so called after a command
    // it gives the membership the command left behind, in either slot. An empty set means that the
    // group has no member.
    std::set<std::string> ModelVertexGroupKeys(int group) {
        CVertexSet members;
        Frame().m_model.SelectVertexGroupMembers(group, members);
        return VertexKeys(Frame().m_model, members, Frame().m_model.VertexCount());
    }
    // Gives the members as they are when it is called, so a test that wants the membership from
    // before a command has to call it before running that command.
    std::set<std::string> ModelTriGroupKeys(int group) {
        CTriangleSet members;
        Frame().m_model.SelectTriGroupMembers(group, members);
        return TriangleKeys(Frame().m_model, members, Frame().m_model.TriangleCount());
    }

    // The shown copy was rebuilt after the edit: every shown element has the groups of the
    // model element it stands for.
    void ExpectShownVertexGroupsFollowTheModel() {
        const CMesh& model = Frame().m_model;
        std::map<std::string, Slots> byPosition;
        for (int v = 0; v < model.VertexCount(); ++v) {
            // Position is the link between the two meshes: the model's slots are filed under it
            // and looked up for each shown vertex, so both copies of a shared vertex are checked
            // against the same entry. A shown position that the model lacks would be compared with
            // {0, 0, 0}, the entry operator[] makes.
            byPosition[VertexKey(model, v)] = VertexSlots(model)[static_cast<std::size_t>(v)];
        }
        const std::vector<Slots> shown = VertexSlots(Shown());
        for (int s = 0; s < Shown().VertexCount(); ++s) {
            EXPECT_EQ(shown[static_cast<std::size_t>(s)], byPosition[VertexKey(Shown(), s)])
                << "shown vertex " << s;
        }
    }
    void ExpectShownTriangleGroupsFollowTheModel() {
        const CMesh& model = Frame().m_model;
        std::map<std::string, std::string> byCorners;
        for (int t = 0; t < model.TriangleCount(); ++t) {
            // Groups are compared by name and not by index, so the check stays right even if the
            // shown copy numbered its groups differently. A triangle without a group goes through
            // TriGroupName on both sides in the same way.
            byCorners[TriangleKey(model, t)] = model.TriGroupName(model.TriangleGroup(t));
        }
        for (int s = 0; s < Shown().TriangleCount(); ++s) {
            EXPECT_EQ(Shown().TriGroupName(Shown().TriangleGroup(s)),
                      byCorners[TriangleKey(Shown(), s)])
                << "shown triangle " << s;
        }
    }
};

// Runs 12 commands in each of 3 modes and expects the same single box from all of them.
// ID_GROUPS_PROPERTIES is not in the list because it is disabled outside the Faces mode and is
// covered by the next test.
TEST_F(GroupCommandsTest, OutsideTheVertexAndFaceModesEveryGroupCommandOnlySaysSo) {
    CMainFrame& frame = Frame();
    const std::string before = DumpMesh(frame.m_model);
    const CommandId commands[] = {ID_GROUPS_SELECT,  ID_GROUPS_CREATE,     ID_GROUPS_RENAME,
                                  ID_GROUPS_DELETE,  ID_GROUPS_DELETE_ALL, ID_GROUPS_EMPTY,
                                  ID_GROUPS_ADD,     ID_GROUPS_SUBTRACT,   ID_GROUPS_SET_MEMBERS,
                                  ID_GROUPS_ISOLATE, ID_SELECT_PREV_GROUP, ID_SELECT_NEXT_GROUP};
    for (int mode : {EDIT_MODE_OBJECT, EDIT_MODE_SKELETON, EDIT_MODE_CAMERA}) {
        SetMode(mode);
        for (CommandId command : commands) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " command " + std::to_string(command));
            m_prompter = CScriptedPrompter();
            // An index and a text are queued although neither should be used. A command that went
            // past the mode check would find answers to its questions and could edit the model,
            // which the question count and the mesh dump below would reveal.
            m_prompter.QueueIndex(0);
            m_prompter.QueueText("x");
            ASSERT_TRUE(frame.m_commands.Run(command));
            ASSERT_EQ(m_prompter.Questions().size(), 1u);
            EXPECT_EQ(m_prompter.Questions()[0].kind, "Information");
            EXPECT_EQ(m_prompter.Questions()[0].caption, MODE_MESSAGE);
        }
    }
    // The dump is compared once after all 36 runs, so a difference does not tell which command
    // made it; the traces inside the loop belong to the question checks only.
    EXPECT_EQ(DumpMesh(frame.m_model), before);
    EXPECT_FALSE(frame.IsModified());
    EXPECT_FALSE(frame.m_undoAvailable);
    EXPECT_EQ(frame.m_curVertexGroup, MESH_NONE);
    EXPECT_EQ(frame.m_curFaceGroup, MESH_NONE);
}

TEST_F(GroupCommandsTest, PropertiesIsEnabledInTheFacesModeOnly) {
    CMainFrame& frame = Frame();
    for (int mode : {EDIT_MODE_OBJECT, EDIT_MODE_SKELETON, EDIT_MODE_VERTICES, EDIT_MODE_FACES,
                     EDIT_MODE_CAMERA}) {
        SetMode(mode);
        EXPECT_EQ(frame.m_commands.IsEnabled(ID_GROUPS_PROPERTIES), mode == EDIT_MODE_FACES)
            << "mode " << mode;
    }
    SetMode(EDIT_MODE_VERTICES);
    // Running a disabled command returns false and asks nothing. That differs from an enabled
    // command whose question is cancelled, which returns true in the tests below.
    EXPECT_FALSE(frame.m_commands.Run(ID_GROUPS_PROPERTIES));
    EXPECT_TRUE(m_prompter.Questions().empty());
}

TEST_F(GroupCommandsTest, VertecesAndFacesSwitchTheModeAndKeepTheSelection) {
    CMainFrame& frame = Frame();
    SelectVertices({1, 2});
    SelectTriangles({3});
    // The count is read back and not written as 2, because a vertex on the edge between two quads
    // can be shown more than once.
    const int vertices = frame.m_selectedVertices.CountSet();
    struct Case {
        CommandId command;
        int mode;
    };
    // The third case goes back to the Vertices mode, so that each mark is seen both coming on and
    // going off, and the selection has to survive the round trip as well as one switch.
    for (const Case& c :
         {Case{ID_MODE_VERTICES, EDIT_MODE_VERTICES}, Case{ID_MODE_FACES, EDIT_MODE_FACES},
          Case{ID_MODE_VERTICES, EDIT_MODE_VERTICES}}) {
        ASSERT_TRUE(frame.m_commands.Run(c.command));
        EXPECT_EQ(frame.m_editMode, c.mode);
        EXPECT_EQ(frame.m_commands.IsChecked(ID_MODE_VERTICES), c.mode == EDIT_MODE_VERTICES);
        EXPECT_EQ(frame.m_commands.IsChecked(ID_MODE_FACES), c.mode == EDIT_MODE_FACES);
        EXPECT_EQ(frame.m_selectedVertices.CountSet(), vertices);
        EXPECT_EQ(frame.m_selectedFaces.CountSet(), 1);
    }
}

TEST_F(GroupCommandsTest, TheModesMarkTheSelectedElementsOfTheSelectedModel) {
    CMainFrame& frame = Frame();
    SelectVertices({0, 5, 6});
    ASSERT_TRUE(frame.m_commands.Run(ID_MODE_VERTICES));
    ASSERT_NE(frame.m_pSelectionMarkers, nullptr);
    // The markers hang below the model's shape, which ties them to the model that is selected.
    EXPECT_TRUE(frame.m_pSelectionMarkers->IsInside(frame.m_pModelShape));
    // No triangle is selected, so the Faces mode marks nothing.
    ASSERT_TRUE(frame.m_commands.Run(ID_MODE_FACES));
    EXPECT_EQ(frame.m_pSelectionMarkers, nullptr);
    // Setting the bits alone builds no markers. They appear because the mode command is run again,
    // and it has to rebuild them even though the Faces mode is already on.
    SelectTriangles({1});
    ASSERT_TRUE(frame.m_commands.Run(ID_MODE_FACES));
    EXPECT_NE(frame.m_pSelectionMarkers, nullptr);
}

struct CreateCase {
    const char* label;
    int mode;
    std::string typed;
    std::string expected; // the new group's name; empty: no group made
};

TEST_F(GroupCommandsTest, CreateAsksTheNameAndMakesItUniqueWithinItsKind) {
    // Forty characters are more than a group name keeps: the last case expects the first 31 of
    // them.
    const std::string longName(40, 'n');
    const CreateCase cases[] = {
        {"new vertex group", EDIT_MODE_VERTICES, "arm", "arm"},
        {"new triangle group", EDIT_MODE_FACES, "arm", "arm"},
        {"a triangle group's name is free for a vertex group", EDIT_MODE_VERTICES, "quad0",
         "quad0"},
        {"long name cut", EDIT_MODE_FACES, longName, std::string(31, 'n')},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh strip for each case keeps "arm" free and the earlier groups at three; otherwise
        // names from one case could clash with those of the next.
        SetUp();
        CMainFrame& frame = Frame();
        SetMode(c.mode);
        const bool vertices = c.mode == EDIT_MODE_VERTICES;
        // The count is taken for the kind the mode works on, since vertex groups and triangle
        // groups are two separate tables with separate names.
        const int before =
            vertices ? frame.m_model.VertexGroupCount() : frame.m_model.TriGroupCount();
        m_prompter.QueueText(c.typed);
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_CREATE));
        ASSERT_EQ(m_prompter.Questions().size(), 1u);
        EXPECT_EQ(m_prompter.Questions()[0].kind, "AskName");
        EXPECT_EQ(m_prompter.Questions()[0].caption, vertices
                                                         ? "Enter name for new vertex group:"
                                                         : "Enter name for new triangle group:");
        std::vector<std::string> names =
            vertices ? VertexGroupNames(frame.m_model) : TriGroupNames(frame.m_model);
        ASSERT_EQ(static_cast<int>(names.size()), before + 1);
        // A new group goes to the end of its table, so the groups made before it keep their
        // indexes.
        EXPECT_EQ(names.back(), c.expected);
        // The shown copy has the new group at once, so the next pick offers it.
        EXPECT_EQ(vertices ? VertexGroupNames(Shown()) : TriGroupNames(Shown()), names);
        EXPECT_TRUE(frame.IsModified());
        // The rebuilt model shape stays the one worked on.
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
    }
}

// The name given in place of a taken one is left open. What is fixed is that it differs from the
// typed one, fits in 31 characters and occurs once in its table, so the way the name is varied may
// change without breaking this.
TEST_F(GroupCommandsTest, CreateWithATakenNameGivesAnotherShortName) {
    CMainFrame& frame = Frame();
    for (int mode : {EDIT_MODE_VERTICES, EDIT_MODE_FACES}) {
        SetMode(mode);
        const std::string taken = mode == EDIT_MODE_VERTICES ? "a" : "quad1";
        m_prompter.QueueText(taken);
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_CREATE));
        std::vector<std::string> names = mode == EDIT_MODE_VERTICES
                                             ? VertexGroupNames(frame.m_model)
                                             : TriGroupNames(frame.m_model);
        const std::string made = names.back();
        EXPECT_NE(made, taken);
        EXPECT_LE(made.size(), 31u);
        EXPECT_EQ(std::count(names.begin(), names.end(), made), 1);
    }
}

TEST_F(GroupCommandsTest, CreateCancelledOrWithAFullTableAddsNothing) {
    CMainFrame& frame = Frame();
    for (int mode : {EDIT_MODE_VERTICES, EDIT_MODE_FACES}) {
        SetMode(mode);
        m_prompter = CScriptedPrompter();
        m_prompter.QueueCancel();
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_CREATE));
        EXPECT_EQ(frame.m_model.VertexGroupCount(), 3);
        EXPECT_EQ(frame.m_model.TriGroupCount(), 3);
    }
    // Has to stand before the tables are filled below, as it speaks for the two cancelled commands
    // alone.
    EXPECT_FALSE(frame.IsModified());

    struct Case {
        int mode;
        const char* message;
    };
    for (const Case& c : {Case{EDIT_MODE_VERTICES, "Too many vertex groups!"},
                          Case{EDIT_MODE_FACES, "Too many triangle groups!"}}) {
        SetMode(c.mode);
        CMesh& model = frame.m_model;
        // Fills the table through the model, without the menu. The loop ends because each call
        // adds a group even though the name "g" repeats; if a repeated name were refused, the
        // count would stop growing and the loop would not finish.
        while ((c.mode == EDIT_MODE_VERTICES ? model.VertexGroupCount() : model.TriGroupCount()) <
               MESH_MAX_GROUPS) {
            c.mode == EDIT_MODE_VERTICES ? model.CreateVertexGroup("g") : model.CreateTriGroup("g");
        }
        m_prompter = CScriptedPrompter();
        m_prompter.QueueText("one more");
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_CREATE));
        // One question in total means that the full table is reported in place of asking for a
        // name, so the user types nothing in vain and the queued text stays unused.
        ASSERT_EQ(m_prompter.Questions().size(), 1u);
        EXPECT_EQ(m_prompter.Questions()[0].kind, "MessageOk");
        EXPECT_EQ(m_prompter.Questions()[0].caption, c.message);
        EXPECT_EQ(c.mode == EDIT_MODE_VERTICES ? model.VertexGroupCount() : model.TriGroupCount(),
                  MESH_MAX_GROUPS);
    }
}

TEST_F(GroupCommandsTest, SelectMakesTheChosenGroupCurrentAndSelectsItsMembers) {
    CMainFrame& frame = Frame();
    struct Case {
        int mode;
        int pick;
        const char* caption;
        std::vector<std::string> listed;
    };
    for (const Case& c :
         {Case{EDIT_MODE_VERTICES, 2, "Select a vertex group:", {"a", "b", "c"}},
          Case{EDIT_MODE_FACES, 1, "Select a triangle group:", {"quad0", "quad1", "quad2"}}}) {
        SetMode(c.mode);
        const bool vertices = c.mode == EDIT_MODE_VERTICES;
        m_prompter = CScriptedPrompter();
        m_prompter.QueueIndex(c.pick);
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_SELECT));
        ASSERT_EQ(m_prompter.Questions().size(), 1u);
        EXPECT_EQ(m_prompter.Questions()[0].caption, c.caption);
        EXPECT_EQ(m_prompter.Questions()[0].list, c.listed);
        EXPECT_EQ(vertices ? frame.m_curVertexGroup : frame.m_curFaceGroup, c.pick);
        if (vertices) {
            // The selection lives in the shown copy and the membership in the model, so the two
            // are compared as positions. For group "c" that is the four places of vertices 2-5,
            // however many shown vertices stand there.
            EXPECT_EQ(SelectedVertexKeys(), ModelVertexGroupKeys(c.pick));
        } else {
            EXPECT_EQ(SelectedTriangleKeys(), ModelTriGroupKeys(c.pick));
        }
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
        EXPECT_NE(frame.m_pSelectionMarkers, nullptr);

        // A cancelled pick keeps the current group and the selection.
        const int selected = frame.m_selectedVertices.CountSet() + frame.m_selectedFaces.CountSet();
        m_prompter.QueueCancel();
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_SELECT));
        EXPECT_EQ(vertices ? frame.m_curVertexGroup : frame.m_curFaceGroup, c.pick);
        EXPECT_EQ(frame.m_selectedVertices.CountSet() + frame.m_selectedFaces.CountSet(), selected);
    }
    // Choosing a group changes the current group and the selection but not the model, so the
    // document must not ask to be saved because of it.
    EXPECT_FALSE(frame.IsModified());
}

TEST_F(GroupCommandsTest, SelectWithoutAShownModelAsksNothing) {
    CMainFrame& frame = Frame();
    // Without the shape there is nothing on screen to select in. The queued index would be taken
    // if the command asked, and group 0 would then become current, so the two checks at the end
    // catch either step.
    frame.RemoveModelShape();
    SetMode(EDIT_MODE_VERTICES);
    m_prompter.QueueIndex(0);
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_SELECT));
    EXPECT_TRUE(m_prompter.Questions().empty());
    EXPECT_EQ(frame.m_curVertexGroup, MESH_NONE);
}

TEST_F(GroupCommandsTest, RenamePicksTheGroupAndAsksItsNewNameThenShowsIt) {
    CMainFrame& frame = Frame();
    struct Case {
        int mode;
        const char* pickCaption;
        const char* nameCaption;
        const char* oldName;
    };
    for (const Case& c : {Case{EDIT_MODE_VERTICES,
                               "Select a vertex group to rename:", "Enter new name for 'b':", "b"},
                          Case{EDIT_MODE_FACES, "Select a triangle group to rename:",
                               "Enter new name for 'quad1':", "quad1"}}) {
        SetMode(c.mode);
        const bool vertices = c.mode == EDIT_MODE_VERTICES;
        m_prompter = CScriptedPrompter();
        // Entry 1 is "b" among the vertex groups and "quad1" among the triangle groups, the names
        // the second caption has to quote. Both kinds may be renamed to "torso", as names only
        // compete within their own kind.
        m_prompter.QueueIndex(1);
        m_prompter.QueueText("torso");
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_RENAME));
        ASSERT_EQ(m_prompter.Questions().size(), 2u);
        EXPECT_EQ(m_prompter.Questions()[0].caption, c.pickCaption);
        EXPECT_EQ(m_prompter.Questions()[1].caption, c.nameCaption);
        EXPECT_EQ(m_prompter.Questions()[1].extra, c.oldName);
        EXPECT_EQ(vertices ? frame.m_model.VertexGroupName(1) : frame.m_model.TriGroupName(1),
                  "torso");
        EXPECT_EQ(vertices ? Shown().VertexGroupName(1) : Shown().TriGroupName(1), "torso");

        // Cancel at the name keeps the name.
        m_prompter.QueueIndex(1);
        // The pick succeeds and only the name is cancelled, so this covers leaving the command
        // halfway. The prompter is not reset here, so its record still starts with the questions
        // of the first rename.
        m_prompter.QueueCancel();
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_RENAME));
        EXPECT_EQ(vertices ? frame.m_model.VertexGroupName(1) : frame.m_model.TriGroupName(1),
                  "torso");
    }
}

TEST_F(GroupCommandsTest, DeleteVertexGroupRenumbersTheOthersAndReportsIt) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_VERTICES);
    // The current group is set to "c", which is not the one deleted. It is reset all the same: "c"
    // moves from index 2 to 1, so a kept 2 would point past the two groups that are left.
    frame.m_curVertexGroup = 2;
    m_prompter.QueueIndex(0); // "a"
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_DELETE));
    ASSERT_EQ(m_prompter.Questions().size(), 2u);
    EXPECT_EQ(m_prompter.Questions()[0].caption, "Select a vertex group:");
    EXPECT_EQ(m_prompter.Questions()[1].kind, "Information");
    EXPECT_EQ(m_prompter.Questions()[1].caption, "Deleted 1 vertex group.");
    EXPECT_EQ(m_status.m_text, "Deleted 1 vertex group.");
    EXPECT_EQ(frame.m_curVertexGroup, MESH_NONE);
    EXPECT_EQ(VertexGroupNames(frame.m_model), (std::vector<std::string>{"b", "c"}));
    // "b" (1) and "c" (2) become 0 and 1; a vertex that was only in "a" has no group left, and
    // one that also had "c" keeps it in its first slot with weight 0.
    const std::vector<Slots> expected = {{MESH_NONE, MESH_NONE, 0},
                                         {MESH_NONE, MESH_NONE, 0},
                                         {1, MESH_NONE, 0},
                                         {1, MESH_NONE, 0},
                                         {0, 1, 128},
                                         {0, 1, 128},
                                         {0, MESH_NONE, 0},
                                         {0, MESH_NONE, 0}};
    EXPECT_EQ(VertexSlots(frame.m_model), expected);

    // The shown copy follows, so the next pick lists the groups that are left and deletes the
    // one the user sees.
    EXPECT_EQ(VertexGroupNames(Shown()), (std::vector<std::string>{"b", "c"}));
    m_prompter = CScriptedPrompter();
    // With the list b, c, entry 1 is "c". A shown copy that still listed a, b, c would offer "b"
    // at that place, so this second deletion proves that the pick and the model agree on the
    // numbering.
    m_prompter.QueueIndex(1); // "c"
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_DELETE));
    EXPECT_EQ(m_prompter.Questions()[0].list, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(VertexGroupNames(frame.m_model), (std::vector<std::string>{"b"}));
    EXPECT_EQ(VertexGroupNames(Shown()), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(frame.IsModified());
}

// Two answers are involved, and cancelling them has different effects. Cancelling the group pick
// stops the command, as the next test shows; cancelling the name of the default group still
// deletes the group and merely leaves its triangles without one.
TEST_F(GroupCommandsTest, DeleteTriangleGroupAsksForADefaultGroupForItsTriangles) {
    struct Case {
        const char* label;
        bool nameGiven;
        std::vector<std::string> groups;
        std::vector<int> triangleGroups;
    };
    // Without "quad1", "quad2" moves from index 2 to 1, so triangles 4 and 5 read 1 afterwards.
    // When a name is given, the new group is appended at index 2 and takes triangles 2 and 3;
    // otherwise these two get MESH_NONE.
    const Case cases[] = {
        {"named", true, {"quad0", "quad2", "spare"}, {0, 0, 2, 2, 1, 1}},
        {"cancelled: left without a group",
         false,
         {"quad0", "quad2"},
         {0, 0, MESH_NONE, MESH_NONE, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        CMainFrame& frame = Frame();
        SetMode(EDIT_MODE_FACES);
        frame.m_curFaceGroup = 1;
        m_prompter.QueueIndex(1); // "quad1"
        if (c.nameGiven) {
            m_prompter.QueueText("spare");
        } else {
            m_prompter.QueueCancel();
        }
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_DELETE));
        const std::vector<std::string> expectedQuestions = {
            "Select a triangle group:", "Enter new default triangle group name:",
            "Deleted 1 triangle group."};
        EXPECT_EQ(m_prompter.Captions(), expectedQuestions);
        EXPECT_EQ(m_prompter.Questions()[1].extra, "default");
        EXPECT_EQ(m_status.m_text, "Deleted 1 triangle group.");
        EXPECT_EQ(TriGroupNames(frame.m_model), c.groups);
        EXPECT_EQ(TriangleGroups(frame.m_model), c.triangleGroups);
        EXPECT_EQ(TriGroupNames(Shown()), c.groups);
        EXPECT_EQ(frame.m_curFaceGroup, MESH_NONE);
    }
}

TEST_F(GroupCommandsTest, DeleteWithACancelledPickChangesNothing) {
    CMainFrame& frame = Frame();
    const std::string before = DumpMesh(frame.m_model);
    for (int mode : {EDIT_MODE_VERTICES, EDIT_MODE_FACES}) {
        SetMode(mode);
        // Both current groups start at 1, not at none, so that a reset done before the pick was
        // confirmed would show. This is done in both modes, because a command must not touch the
        // current group of the other kind either.
        frame.m_curVertexGroup = 1;
        frame.m_curFaceGroup = 1;
        m_prompter.QueueCancel();
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_DELETE));
        EXPECT_EQ(frame.m_curVertexGroup, 1);
        EXPECT_EQ(frame.m_curFaceGroup, 1);
    }
    EXPECT_EQ(DumpMesh(frame.m_model), before);
    EXPECT_FALSE(frame.IsModified());
}

TEST_F(GroupCommandsTest, DeleteAllVertexGroupsLeavesEveryVertexWithout) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_VERTICES);
    frame.m_curVertexGroup = 0;
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_DELETE_ALL));
    // The only question recorded is the closing report, so the command asks for no confirmation.
    // Vertices can be left without a group, hence no name for a default group is asked as it is
    // for triangles.
    EXPECT_EQ(m_prompter.Captions(), (std::vector<std::string>{"Deleted 3 vertex groups."}));
    EXPECT_EQ(m_status.m_text, "Deleted 3 vertex groups.");
    EXPECT_EQ(frame.m_model.VertexGroupCount(), 0);
    EXPECT_EQ(Shown().VertexGroupCount(), 0);
    EXPECT_EQ(VertexSlots(frame.m_model), std::vector<Slots>(8, Slots{MESH_NONE, MESH_NONE, 0}));
    EXPECT_EQ(frame.m_curVertexGroup, MESH_NONE);
    // The triangle groups are another kind and stay.
    EXPECT_EQ(frame.m_model.TriGroupCount(), 3);
}

TEST_F(GroupCommandsTest, DeleteAllTriangleGroupsPutsEveryTriangleIntoOneNamedGroup) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_FACES);
    m_prompter.QueueText("body");
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_DELETE_ALL));
    EXPECT_EQ(m_prompter.Captions(),
              (std::vector<std::string>{"Enter new default triangle group name:",
                                        "Deleted 3 triangle groups and created 1."}));
    EXPECT_EQ(m_prompter.Questions()[0].extra, "default");
    EXPECT_EQ(m_status.m_text, "Deleted 3 triangle groups and created 1.");
    EXPECT_EQ(TriGroupNames(frame.m_model), (std::vector<std::string>{"body"}));
    EXPECT_EQ(TriangleGroups(frame.m_model), std::vector<int>(6, 0));
    // The groups that went away carried materials, and the new one takes over none of them, since
    // it gathers triangles that had three different ones.
    EXPECT_EQ(frame.m_model.TriGroupMaterial(0), MESH_NONE);
    EXPECT_EQ(TriGroupNames(Shown()), (std::vector<std::string>{"body"}));
    EXPECT_EQ(Shown().TriangleCount(), 6);
    EXPECT_EQ(frame.m_curFaceGroup, MESH_NONE);
}

TEST_F(GroupCommandsTest, DeleteAllTriangleGroupsCancelledKeepsThem) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_FACES);
    const std::string before = DumpMesh(frame.m_model);
    // Here cancelling the name stops the whole command, unlike the deletion of a single triangle
    // group, where the group goes anyway. The unchanged dump and the single question, with no
    // report after it, show that nothing was deleted first.
    m_prompter.QueueCancel();
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_DELETE_ALL));
    EXPECT_EQ(m_prompter.Questions().size(), 1u);
    EXPECT_EQ(DumpMesh(frame.m_model), before);
    EXPECT_FALSE(frame.IsModified());
}

// One run of a membership command. The changed map is laid over the slots read before the command,
// so each vertex missing from it is checked to have kept its groups and weight. The captions are
// compared as a whole list, so an unexpected extra question fails the case.
struct VertexMemberCase {
    const char* label;
    CommandId command;
    int current;
    std::vector<int> selected; // model vertices selected on screen
    std::vector<int> picks;    // answers to the pickers in order, -1 cancels
    std::vector<std::string> questions;
    std::map<int, Slots> changed; // vertices whose slots differ from the start afterwards
    int group;                    // the group worked on; MESH_NONE when nothing changed
};

TEST_F(GroupCommandsTest, VertexGroupMembershipCommands) {
    const char* const replace =
        "This is the only group assignment for some selected verteces. Please select a new "
        "group for them:";
    const int N = MESH_NONE;
    // Slots read {first, second, weight}. An added group goes into the free second slot with
    // weight 0. Taking the first group away moves the second up: vertex 2 goes from {0, 2, 128} to
    // {2, none, 0}. When "b" is emptied with a replacement, vertices 4 and 5 still have "c" and
    // move to it, while 6 and 7 had only "b" and take the picked group 0. Setting a group to its
    // own members keeps the groups, but vertex 4 goes from {1, 2, 128} to {1, 2, 0}.
    const VertexMemberCase cases[] = {
        {"add picks the group and it becomes current",
         ID_GROUPS_ADD,
         N,
         {0, 1},
         {2},
         {"Please select a vertex group to add to:"},
         {{0, {0, 2, 0}}, {1, {0, 2, 0}}},
         2},
        {"add to the current group asks nothing",
         ID_GROUPS_ADD,
         2,
         {7},
         {},
         {},
         {{7, {1, 2, 0}}},
         2},
        {"add to a vertex with both slots taken changes nothing",
         ID_GROUPS_ADD,
         1,
         {2, 3},
         {},
         {},
         {},
         1},
        {"subtract the only group",
         ID_GROUPS_SUBTRACT,
         N,
         {0, 1},
         {0},
         {"Please select a vertex group to suntract from:"},
         {{0, {N, N, 0}}, {1, {N, N, 0}}},
         0},
        {"subtract the first of two groups moves the second up",
         ID_GROUPS_SUBTRACT,
         0,
         {2},
         {},
         {},
         {{2, {2, N, 0}}},
         0},
        {"empty with exactly the members selected leaves them without",
         ID_GROUPS_EMPTY,
         N,
         {4, 5, 6, 7},
         {1},
         {"Please select a vertex group to set:"},
         {{4, {2, N, 0}}, {5, {2, N, 0}}, {6, {N, N, 0}}, {7, {N, N, 0}}},
         1},
        {"empty with another selection asks for a replacement",
         ID_GROUPS_EMPTY,
         1,
         {4},
         {0},
         {replace},
         {{4, {2, N, 0}}, {5, {2, N, 0}}, {6, {0, N, 0}}, {7, {0, N, 0}}},
         1},
        {"empty with the replacement cancelled", ID_GROUPS_EMPTY, 1, {4}, {-1}, {replace}, {}, N},
        {"set members replaces the members",
         ID_GROUPS_SET_MEMBERS,
         N,
         {0},
         {1, 0},
         {"Please select a vertex group to set:", replace},
         {{0, {0, 1, 0}}, {4, {2, N, 0}}, {5, {2, N, 0}}, {6, {0, N, 0}}, {7, {0, N, 0}}},
         1},
        {"set members with the group's own members keeps them",
         ID_GROUPS_SET_MEMBERS,
         2,
         {2, 3, 4, 5},
         {},
         {},
         {{2, {0, 2, 0}}, {3, {0, 2, 0}}, {4, {1, 2, 0}}, {5, {1, 2, 0}}},
         2},
        {"a cancelled group pick",
         ID_GROUPS_ADD,
         N,
         {0},
         {-1},
         {"Please select a vertex group to add to:"},
         {},
         N},
    };
    for (const VertexMemberCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        CMainFrame& frame = Frame();
        SetMode(EDIT_MODE_VERTICES);
        frame.m_curVertexGroup = c.current;
        const std::vector<Slots> before = VertexSlots(frame.m_model);
        SelectVertices(c.selected);
        // Kept for the cancelled cases, in which the selection the user made has to be there
        // afterwards; a successful command replaces it with the members of the group.
        const std::set<std::string> selectedBefore = SelectedVertexKeys();
        QueuePicks(m_prompter, c.picks);
        ASSERT_TRUE(frame.m_commands.Run(c.command));
        EXPECT_EQ(m_prompter.Captions(), c.questions);
        std::vector<Slots> expected = before;
        for (const auto& [vertex, slots] : c.changed) {
            expected[static_cast<std::size_t>(vertex)] = slots;
        }
        EXPECT_EQ(VertexSlots(frame.m_model), expected);
        // The group decides how the case is judged, not whether the changed map is empty. Adding
        // to vertices with both slots taken changes no slot, yet it ran to the end, so it is still
        // expected to mark the document, make the group current and select its members.
        if (c.group == N) {
            EXPECT_FALSE(frame.IsModified());
            EXPECT_EQ(SelectedVertexKeys(), selectedBefore);
            continue;
        }
        EXPECT_TRUE(frame.IsModified());
        EXPECT_EQ(frame.m_curVertexGroup, c.group);
        // The selection shows the group as it is now.
        EXPECT_EQ(SelectedVertexKeys(), ModelVertexGroupKeys(c.group));
        ExpectShownVertexGroupsFollowTheModel();
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
        // Markers exist exactly when the group has members left. After the emptying cases "b" is
        // current but has none, so there must be no marker shape.
        EXPECT_EQ(frame.m_pSelectionMarkers != nullptr, !ModelVertexGroupKeys(c.group).empty());
    }
}

// A triangle has one group only, so the outcome is written as the full list of six and there is no
// map of changes. A group of MESH_NONE means, as for vertices, that the command was cancelled and
// nothing may differ.
struct TriangleMemberCase {
    const char* label;
    CommandId command;
    int current;
    std::vector<int> selected; // model triangles selected on screen
    std::vector<int> picks;
    std::vector<std::string> questions;
    std::vector<int> groups; // the group of every triangle afterwards
    int group;
};

TEST_F(GroupCommandsTest, TriangleGroupMembershipCommands) {
    const int N = MESH_NONE;
    // All cases start from {0, 0, 1, 1, 2, 2}. Adding moves a triangle, as it cannot be in two
    // groups: triangle 4 leaves group 2 for 0. Setting the members of group 0 to triangles 4 and 5
    // first asks for the group, then for a place for its old members; with picks 0 and 1,
    // triangles 0 and 1 go to group 1 and the result is {1, 1, 1, 1, 0, 0}.
    const TriangleMemberCase cases[] = {
        {"add picks the group",
         ID_GROUPS_ADD,
         N,
         {4},
         {0},
         {"Please select a triangle group to add to:"},
         {0, 0, 1, 1, 0, 2},
         0},
        {"add to the current group", ID_GROUPS_ADD, 2, {0, 1}, {}, {}, {2, 2, 1, 1, 2, 2}, 2},
        {"subtract takes the triangles out of whatever group they were in",
         ID_GROUPS_SUBTRACT,
         N,
         {2, 5},
         {0},
         {"Please select a triangle group to subtract from:"},
         {0, 0, N, 1, 2, N},
         0},
        {"empty with exactly the members selected leaves them without",
         ID_GROUPS_EMPTY,
         N,
         {2, 3},
         {1},
         {"Please select a triangle group to set:"},
         {0, 0, N, N, 2, 2},
         1},
        {"empty with another selection moves the members to a picked group",
         ID_GROUPS_EMPTY,
         1,
         {0},
         {2},
         {"Select new group for these faces:"},
         {0, 0, 2, 2, 2, 2},
         1},
        {"set members",
         ID_GROUPS_SET_MEMBERS,
         N,
         {4, 5},
         {0, 1},
         {"Please select a triangle group to set:", "Select new group for these faces:"},
         {1, 1, 1, 1, 0, 0},
         0},
        {"set members with the move cancelled",
         ID_GROUPS_SET_MEMBERS,
         0,
         {4},
         {-1},
         {"Select new group for these faces:"},
         {0, 0, 1, 1, 2, 2},
         N},
    };
    for (const TriangleMemberCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        CMainFrame& frame = Frame();
        SetMode(EDIT_MODE_FACES);
        frame.m_curFaceGroup = c.current;
        SelectTriangles(c.selected);
        const std::set<std::string> selectedBefore = SelectedTriangleKeys();
        QueuePicks(m_prompter, c.picks);
        ASSERT_TRUE(frame.m_commands.Run(c.command));
        EXPECT_EQ(m_prompter.Captions(), c.questions);
        EXPECT_EQ(TriangleGroups(frame.m_model), c.groups);
        if (c.group == N) {
            EXPECT_FALSE(frame.IsModified());
            EXPECT_EQ(SelectedTriangleKeys(), selectedBefore);
            continue;
        }
        // The group worked on becomes current even when it ends up empty, as in the two emptying
        // cases; the selection is then expected to be empty too.
        EXPECT_EQ(frame.m_curFaceGroup, c.group);
        EXPECT_EQ(SelectedTriangleKeys(), ModelTriGroupKeys(c.group));
        ExpectShownTriangleGroupsFollowTheModel();
    }
}

TEST_F(GroupCommandsTest, AVertexShownInTwoSectionsIsEditedThroughEitherCopy) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_VERTICES);
    // Model vertex 3 is a corner of quads 0 and 1, so it is shown twice; here it is only in "a".
    frame.m_model.SetVertexGroups(3, 0, MESH_NONE, 0);
    // The slots were changed directly in the model, and the copies compared below carry their own
    // slots, so the shown mesh has to be rebuilt first. Vertex 3 had "c" in its second slot, which
    // had to be freed for the group added here.
    frame.RefreshModelDisplay(false);
    std::vector<int> copies;
    for (int s = 0; s < Shown().VertexCount(); ++s) {
        if (VertexKey(Shown(), s) == VertexKey(frame.m_model, 3)) {
            copies.push_back(s);
        }
    }
    ASSERT_EQ(copies.size(), 2u);
    frame.m_selectedVertices.Clear();
    // Just one of the two copies is selected, and the second one at that, so the command has to
    // find the model vertex behind a copy and cannot depend on the first.
    frame.m_selectedVertices.SetBits(copies[1], 1);
    frame.m_curVertexGroup = 1;
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_ADD));
    EXPECT_EQ(frame.m_model.VertexGroup1(3), 0);
    EXPECT_EQ(frame.m_model.VertexGroup2(3), 1);
    // Both copies show the vertex as a member now.
    for (int copy : copies) {
        EXPECT_TRUE(frame.m_selectedVertices.IsSet(copy)) << copy;
        EXPECT_EQ(Shown().VertexGroup2(copy), 1);
    }
}

TEST_F(GroupCommandsTest, SelectionBitsBeyondTheShownMeshAreIgnored) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_FACES);
    frame.m_curFaceGroup = 0;
    frame.m_selectedFaces.Clear();
    // Sets 100 bits from the first index after the six shown triangles, so no real triangle is
    // selected. Adding them to group 0 must move nothing and must not look up triangles that do
    // not exist.
    frame.m_selectedFaces.SetBits(Shown().TriangleCount(), 100);
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_ADD));
    EXPECT_EQ(TriangleGroups(frame.m_model), (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

struct IsolateCase {
    const char* label;
    int mode;
    int pick;
    const char* caption;
    int triangles; // left in the model
    int vertices;
};

TEST_F(GroupCommandsTest, IsolateKeepsOneGroupAndUndoBringsTheModelBack) {
    // Each case leaves one quad, so 2 triangles on 4 vertices. Group "b" holds vertices 4-7, which
    // are all corners of quad 2; quad 1 also touches 4 and 5, but its corners 2 and 3 are outside,
    // so it goes. Group "c" holds 2-5 and in the same way keeps quad 1 alone.
    const IsolateCase cases[] = {
        {"vertex group b: the triangles with every corner in it", EDIT_MODE_VERTICES, 1,
         "Select a vertex group:", 2, 4},
        {"vertex group c", EDIT_MODE_VERTICES, 2, "Select a vertex group:", 2, 4},
        {"triangle group quad1", EDIT_MODE_FACES, 1, "Select a triangle group:", 2, 4},
    };
    for (const IsolateCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        CMainFrame& frame = Frame();
        SetMode(c.mode);
        const bool vertices = c.mode == EDIT_MODE_VERTICES;
        const std::string before = DumpMesh(frame.m_model);
        // Taken before the command, so that the later comparison shows the same triangles at the
        // same places and not merely whatever the group holds afterwards. In the vertex cases the
        // members are read after the command instead.
        std::set<std::string> kept = vertices ? std::set<std::string>{} : ModelTriGroupKeys(c.pick);
        // Vertices 0 and 1 belong to quad 0, which none of the cases keeps. Their bits must not be
        // carried over to the smaller mesh, where the same indexes would name other vertices.
        SelectVertices({0, 1});
        m_prompter.QueueIndex(c.pick);
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_ISOLATE));
        EXPECT_EQ(m_prompter.Captions(), std::vector<std::string>{c.caption});
        EXPECT_EQ(frame.m_model.TriangleCount(), c.triangles);
        EXPECT_EQ(frame.m_model.VertexCount(), c.vertices);
        EXPECT_EQ(Shown().TriangleCount(), c.triangles);
        EXPECT_EQ(m_status.m_text, "strip (LOD = " + std::to_string(c.triangles) + " triangles)");
        // The picked index is still right after isolating, so the groups keep their numbering
        // although the elements of the others are gone.
        EXPECT_EQ(vertices ? frame.m_curVertexGroup : frame.m_curFaceGroup, c.pick);
        EXPECT_TRUE(frame.m_undoAvailable);
        // The selection is what was isolated, as elements of the new shown mesh.
        if (vertices) {
            EXPECT_EQ(SelectedVertexKeys(), ModelVertexGroupKeys(c.pick));
            // In the Vertices mode the triangles left over are selected as well, all of them,
            // while isolating a triangle group leaves no vertex selected.
            EXPECT_EQ(frame.m_selectedFaces.CountSet(), c.triangles);
        } else {
            EXPECT_EQ(SelectedTriangleKeys(), kept);
            EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
        }

        // Undo restores the model as a whole, which the dump compares, and rebuilds the shown
        // copy. It can be used once: the flag drops afterwards.
        ASSERT_TRUE(frame.m_commands.Run(ID_EDIT_UNDO));
        EXPECT_EQ(DumpMesh(frame.m_model), before);
        EXPECT_EQ(Shown().TriangleCount(), 6);
        EXPECT_FALSE(frame.m_undoAvailable);
        // The isolated selection named elements of a mesh that is gone.
        EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
        EXPECT_EQ(frame.m_selectedFaces.CountSet(), 0);
    }
}

TEST_F(GroupCommandsTest, IsolateWithACancelledPickChangesNothing) {
    CMainFrame& frame = Frame();
    const std::string before = DumpMesh(frame.m_model);
    for (int mode : {EDIT_MODE_VERTICES, EDIT_MODE_FACES}) {
        SetMode(mode);
        // Both kinds are selected in both modes, so a cancelled pick is seen to keep the set the
        // mode works on and also the other one.
        SelectVertices({3});
        SelectTriangles({1});
        m_prompter.QueueCancel();
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_ISOLATE));
        EXPECT_EQ(DumpMesh(frame.m_model), before);
        EXPECT_EQ(SelectedVertexKeys(), (std::set<std::string>{VertexKey(frame.m_model, 3)}));
        EXPECT_EQ(SelectedTriangleKeys(), (std::set<std::string>{TriangleKey(frame.m_model, 1)}));
    }
    EXPECT_FALSE(frame.m_undoAvailable);
    EXPECT_FALSE(frame.IsModified());
    // The menu entry follows the flag: no model was put aside for a command that was cancelled, so
    // there is nothing to go back to.
    EXPECT_FALSE(frame.m_commands.IsEnabled(ID_EDIT_UNDO));
}

struct StepCase {
    int mode;
    CommandId command;
    int from;
    int to;
};

TEST_F(GroupCommandsTest, PrevAndNextGroupWalkTheGroupsOfTheSelectedModel) {
    const int N = MESH_NONE;
    // The walk goes round the three groups: next after 2 is 0 and previous before 0 is 2. With no
    // current group, next starts at the first and previous at the last, so both directions reach a
    // group from the state a new model is in.
    const StepCase cases[] = {
        {EDIT_MODE_VERTICES, ID_SELECT_NEXT_GROUP, N, 0},
        {EDIT_MODE_VERTICES, ID_SELECT_PREV_GROUP, N, 2},
        {EDIT_MODE_VERTICES, ID_SELECT_NEXT_GROUP, 1, 2},
        {EDIT_MODE_VERTICES, ID_SELECT_NEXT_GROUP, 2, 0},
        {EDIT_MODE_VERTICES, ID_SELECT_PREV_GROUP, 0, 2},
        {EDIT_MODE_VERTICES, ID_SELECT_PREV_GROUP, 2, 1},
        {EDIT_MODE_FACES, ID_SELECT_NEXT_GROUP, N, 0},
        {EDIT_MODE_FACES, ID_SELECT_PREV_GROUP, N, 2},
        {EDIT_MODE_FACES, ID_SELECT_NEXT_GROUP, 2, 0},
        {EDIT_MODE_FACES, ID_SELECT_PREV_GROUP, 0, 2},
    };
    CMainFrame& frame = Frame();
    for (const StepCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " from " + std::to_string(c.from));
        SetMode(c.mode);
        // Both branches of the conditional below are members of the same type, so it names the
        // member itself and can be assigned to; the case's starting group is stored straight in
        // the frame.
        const bool vertices = c.mode == EDIT_MODE_VERTICES;
        (vertices ? frame.m_curVertexGroup : frame.m_curFaceGroup) = c.from;
        ASSERT_TRUE(frame.m_commands.Run(c.command));
        EXPECT_EQ(vertices ? frame.m_curVertexGroup : frame.m_curFaceGroup, c.to);
        const std::string name =
            vertices ? frame.m_model.VertexGroupName(c.to) : frame.m_model.TriGroupName(c.to);
        // The text gives the index and the name, for example "Selected vertex group 2 ('c').",
        // with the index counted from 0 as in the model.
        EXPECT_EQ(m_status.m_text, std::string("Selected ") + (vertices ? "vertex" : "triangle") +
                                       " group " + std::to_string(c.to) + " ('" + name + "').");
        if (vertices) {
            EXPECT_EQ(SelectedVertexKeys(), ModelVertexGroupKeys(c.to));
        } else {
            EXPECT_EQ(SelectedTriangleKeys(), ModelTriGroupKeys(c.to));
        }
        EXPECT_NE(frame.m_pSelectionMarkers, nullptr);
    }
    EXPECT_TRUE(m_prompter.Questions().empty());
    EXPECT_FALSE(frame.IsModified());
}

TEST_F(GroupCommandsTest, PrevAndNextGroupNeedTheModelSelectedAndGroupsOfTheKind) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_VERTICES);
    frame.SetSelection(nullptr);
    // Changing the selection can write to the status line itself, so the history is emptied after
    // it and before the command; an empty history then speaks for the command alone.
    m_status.m_history.clear();
    ASSERT_TRUE(frame.m_commands.Run(ID_SELECT_NEXT_GROUP));
    EXPECT_EQ(frame.m_curVertexGroup, MESH_NONE);
    EXPECT_TRUE(m_status.m_history.empty());

    frame.SetSelection(frame.m_pModelShape);
    // Now the model is selected but has no vertex group, so there is no index to step to. The
    // current group has to stay at none and no status line may appear.
    frame.m_model.DeleteAllVertexGroups();
    frame.RefreshModelDisplay(false);
    m_status.m_history.clear();
    ASSERT_TRUE(frame.m_commands.Run(ID_SELECT_PREV_GROUP));
    EXPECT_EQ(frame.m_curVertexGroup, MESH_NONE);
    EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
    EXPECT_TRUE(m_status.m_history.empty());

    // Shift+Tab and Tab reach them from the keyboard.
    EXPECT_EQ(frame.m_commands.Find(ID_SELECT_PREV_GROUP)->accelerators,
              std::vector<std::string>{"Shift+Tab"});
    EXPECT_EQ(frame.m_commands.Find(ID_SELECT_NEXT_GROUP)->accelerators,
              std::vector<std::string>{"Tab"});
}

struct PropertiesCase {
    const char* label;
    int current;
    int damageTyped;
    std::uint32_t attributesTyped;
    int damageStored;
};

TEST_F(GroupCommandsTest, PropertiesStoreTheAttributesAndTheDamageJointsLowByte) {
    // Only the low byte of the joint is stored: 300 - 256 = 44. A typed -1 reads back as
    // MESH_NONE. The case without a current group picks entry 1, so every case ends up at group 1
    // and can share the checks below.
    const PropertiesCase cases[] = {
        {"picked group, joint 5", MESH_NONE, 5, 0xDEADBEEF, 5},
        {"current group, joint 300 keeps its low byte", 1, 300, 0x00000010, 44},
        {"joint -1 is none", 1, -1, 0xFFFFFFFF, MESH_NONE},
    };
    for (const PropertiesCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        CMainFrame& frame = Frame();
        SetMode(EDIT_MODE_FACES);
        frame.m_curFaceGroup = c.current;
        if (c.current == MESH_NONE) {
            m_prompter.QueueIndex(1);
        }
        ScriptedAnswer answer;
        // The first number answers the damage joint and the attributes travel in a field of their
        // own; both belong to one answer, because the dialog is a single question.
        answer.numbers = {c.damageTyped};
        answer.attributes = c.attributesTyped;
        m_prompter.Queue(answer);
        ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_PROPERTIES));
        std::vector<std::string> questions;
        if (c.current == MESH_NONE) {
            questions.push_back("Please select a face group:");
        }
        questions.push_back("EditGroupProperties");
        EXPECT_EQ(m_prompter.Captions(), questions);
        // The dialog opens with the group's damage joint: none yet.
        EXPECT_EQ(m_prompter.Questions().back().extra, "255");
        EXPECT_EQ(frame.m_curFaceGroup, 1);
        // Compared as unsigned 32-bit values, since 0xDEADBEEF and 0xFFFFFFFF have the top bit set
        // and would not equal a negative signed value in a plain reading; the cast keeps the bits.
        EXPECT_EQ(static_cast<std::uint32_t>(frame.m_model.TriGroupAttributes(1)),
                  c.attributesTyped);
        EXPECT_EQ(frame.m_model.TriGroupDamageJoint(1), c.damageStored);
        // A neighbouring group is looked at as well, to see that the attributes went to the chosen
        // group alone.
        EXPECT_EQ(frame.m_model.TriGroupAttributes(0), 0);
        EXPECT_TRUE(frame.IsModified());
    }
}

TEST_F(GroupCommandsTest, PropertiesCancelledKeepTheValues) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_FACES);
    // Values are set through the model, which does not mark the document as changed, so the check
    // on IsModified below still tells whether the cancelled dialog stored anything.
    frame.m_model.SetTriGroupAttributes(2, 0x1234);
    frame.m_model.SetTriGroupDamageJoint(2, 7);
    frame.m_curFaceGroup = 2;
    m_prompter.QueueCancel();
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_PROPERTIES));
    EXPECT_EQ(m_prompter.Questions().at(0).extra, "7");
    EXPECT_EQ(frame.m_model.TriGroupAttributes(2), 0x1234);
    EXPECT_EQ(frame.m_model.TriGroupDamageJoint(2), 7);
    EXPECT_FALSE(frame.IsModified());

    // A cancelled group pick opens no dialog.
    frame.m_curFaceGroup = MESH_NONE;
    m_prompter = CScriptedPrompter();
    m_prompter.QueueCancel();
    ASSERT_TRUE(frame.m_commands.Run(ID_GROUPS_PROPERTIES));
    EXPECT_EQ(m_prompter.Captions(), std::vector<std::string>{"Please select a face group:"});
    EXPECT_EQ(frame.m_curFaceGroup, MESH_NONE);
}

TEST_F(GroupCommandsTest, SelectAllAddsEveryElementOfTheShownMeshInTheEditMode) {
    for (int mode : {EDIT_MODE_VERTICES, EDIT_MODE_FACES, EDIT_MODE_OBJECT}) {
        SCOPED_TRACE(mode);
        SetUp();
        CMainFrame& frame = Frame();
        SetMode(mode);
        // With nothing selected beforehand, the command itself has to make the model shape the
        // selected one, in the Object mode too.
        frame.SetSelection(nullptr);
        SelectVertices({3});
        SelectTriangles({2});
        // Only the set that belongs to the mode grows; the other keeps what was selected. Vertex 3
        // may be shown more than once, so its count is read here, while triangle 2 is shown once
        // and is written as 1 below.
        const int vertices = frame.m_selectedVertices.CountSet();
        ASSERT_TRUE(frame.m_commands.Run(ID_SELECT_ALL));
        EXPECT_EQ(frame.m_pSelected, frame.m_pModelShape);
        // Exactly the shown elements: no bit past the shown mesh.
        EXPECT_EQ(frame.m_selectedVertices.CountSet(),
                  mode == EDIT_MODE_VERTICES ? Shown().VertexCount() : vertices);
        EXPECT_EQ(frame.m_selectedFaces.CountSet(),
                  mode == EDIT_MODE_FACES ? Shown().TriangleCount() : 1);
    }
}

TEST_F(GroupCommandsTest, SelectNoneEmptiesBothSetsInEveryMode) {
    CMainFrame& frame = Frame();
    for (int mode : {EDIT_MODE_OBJECT, EDIT_MODE_VERTICES, EDIT_MODE_FACES}) {
        SetMode(mode);
        // The selection and both sets are filled again in every round, as the previous round has
        // just emptied them; otherwise the later modes would pass without testing anything.
        frame.SetSelection(frame.m_pModelShape);
        SelectVertices({1, 2});
        SelectTriangles({0});
        ASSERT_TRUE(frame.m_commands.Run(ID_SELECT_NONE));
        EXPECT_EQ(frame.m_pSelected, nullptr);
        EXPECT_EQ(m_status.m_text, "No selection");
        EXPECT_EQ(frame.m_selectedVertices.CountSet(), 0);
        EXPECT_EQ(frame.m_selectedFaces.CountSet(), 0);
    }
}

TEST_F(GroupCommandsTest, FloodAndAdjacentAreOfferedAndChangeNothing) {
    CMainFrame& frame = Frame();
    SetMode(EDIT_MODE_VERTICES);
    SelectVertices({2});
    for (CommandId command : {ID_SELECT_FLOOD, ID_SELECT_ADJACENT}) {
        EXPECT_TRUE(frame.m_commands.IsEnabled(command));
        ASSERT_TRUE(frame.m_commands.Run(command));
        // Compared as positions, so the vertex counts as one entry however many shown copies of it
        // are selected.
        EXPECT_EQ(SelectedVertexKeys(), (std::set<std::string>{VertexKey(frame.m_model, 2)}));
    }
}

} // namespace
