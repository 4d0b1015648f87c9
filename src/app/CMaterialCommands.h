#pragma once
// The Materials menu of the Model menu, acting on the working model m_model:
// - "&Add..." asks for a name ("Enter name for new material:", offering "material") and adds a
//   material of that name with no texture size; a name already in use shows "Material '<name>'
//   already defined!" and a full table "Too many materials!", both adding nothing;
// - "&Rename..." lets the user pick a material and type its new name;
// - "&Assign..." lets the user pick a triangle group, then the material it uses, offering the
//   group's current one; it does nothing while the model has no triangle groups.
// Cancel at any question ends the command with nothing changed. Every change marks the work
// modified and refreshes the shown model, keeping the selection (no element is renumbered).

class CMainFrame;

void BindMaterialCommands(CMainFrame& frame);
