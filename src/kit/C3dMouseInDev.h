#pragma once
// The kit's mouse device: drags with its button (the window shell gives it the right button,
// the others being taken by picking and the camera) move along x and y; with Ctrl the vertical
// drag moves along z instead; with Shift the drag turns about u (horizontal) and r (vertical).
// Each update reads the movement gathered since the last one.

#include "kit/C3dInputDevice.h"

class C3dMouseInDev : public C3dInputDevice {
public:
    static constexpr double PIXEL_RATE = 0.01;

    std::string Name() const override { return "Mouse"; }
    C3dDeviceState ReadState() override;
    void MouseDragged(int dx, int dy, unsigned modifiers) override;
};
