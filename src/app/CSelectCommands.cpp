/*
 * Binds the Select menu to handlers that set the frame's selected shape first and then edit its
 * vertex and face sets. The sets are reached through a CElementSelection made on the spot for one
 * call.
 */
#include "app/CSelectCommands.h"

#include "app/CMainFrame.h"
#include "app/CPicking.h"
#include "mesh/CElementSelection.h"

namespace {

CElementSelection Selection(CMainFrame& frame) {
    return CElementSelection(frame.m_selectedVertices, frame.m_selectedFaces);
}

void OnSelectAll(CMainFrame& frame) {
    const SelectionScene scene = frame.PickingScene();
    frame.SetSelection(CPicking::ShownShape(scene));
    const CMesh* shown = CPicking::ShownMesh(scene);
    const SelectionElement element = CPicking::ElementOfMode(frame.m_editMode);
    // With no mesh shown, or in a mode that picks no elements, the shape stays selected and the
    // sets are left alone.
    if (shown == nullptr || element == SelectionElement::None) {
        return;
    }
    // The markers are made again for the grown set.
    frame.RemoveSelectionOverlays();
    Selection(frame).AddAll(*shown, element);
    frame.UpdateSelectionDisplay();
}

void OnSelectNone(CMainFrame& frame) {
    frame.SetSelection(nullptr);
    Selection(frame).Clear();
}

} // namespace

void BindSelectCommands(CMainFrame& frame) {
    CCommandTable& commands = frame.m_commands;
    commands.Bind(ID_SELECT_ALL, [&frame] { OnSelectAll(frame); });
    commands.Bind(ID_SELECT_NONE, [&frame] { OnSelectNone(frame); });
    // Flood and Adjacent are offered and enabled but select nothing more.
    commands.Bind(ID_SELECT_FLOOD, [] {});
    commands.Bind(ID_SELECT_ADJACENT, [] {});
}
