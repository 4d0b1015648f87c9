#pragma once
// The kit's vector of three floats with its arithmetic. World space is left-handed:
// x right, y up, z away from a camera that looks along +z.

#include <cmath>

struct C3dVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr C3dVector() = default;
    constexpr C3dVector(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    constexpr C3dVector operator+(const C3dVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr C3dVector operator-(const C3dVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr C3dVector operator-() const { return {-x, -y, -z}; }
    constexpr C3dVector operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr C3dVector operator/(float s) const { return {x / s, y / s, z / s}; }
    C3dVector& operator+=(const C3dVector& o) { return *this = *this + o; }
    C3dVector& operator-=(const C3dVector& o) { return *this = *this - o; }
    C3dVector& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const C3dVector& o) const = default;

    constexpr float Dot(const C3dVector& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr C3dVector Cross(const C3dVector& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float Length() const { return std::sqrt(Dot(*this)); }
    // Unit vector in the same direction; the zero vector stays zero.
    C3dVector Normalized() const {
        float length = Length();
        return length > 0.0f ? *this / length : C3dVector{};
    }
    void Normalize() { *this = Normalized(); }
};
