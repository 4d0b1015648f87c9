#pragma once
// The kit's keyboard device: a value moves while its key is held and stops when it is released.
// Arrows move along x (left, right) and y (down, up), Page Up and Page Down along z; the numeric
// pad turns: 4 and 6 about u, 8 and 2 about r, 7 and 9 about v.

#include "kit/C3dInputDevice.h"

class C3dKeyInDev : public C3dInputDevice {
public:
    static constexpr double KEY_RATE = 0.05;

    std::string Name() const override { return "Keyboard"; }
    void KeyPressed(int virtualKey) override;
    void KeyReleased(int virtualKey) override;

private:
    // The value a key drives and the sign it gives it; none for other keys.
    double* ValueOf(int virtualKey, double& sign);
};
