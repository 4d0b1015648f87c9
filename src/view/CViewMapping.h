#pragma once
// Device motion relative to the camera preset: the position controller turns a device state so
// that "right" on the device is right on the screen from whichever preset the camera looks.
// Presets 0 front, 1 back, 2 right, 3 left, 4 over, 5 under; any other value acts as front.
// The hat angle and the buttons pass through.

#include "kit/C3dDeviceState.h"

C3dDeviceState MapToView(const C3dDeviceState& state, int preset);
