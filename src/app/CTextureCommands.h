#pragma once
// The commands that work on the texture library: the Textures menu (load, view, rename, clone,
// export, delete, delete all), File > Import > "&Textures..." (every texture of a model file's
// materials), Model > Materials "&View..." and "&Trace...", and the "&Textured" switch.
//
// Every change to the library ends with ApplyTextures, so the shown model picks up new textures
// and lets go of deleted ones at once. "&View..." shows a copy of the chosen texture behind the
// scene and says "Sorry...I know this is a lame way to view textures.". A file that cannot be
// read or written says so on the status line with its name and the reason.

class CMainFrame;

void BindTextureCommands(CMainFrame& frame);
