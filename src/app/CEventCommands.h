#pragma once
// The commands of the event library: File > Import > "&Events..." and the Animation menu's
// Events submenu, whose "&Load All..." does the same, "&Add...", "&Delete..." and "&Rename...".
// "&Set...", "&Clear..." and Animation > "Set &Library..." have no behaviour yet and say so.
//
// A load says on the status line which file it opened, or why the file could not be read; a
// cancelled dialog says nothing.

class CMainFrame;

void BindEventCommands(CMainFrame& frame);
