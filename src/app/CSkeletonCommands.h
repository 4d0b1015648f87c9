#pragma once
// The Skeleton menu on the working skeleton (the skeleton inside m_skeletonAnim), and the marker
// helpers that every command editing that skeleton runs around its edit.
//
// Refusals show the message box "Operation failed!" and the status "Failed!"; a typed name that
// another joint bears shows "Joint '%s' already defined!". Apart from "New" and "&Create...",
// each command does nothing while the skeleton is empty.

#include <string>

class CMainFrame;

// Drops the selection when it is one of the markers or their root, then deletes the markers.
void HideSkeletonMarkers(CMainFrame& frame);
// When the skeleton is shown and has a root: builds its markers in the scene and asks for a
// redraw.
void ShowSkeletonMarkers(CMainFrame& frame);
// The joint whose marker is selected; otherwise the joint chosen from the used joints' names
// (ascending index order) in the joint chooser with prompt as its caption (empty: the chooser's
// own). -1 when cancelled or when no listed joint was chosen.
int PickJoint(CMainFrame& frame, const std::string& prompt);

// Binds "&Visible", "New", the Joints commands ("&Create...", "&Select...", "Set &Parent...",
// "&Rename", "Re&order...", "&Delete...", "Pr&operties...") and Bones "&Rigid..." into the
// frame's command table.
void BindSkeletonCommands(CMainFrame& frame);
