#pragma once
// The group commands of the main window: the Groups menu of the Model menu and the Select menu's
// "Prev. Group" and "Next Group" (the rest of the Select menu is CSelectCommands).
//
// The Vertices edit mode works on vertex groups, the Faces mode on triangle groups; a Groups
// command or Prev/Next Group in any other mode shows the information box "You must select either
// vertex editing or triangle editing first." and does nothing else ("&Properties..." is enabled
// in the Faces mode only). The selection sets hold indices of the shown mesh; the commands edit
// m_model through a copy of the selection mapped to it, and every edit of m_model marks the work
// modified and ends with the refresh of the shown model, so that no pick or selection ever refers
// to a stale copy. A cancelled question ends a command with nothing changed.
//
// "Is&olate..." keeps only the chosen group's triangles (for a vertex group, those with every
// corner in it), selects what is left and can be undone with "&Undo"; the status line then gives
// the model's triangle count, "<object> (LOD = <n> triangles)". Delete and Delete All report
// on the status line and in an information box. Prev/Next Group walk the groups of the selected
// model shape's mesh and say "Selected vertex group <i> ('<name>')." (or triangle group).

class CMainFrame;

// Binds every command above, and the Materials menu (BindMaterialCommands).
void BindGroupCommands(CMainFrame& frame);

// The end of every command that changed m_model: the work is marked modified, the shown model
// rebuilt with the selection kept (carried over through the model's elements) or cleared, the
// rebuilt shape selected when the one it replaces was, and the selection overlays rebuilt.
void FinishModelEdit(CMainFrame& frame, bool keepSelection);
