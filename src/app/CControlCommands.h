#pragma once
// The controller commands of the main window: "Conrtol &Device..." chooses what the controller
// moves, which controller it is and its input device; "&Input Device Setup..." shows the current
// device's own setup.

class CMainFrame;

// The dialog's outcome: Camera or Object, a controller of the chosen type (made anew when the
// type changed), then Keyboard (the game-style keyboard, device 3), Mouse (1) or Joystick (2,
// the keyboard 0 without a joystick); m_controlDevice takes the device the controller took and
// the status line says "Control is now via: <device name>". Cancel changes nothing.
void OnControlDevice(CMainFrame& frame);

void BindControlCommands(CMainFrame& frame);
