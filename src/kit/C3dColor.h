#pragma once
// A colour of three floats, red, green and blue, each 0..1.

struct C3dColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;

    constexpr bool operator==(const C3dColor& o) const = default;
};
