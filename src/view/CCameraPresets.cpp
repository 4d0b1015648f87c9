#include "view/CCameraPresets.h"

#include "kit/C3dScene.h"

namespace {

const CCameraPreset PRESETS[CCameraPresets::PRESET_COUNT] = {
    {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}},  // front
    {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}},  // back
    {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}},  // right
    {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}},  // left
    {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}}, // over
    {{0, -1, 0}, {0, 1, 0}, {0, 0, 1}},  // under
};

} // namespace

const CCameraPreset& CCameraPresets::Get(int preset) {
    return PRESETS[preset >= 0 && preset < PRESET_COUNT ? preset : 0];
}

void CCameraPresets::Apply(C3dScene& scene, int preset, double distance) {
    const CCameraPreset& row = Get(preset);
    scene.SetCameraPosition(row.position * float(distance));
    // Every row's up is square to its direction, so this cannot be refused.
    scene.SetCameraDirection(row.direction, row.up);
}
