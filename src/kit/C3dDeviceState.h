#pragma once
// What a controller reads from its input device once per update: three translations, three
// rotations, the hat angle in degrees (negative while no direction is held) and the buttons.

#include <cstdint>

struct C3dDeviceState {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double r = 0.0;
    double u = 0.0;
    double v = 0.0;
    double hat = -1.0;
    std::uint32_t buttons = 0;
};
