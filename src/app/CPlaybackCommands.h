#pragma once
// The Animation menu's playback commands on the current animation (m_animation): "&Loop", the
// Play submenu ("Rewind", "&Reverse", "&Back", "&Stop", "&Next", "&Forward", "Fast Fwd"; "Re&cord"
// stays unbound and so disabled) and "&QuickPick...".
//
// Every one is enabled only while the animation has frames, "&Stop" only while it plays.
// Checks: "&Loop" while looping; "&Forward" / "&Reverse" while playing (not single-stepping) at
// speed +1 / -1; "&Next" / "&Back" while single-stepping at speed +1 / -1.
//
// "&QuickPick..." reads the current animation's file again (asking which sequence to load) from
// its first frame; a refused or cancelled read keeps the animation that was current.

class CMainFrame;

void BindPlaybackCommands(CMainFrame& frame);
