#pragma once
// The game-style keyboard: each key press steps its value (three steps, one while Shift is held;
// numeric-pad minus and plus always one), a release stops it, Ctrl stops everything, and the
// numeric pad's ring of keys holds the hat in one of eight directions. Values persist between
// updates, so a tapped key keeps the object moving until it is released.
//
// A step up from a negative value first stops it (0); a step down from a positive one likewise,
// so reversing never jumps.

#include "kit/C3dKeyInDev.h"

class C3dKvrKeyInDev : public C3dKeyInDev {
public:
    static constexpr double STEP = 0.02;
    static constexpr int STEPS_PER_PRESS = 3;

    std::string Name() const override { return "Game-style keyboard controler"; }
    void KeyPressed(int virtualKey) override;
    void KeyReleased(int virtualKey) override;

    static void StepUp(double& value);
    static void StepDown(double& value);

private:
    // The value a stepping key drives, whether it steps up and whether it steps only once.
    double* SteppedValue(int virtualKey, bool& up, bool& once);
    static double HatOf(int virtualKey);

    bool m_fine = false;
};
