#pragma once
// The Edit > Mode commands: "&Object", "&Skeleton", "&Verteces", "&Faces" and "&Camera", each
// checked while its mode is the current one.
//
// What a click selects follows the mode (CPicking::ResolvePick); a change of mode leaves both
// selection sets as they are and shows the current selection the way the new mode shows it (the
// box in the Object and Skeleton modes, the green cubes in the Vertices and Faces modes, nothing
// in the Camera mode). The Camera mode is set and checked, but moving the camera with it does
// not exist: the command then shows "Sorry, this feature hasn't been implemented yet!" and the
// status "Not implemented yet!".

class CMainFrame;

// Makes mode (EditMode) the current edit mode and rebuilds the selection overlays for it; the
// Vertices and Faces modes say "Updating selection..." while they mark a selected shape.
void SetEditMode(CMainFrame& frame, int mode);

// Binds the five mode commands into the frame's command table.
void BindEditModeCommands(CMainFrame& frame);
