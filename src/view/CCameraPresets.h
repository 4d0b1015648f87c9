#pragma once
// The six camera views of the Camera menu: 0 front, 1 back, 2 right, 3 left, 4 over, 5 under.
// Each places the camera on an axis at a distance from the origin, looking at the origin; any
// other preset number behaves as 0.

#include "kit/C3dVector.h"

class C3dScene;

struct CCameraPreset {
    C3dVector position; // at distance 1; scaled by the distance
    C3dVector direction;
    C3dVector up;
};

class CCameraPresets {
public:
    static constexpr int PRESET_COUNT = 6;

    // The preset's row; numbers outside 0 .. 5 give row 0.
    static const CCameraPreset& Get(int preset);
    // Sets the scene's camera position (the preset's times distance), direction and up.
    static void Apply(C3dScene& scene, int preset, double distance);
};
