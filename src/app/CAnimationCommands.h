#pragma once
// The import commands of animations and skeletons (File > Import > "&Animation..." and
// "&Skeleton...") and "Make Vertex &Groups" of the Model menu.
//
// An import that is cancelled changes nothing and says nothing. One that fails leaves the
// current animation or the working skeleton as it was and says why on the status line:
// "Could not read '<file name>': <reason>" for an animation,
// "Could not import a skeleton from '<file name>': <reason>" for a skeleton. Success shows
// "Opened animation: <path>" or "Imported skeleton: <path>".
//
// "Make Vertex &Groups" (enabled while the working skeleton has a root) replaces the model's
// vertex groups, after the OK/Cancel box "All existing vertex groups will be deleted." when it
// has any, by one empty group per joint slot up to the highest used joint: group k is named
// after joint k, which posing binds it to, and slots that deleted joints left free get unique
// placeholder names. "Created %d empty vertex groups." goes to the status line and an
// information box.

class CMainFrame;

// Binds the three commands into the frame's command table.
void BindAnimationCommands(CMainFrame& frame);
