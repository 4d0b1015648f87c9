#pragma once
// The packed joint transform of the SCM family of files: one flag byte, then, for each flag bit
// that is set, a signed 16-bit fixed-point value (the value x 256, truncated), low byte first:
//   bit 0 position x   bit 1 position y   bit 2 position z
//   bit 3 scale x, then scale z (two values)   bit 4 scale y
//   bit 5 rotation y   bit 6 rotation z   bit 7 rotation x
// A clear bit stands for its default: position 0, scale 1, rotation 0. Rotations are stored in
// units of 1.40625 degrees (256 units per turn) before the x 256 scaling.

#include "skeleton/JointTransform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPackedTransform {
public:
    // The largest record: the flag byte and all nine values.
    static constexpr std::size_t MAX_BYTES = 1 + 2 * 9;

    // Bytes that follow a flag byte: 2 per single-value bit set, 4 for bit 3.
    static std::size_t ValueBytes(std::uint8_t flags);

    // Appends the record of transform to out. A bit is set only when its value, as stored,
    // differs from the default's, so a decoded record encodes to the same bytes again. Angles
    // are brought into -180 .. 180 first; positions and scales beyond the 16-bit range are held
    // at its ends.
    static void Encode(const JointTransform& transform, std::vector<std::uint8_t>& out);
    // True when every coordinate of a position is stored as it is, not held at a range end (a
    // coordinate that is not a number does not fit either).
    static bool PositionFits(const C3dVector& position);

    // The transform of a record: flags, then the ValueBytes(flags) bytes at values.
    static JointTransform Decode(std::uint8_t flags, const std::uint8_t* values);

    // The stored 16-bit value of an angle in degrees, and back.
    static std::int16_t EncodeAngle(float degrees);
    static float DecodeAngle(std::int16_t stored);
};
