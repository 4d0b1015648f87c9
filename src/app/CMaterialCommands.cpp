/*
 * Binds three menu command ids to handlers that edit the frame's working mesh through prompts.
 * Each handler lets the mesh make the change and calls FinishModelEdit only after the mesh reports
 * success, so a cancelled or refused command ends before that call.
 */
#include "app/CMaterialCommands.h"

#include "app/CGroupCommands.h"
#include "app/CMainFrame.h"
#include "platform/CPrompter.h"

#include <optional>
#include <string>

namespace {

void OnAddMaterial(CMainFrame& frame) {
    std::optional<std::string> name =
        frame.m_prompter.AskName("Enter name for new material:", "material");
    if (!name) {
        return;
    }
    CMesh& model = frame.m_model;
    // Only a negative result of FindOrAddMaterial counts as failure below, so a name in use must
    // be caught here; index 0 is a match too.
    if (model.FindMaterial(*name) >= 0) {
        frame.m_prompter.MessageOk("Material '" + *name + "' already defined!");
        return;
    }
    if (model.FindOrAddMaterial(*name) < 0) {
        frame.m_prompter.MessageOk("Too many materials!");
        return;
    }
    FinishModelEdit(frame, true);
}

void OnRenameMaterial(CMainFrame& frame) {
    if (frame.m_model.RenameMaterial(frame.m_prompter, nullptr, nullptr)) {
        FinishModelEdit(frame, true);
    }
}

void OnAssignMaterial(CMainFrame& frame) {
    CMesh& model = frame.m_model;
    if (model.TriGroupCount() == 0) {
        return;
    }
    const int group = model.ChooseTriGroup(
        frame.m_prompter, "Select triangle group for material assignment:", frame.m_curFaceGroup);
    if (group == MESH_NONE) {
        return;
    }
    const int material = model.ChooseMaterial(
        frame.m_prompter, "Select material for group '" + model.TriGroupName(group) + "':",
        model.TriGroupMaterial(group));
    // The shown copy is refreshed too: its materials are what the textures and the traced maps
    // are taken from, so a stale copy would show and trace the old assignment.
    if (material != MESH_NONE && model.SetTriGroupMaterial(group, material)) {
        // The && keeps MESH_NONE from reaching SetTriGroupMaterial when the material choice is
        // cancelled.
        FinishModelEdit(frame, true);
    }
}

} // namespace

// The handlers capture frame by reference, so it must outlive every call made through these
// bindings.
void BindMaterialCommands(CMainFrame& frame) {
    frame.m_commands.Bind(ID_MATERIALS_ADD, [&frame] { OnAddMaterial(frame); });
    frame.m_commands.Bind(ID_MATERIALS_RENAME, [&frame] { OnRenameMaterial(frame); });
    frame.m_commands.Bind(ID_MATERIALS_ASSIGN, [&frame] { OnAssignMaterial(frame); });
}
