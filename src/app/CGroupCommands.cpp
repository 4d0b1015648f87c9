#include "app/CGroupCommands.h"

#include "app/CMainFrame.h"
#include "app/CMaterialCommands.h"
#include "app/CPicking.h"
#include "mesh/CSectionedMesh.h"
#include "mesh/CTriangleSet.h"
#include "mesh/CVertexSet.h"
#include "platform/CPrompter.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace {

// The texts of the commands that differ only in the kind of group they act on.
struct GroupKind {
    bool vertices;
    const char* createCaption;
    const char* tooMany;
    const char* choosePrompt;
    const char* selectedFormat;
    const char* deletedOne;
    const char* deletedAllFormat;
};

const GroupKind VERTEX_GROUPS{true,
                              "Enter name for new vertex group:",
                              "Too many vertex groups!",
                              "Select a vertex group:",
                              "Selected vertex group %d ('%s').",
                              "Deleted 1 vertex group.",
                              "Deleted %d vertex groups."};

const GroupKind TRIANGLE_GROUPS{false,
                                "Enter name for new triangle group:",
                                "Too many triangle groups!",
                                "Select a triangle group:",
                                "Selected triangle group %d ('%s').",
                                "Deleted 1 triangle group.",
                                "Deleted %d triangle groups and created 1."};

constexpr const char* NEW_GROUP_NAME = "group";

// Empty, Add, Subtract and Set Members: the edit and the prompts of the group pick.
enum class MemberEdit { Empty, Add, Subtract, Set };

struct MemberCommand {
    MemberEdit edit;
    const char* vertexPrompt;
    const char* trianglePrompt;
};

const MemberCommand EMPTY_COMMAND{MemberEdit::Empty, "Please select a vertex group to set:",
                                  "Please select a triangle group to set:"};
const MemberCommand ADD_COMMAND{MemberEdit::Add, "Please select a vertex group to add to:",
                                "Please select a triangle group to add to:"};
const MemberCommand SUBTRACT_COMMAND{MemberEdit::Subtract,
                                     "Please select a vertex group to suntract from:",
                                     "Please select a triangle group to subtract from:"};
const MemberCommand SET_COMMAND{MemberEdit::Set, "Please select a vertex group to set:",
                                "Please select a triangle group to set:"};

C3dShape* ShownShape(const CMainFrame& frame) {
    return CPicking::ShownShape(frame.PickingScene());
}

// The shown mesh is one of the frame's two sectioned copies.
const CSectionedMesh* ShownMesh(const CMainFrame& frame) {
    return static_cast<const CSectionedMesh*>(CPicking::ShownMesh(frame.PickingScene()));
}

const CMesh* MeshOfSelected(const CMainFrame& frame) {
    return CPicking::MeshOfShape(frame.PickingScene(), frame.m_pSelected);
}

// The selection as elements of m_model (empty while no model is shown).
void SelectionToModel(const CMainFrame& frame, CVertexSet& vertices, CTriangleSet& triangles) {
    vertices.Clear();
    triangles.Clear();
    if (const CSectionedMesh* shown = ShownMesh(frame)) {
        shown->MapVertexSelection(frame.m_selectedVertices, vertices);
        shown->MapTriangleSelection(frame.m_selectedFaces, triangles, frame.m_model);
    }
}

// The kind of group the edit mode works on; none (after the information box) in the other
// modes.
const GroupKind* RequireGroupMode(CMainFrame& frame) {
    if (frame.m_editMode == EDIT_MODE_VERTICES) {
        return &VERTEX_GROUPS;
    }
    if (frame.m_editMode == EDIT_MODE_FACES) {
        return &TRIANGLE_GROUPS;
    }
    frame.m_prompter.Information(
        "You must select either vertex editing or triangle editing first.");
    return nullptr;
}

int GroupCount(const CMesh& mesh, const GroupKind& kind) {
    return kind.vertices ? mesh.VertexGroupCount() : mesh.TriGroupCount();
}

const std::string& GroupName(const CMesh& mesh, const GroupKind& kind, int group) {
    return kind.vertices ? mesh.VertexGroupName(group) : mesh.TriGroupName(group);
}

int& CurrentGroup(CMainFrame& frame, const GroupKind& kind) {
    return kind.vertices ? frame.m_curVertexGroup : frame.m_curFaceGroup;
}

int ChooseGroup(CMainFrame& frame, const CMesh& mesh, const GroupKind& kind,
                const std::string& prompt) {
    const int current = CurrentGroup(frame, kind);
    return kind.vertices ? mesh.ChooseVertexGroup(frame.m_prompter, prompt, current)
                         : mesh.ChooseTriGroup(frame.m_prompter, prompt, current);
}

// The current group of the kind when it is one of m_model's, else the one the user picks, which
// becomes current; MESH_NONE when cancelled.
int CurrentOrPickedGroup(CMainFrame& frame, const GroupKind& kind, const std::string& prompt) {
    int& current = CurrentGroup(frame, kind);
    if (current >= 0 && current < GroupCount(frame.m_model, kind)) {
        return current;
    }
    const int picked = ChooseGroup(frame, frame.m_model, kind, prompt);
    if (picked != MESH_NONE) {
        current = picked;
    }
    return picked;
}

// The selection of the kind becomes the group's members in the mesh (the shown one).
void SelectMembers(CMainFrame& frame, const CMesh& mesh, const GroupKind& kind, int group) {
    if (kind.vertices) {
        mesh.SelectVertexGroupMembers(group, frame.m_selectedVertices);
    } else {
        mesh.SelectTriGroupMembers(group, frame.m_selectedFaces);
    }
}

// The same text on the status line and in an information box.
void Report(CMainFrame& frame, const std::string& text) {
    frame.ShowStatus("%s", text.c_str());
    frame.m_prompter.Information(text);
}

void OnCreate(CMainFrame& frame) {
    const GroupKind* kind = RequireGroupMode(frame);
    if (kind == nullptr) {
        return;
    }
    CMesh& model = frame.m_model;
    // A full table is said before the user types a name that could not be used.
    if (GroupCount(model, *kind) >= MESH_MAX_GROUPS) {
        frame.m_prompter.MessageOk(kind->tooMany);
        return;
    }
    std::optional<std::string> name = frame.m_prompter.AskName(kind->createCaption, NEW_GROUP_NAME);
    if (!name) {
        return;
    }
    const int group = kind->vertices ? model.CreateVertexGroup(*name) : model.CreateTriGroup(*name);
    if (group == MESH_NONE) {
        frame.m_prompter.MessageOk(kind->tooMany);
        return;
    }
    FinishModelEdit(frame, false);
}

void OnSelect(CMainFrame& frame) {
    const GroupKind* kind = RequireGroupMode(frame);
    const CMesh* shown = kind != nullptr ? ShownMesh(frame) : nullptr;
    if (shown == nullptr) {
        return;
    }
    const int group = ChooseGroup(frame, *shown, *kind, kind->choosePrompt);
    if (group == MESH_NONE) {
        return;
    }
    CurrentGroup(frame, *kind) = group;
    SelectMembers(frame, *shown, *kind, group);
    frame.SetSelection(ShownShape(frame));
}

void OnRename(CMainFrame& frame) {
    const GroupKind* kind = RequireGroupMode(frame);
    if (kind == nullptr) {
        return;
    }
    CMesh& model = frame.m_model;
    const bool renamed = kind->vertices
                             ? model.RenameVertexGroup(frame.m_prompter, MESH_NONE, nullptr)
                             : model.RenameTriGroup(frame.m_prompter, MESH_NONE, nullptr);
    if (renamed) {
        FinishModelEdit(frame, true);
    }
}

void OnDelete(CMainFrame& frame) {
    const GroupKind* kind = RequireGroupMode(frame);
    if (kind == nullptr) {
        return;
    }
    CMesh& model = frame.m_model;
    // Picked from m_model itself, so the index handed to the deletion is always one of its
    // groups.
    const int group = ChooseGroup(frame, model, *kind, kind->choosePrompt);
    if (group == MESH_NONE) {
        return;
    }
    if (kind->vertices) {
        model.DeleteVertexGroup(group);
    } else {
        // The group goes even when the user cancels naming a default group for its triangles;
        // they are then left without a group.
        model.DeleteTriGroup(frame.m_prompter, group, nullptr);
    }
    CurrentGroup(frame, *kind) = MESH_NONE;
    FinishModelEdit(frame, false);
    Report(frame, kind->deletedOne);
}

// Every triangle group goes and one group, under the name the user gives, takes every triangle.
// The name is asked before anything is deleted, so Cancel leaves the groups as they were.
bool ReplaceTriangleGroups(CMainFrame& frame) {
    std::optional<std::string> name =
        frame.m_prompter.AskName("Enter new default triangle group name:", "default");
    if (!name) {
        return false;
    }
    CMesh& model = frame.m_model;
    model.DeleteAllTriGroups();
    // Created first, so that a model without triangles ends with the group too.
    const int group = model.CreateTriGroup(*name);
    return model.AssignDefaultTriGroup(frame.m_prompter, model.TriGroupName(group).c_str());
}

void OnDeleteAll(CMainFrame& frame) {
    const GroupKind* kind = RequireGroupMode(frame);
    if (kind == nullptr) {
        return;
    }
    CMesh& model = frame.m_model;
    const int former = GroupCount(model, *kind);
    if (kind->vertices) {
        model.DeleteAllVertexGroups();
    } else if (!ReplaceTriangleGroups(frame)) {
        return;
    }
    CurrentGroup(frame, *kind) = MESH_NONE;
    FinishModelEdit(frame, false);
    char text[128];
    std::snprintf(text, sizeof text, kind->deletedAllFormat, former);
    Report(frame, text);
}

bool EditVertexMembers(CMainFrame& frame, MemberEdit edit, int group, const CVertexSet& vertices) {
    CMesh& model = frame.m_model;
    switch (edit) {
    case MemberEdit::Empty:
        return model.EmptyVertexGroup(frame.m_prompter, group,
                                      model.SelectionIsVertexGroup(group, vertices));
    case MemberEdit::Add:
        model.AddToVertexGroup(group, vertices);
        return true;
    case MemberEdit::Subtract:
        model.SubtractFromVertexGroup(group, vertices);
        return true;
    case MemberEdit::Set:
        return model.SetVertexGroupMembers(frame.m_prompter, group, vertices);
    }
    return false;
}

bool EditTriangleMembers(CMainFrame& frame, MemberEdit edit, int group,
                         const CTriangleSet& triangles) {
    CMesh& model = frame.m_model;
    switch (edit) {
    case MemberEdit::Empty:
        return model.EmptyTriGroup(frame.m_prompter, group,
                                   model.SelectionIsTriGroup(group, triangles));
    case MemberEdit::Add:
        model.AddToTriGroup(group, triangles);
        return true;
    case MemberEdit::Subtract:
        model.SubtractFromTriGroup(group, triangles);
        return true;
    case MemberEdit::Set:
        return model.SetTriGroupMembers(frame.m_prompter, group, triangles);
    }
    return false;
}

void OnMemberEdit(CMainFrame& frame, const MemberCommand& command) {
    const GroupKind* kind = RequireGroupMode(frame);
    if (kind == nullptr || ShownMesh(frame) == nullptr) {
        return;
    }
    const int group = CurrentOrPickedGroup(
        frame, *kind, kind->vertices ? command.vertexPrompt : command.trianglePrompt);
    if (group == MESH_NONE) {
        return;
    }
    CVertexSet vertices;
    CTriangleSet triangles;
    SelectionToModel(frame, vertices, triangles);
    const bool edited = kind->vertices ? EditVertexMembers(frame, command.edit, group, vertices)
                                       : EditTriangleMembers(frame, command.edit, group, triangles);
    if (!edited) {
        return;
    }
    FinishModelEdit(frame, false);
    if (const CMesh* shown = ShownMesh(frame)) {
        SelectMembers(frame, *shown, *kind, group);
    }
    frame.UpdateSelectionDisplay();
}

// After "Is&olate..." the shown mesh is the group alone: the selection is refilled from it as
// the command chose it (for a vertex group, its members and the triangles inside them).
void SelectIsolated(CMainFrame& frame, const GroupKind& kind, int group) {
    const CMesh* shown = ShownMesh(frame);
    if (shown == nullptr) {
        return;
    }
    SelectMembers(frame, *shown, kind, group);
    if (kind.vertices) {
        shown->TrianglesInsideVertexSet(frame.m_selectedVertices, frame.m_selectedFaces);
    }
}

void OnIsolate(CMainFrame& frame) {
    const GroupKind* kind = RequireGroupMode(frame);
    if (kind == nullptr) {
        return;
    }
    CMesh& model = frame.m_model;
    const int group = ChooseGroup(frame, model, *kind, kind->choosePrompt);
    if (group == MESH_NONE) {
        return;
    }
    // Isolating throws most of the model away; it is not done when it could not be undone.
    if (!frame.SnapshotForUndo()) {
        frame.ReportFailure();
        return;
    }
    CurrentGroup(frame, *kind) = group;
    if (kind->vertices) {
        model.IsolateVertexGroup(group);
    } else {
        model.IsolateTriGroup(group);
    }
    FinishModelEdit(frame, false);
    SelectIsolated(frame, *kind, group);
    frame.ShowModelStatus();
    frame.UpdateSelectionDisplay();
}

// Prev. Group (step -1) and Next Group (+1) through the groups of the selected shape's mesh,
// wrapping at both ends; from no current group Next goes to the first and Prev to the last.
void OnStepGroup(CMainFrame& frame, int step) {
    const GroupKind* kind = RequireGroupMode(frame);
    const CMesh* mesh = kind != nullptr ? MeshOfSelected(frame) : nullptr;
    if (mesh == nullptr) {
        return;
    }
    const int count = GroupCount(*mesh, *kind);
    if (count == 0) {
        return;
    }
    int& current = CurrentGroup(frame, *kind);
    if (current < 0 || current >= count) {
        current = step > 0 ? 0 : count - 1;
    } else {
        current = (current + step + count) % count;
    }
    SelectMembers(frame, *mesh, *kind, current);
    frame.UpdateSelectionDisplay();
    frame.ShowStatus(kind->selectedFormat, current,
                     GroupName(frame.m_model, *kind, current).c_str());
}

void OnProperties(CMainFrame& frame) {
    CMesh& model = frame.m_model;
    const int group = CurrentOrPickedGroup(frame, TRIANGLE_GROUPS, "Please select a face group:");
    if (group == MESH_NONE) {
        return;
    }
    int damageJoint = model.TriGroupDamageJoint(group);
    auto attributes = static_cast<std::uint32_t>(model.TriGroupAttributes(group));
    if (!frame.m_prompter.EditGroupProperties(damageJoint, attributes)) {
        return;
    }
    model.SetTriGroupAttributes(group, static_cast<std::int32_t>(attributes));
    // A joint index is one byte; the dialog lets any integer through.
    model.SetTriGroupDamageJoint(group, damageJoint & 0xFF);
    FinishModelEdit(frame, true);
}

void BindGroupSteps(CMainFrame& frame) {
    CCommandTable& commands = frame.m_commands;
    commands.Bind(ID_SELECT_PREV_GROUP, [&frame] { OnStepGroup(frame, -1); });
    commands.Bind(ID_SELECT_NEXT_GROUP, [&frame] { OnStepGroup(frame, +1); });
}

void BindGroupsMenu(CMainFrame& frame) {
    CCommandTable& commands = frame.m_commands;
    commands.Bind(ID_GROUPS_SELECT, [&frame] { OnSelect(frame); });
    commands.Bind(ID_GROUPS_CREATE, [&frame] { OnCreate(frame); });
    commands.Bind(ID_GROUPS_RENAME, [&frame] { OnRename(frame); });
    commands.Bind(ID_GROUPS_DELETE, [&frame] { OnDelete(frame); });
    commands.Bind(ID_GROUPS_DELETE_ALL, [&frame] { OnDeleteAll(frame); });
    for (auto [number, command] :
         {std::pair{ID_GROUPS_EMPTY, &EMPTY_COMMAND}, std::pair{ID_GROUPS_ADD, &ADD_COMMAND},
          std::pair{ID_GROUPS_SUBTRACT, &SUBTRACT_COMMAND},
          std::pair{ID_GROUPS_SET_MEMBERS, &SET_COMMAND}}) {
        commands.Bind(number, [&frame, command] { OnMemberEdit(frame, *command); });
    }
    commands.Bind(ID_GROUPS_ISOLATE, [&frame] { OnIsolate(frame); });
    commands.Bind(
        ID_GROUPS_PROPERTIES, [&frame] { OnProperties(frame); }, {},
        [&frame] { return frame.m_editMode == EDIT_MODE_FACES; });
}

} // namespace

void FinishModelEdit(CMainFrame& frame, bool keepSelection) {
    const bool shownSelected =
        frame.m_pSelected != nullptr && frame.m_pSelected == ShownShape(frame);
    frame.MarkModified();
    frame.RefreshModelDisplay(keepSelection);
    // The rebuilt shape takes the place of the one the user was working on.
    if (shownSelected && frame.m_pSelected == nullptr) {
        frame.SetSelection(ShownShape(frame));
    } else {
        frame.UpdateSelectionDisplay();
    }
}

void BindGroupCommands(CMainFrame& frame) {
    BindGroupSteps(frame);
    BindGroupsMenu(frame);
    BindMaterialCommands(frame);
}
