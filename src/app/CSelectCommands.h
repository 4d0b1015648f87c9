#pragma once
// The Select menu's commands on the whole selection: "&All", "&None", "&Flood" and "Ad&jacent"
// (Prev. Group and Next Group belong to the group commands).
//
// "&All" selects the shown shape (the posed shape while it exists, else the model shape) and,
// in the Vertices (Faces) mode, adds every vertex (triangle) of the shown mesh to what was
// selected before; in the other modes the sets stay as they are. "&None" selects nothing and
// empties both sets whatever the mode. "&Flood" and "Ad&jacent" are enabled and leave the
// selection as it is. None of them is ever disabled or checked.

class CMainFrame;

void BindSelectCommands(CMainFrame& frame);
