/*
 * Converts a joint transform to and from a flag byte followed by 16-bit values. Encode turns all
 * nine components into their stored form first, derives the flags by comparing those with the
 * stored defaults, then appends only the flagged values. Decode walks the bytes in the same order
 * and fills in defaults for clear bits. The order of the table in Encode and the order of the
 * reads in Decode must therefore change together.
 */
#include "formats/CPackedTransform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FIXED_ONE = 256.0f;
constexpr float DEGREES_PER_UNIT = 1.40625f;

enum PackedBit : std::uint8_t {
    BIT_POSITION_X = 1,
    BIT_POSITION_Y = 2,
    BIT_POSITION_Z = 4,
    BIT_SCALE_XZ = 8,
    BIT_SCALE_Y = 16,
    BIT_ROTATION_Y = 32,
    BIT_ROTATION_Z = 64,
    BIT_ROTATION_X = 128,
};

constexpr double FIXED_MIN = -32768.0;
constexpr double FIXED_MAX = 32767.0;

double ScaledFixed(float value) {
    return std::trunc(static_cast<double>(value) * FIXED_ONE);
}

// value x 256 truncated toward zero, held within the 16-bit range (NaN stores 0).
std::int16_t EncodeFixed(float value) {
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Clamping comes before the cast because an out-of-range conversion is undefined; 200.0 scales
    // to 51200 and is stored as 32767.
    return static_cast<std::int16_t>(std::clamp(ScaledFixed(value), FIXED_MIN, FIXED_MAX));
}

bool FitsFixed(float value) {
    // The test uses the truncated value, so 127.999 (32767.7 before truncation) fits and 128.0
    // does not. NaN fails both comparisons.
    const double scaled = ScaledFixed(value);
    return scaled >= FIXED_MIN && scaled <= FIXED_MAX;
}

float DecodeFixed(std::int16_t stored) {
    return static_cast<float>(stored) / FIXED_ONE;
}

std::int16_t Get16(const std::uint8_t*& at) {
    // The bytes are joined as unsigned and reinterpreted as signed on return, so FF FF reads as
    // -1. The caller's pointer moves on to the next value.
    const auto value = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    at += 2;
    return static_cast<std::int16_t>(value);
}

void Put16(std::int16_t value, std::vector<std::uint8_t>& out) {
    const auto bits = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
}

} // namespace

std::size_t CPackedTransform::ValueBytes(std::uint8_t flags) {
    std::size_t bytes = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((flags & (1u << bit)) != 0) {
            // Flags of 9 (position x and the scale pair) give 2 + 4 = 6 bytes.
            bytes += (1u << bit) == BIT_SCALE_XZ ? 4 : 2;
        }
    }
    return bytes;
}

std::int16_t CPackedTransform::EncodeAngle(float degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    // fmod in place of the repeated subtraction, which a huge angle would never finish.
    double angle = std::fmod(static_cast<double>(degrees), 360.0);
    // Brings the remainder into the half turn on either side of zero: 270 becomes -90, stored as
    // -16384.
    if (angle > 180.0) {
        angle -= 360.0;
    } else if (angle < -180.0) {
        angle += 360.0;
    }
    // 180 degrees is 32768, one past the range; a turn is 65536 units, so wrapping it to -32768
    // (-180 degrees) stores the same angle.
    const long units = std::lround(std::trunc(angle / DEGREES_PER_UNIT * FIXED_ONE));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(units & 0xFFFF));
}

float CPackedTransform::DecodeAngle(std::int16_t stored) {
    // 16384 / 256 x 1.40625 gives 90 degrees. Every 16-bit input has an exact float result, so the
    // truncation in EncodeAngle gets the same stored value back.
    return DecodeFixed(stored) * DEGREES_PER_UNIT;
}

void CPackedTransform::Encode(const JointTransform& transform, std::vector<std::uint8_t>& out) {
    const C3dVector& p = transform.m_position;
    const C3dVector& s = transform.m_scale;
    const C3dVector& r = transform.m_rotation;
    const std::int16_t one = EncodeFixed(1.0f);
    struct Field {
        PackedBit bit;
        std::int16_t stored;
        std::int16_t unset;
    };
    // BIT_SCALE_XZ has two rows: if either x or z differs from 1 the bit is set, and the second
    // pass writes both. A scale of x 2, z 1 stores 512, then 256.
    const Field fields[] = {
        {BIT_POSITION_X, EncodeFixed(p.x), 0}, {BIT_POSITION_Y, EncodeFixed(p.y), 0},
        {BIT_POSITION_Z, EncodeFixed(p.z), 0}, {BIT_SCALE_XZ, EncodeFixed(s.x), one},
        {BIT_SCALE_XZ, EncodeFixed(s.z), one}, {BIT_SCALE_Y, EncodeFixed(s.y), one},
        {BIT_ROTATION_Y, EncodeAngle(r.y), 0}, {BIT_ROTATION_Z, EncodeAngle(r.z), 0},
        {BIT_ROTATION_X, EncodeAngle(r.x), 0},
    };
    std::uint8_t flags = 0;
    for (const Field& field : fields) {
        // Comparing stored values leaves out differences too small to keep: a position of 0.001
        // truncates to 0 and sets no bit.
        if (field.stored != field.unset) {
            flags |= field.bit;
        }
    }
    out.push_back(flags);
    // A second pass is needed because the flag byte precedes the values and is complete only after
    // all rows are compared.
    for (const Field& field : fields) {
        if ((flags & field.bit) != 0) {
            Put16(field.stored, out);
        }
    }
}

bool CPackedTransform::PositionFits(const C3dVector& position) {
    return FitsFixed(position.x) && FitsFixed(position.y) && FitsFixed(position.z);
}

JointTransform CPackedTransform::Decode(std::uint8_t flags, const std::uint8_t* values) {
    JointTransform transform;
    const std::uint8_t* at = values;
    // Each set bit consumes two bytes through the shared pointer, and a clear bit consumes none.
    // No length is checked, so the caller must supply ValueBytes(flags) bytes.
    auto next = [&](PackedBit bit, float unset) {
        return (flags & bit) != 0 ? DecodeFixed(Get16(at)) : unset;
    };
    auto nextAngle = [&](PackedBit bit) {
        return (flags & bit) != 0 ? DecodeAngle(Get16(at)) : 0.0f;
    };
    // These reads stay separate statements in record order, since each one depends on where the
    // previous one left the pointer; scale z comes before scale y, and rotation x is last.
    transform.m_position.x = next(BIT_POSITION_X, 0.0f);
    transform.m_position.y = next(BIT_POSITION_Y, 0.0f);
    transform.m_position.z = next(BIT_POSITION_Z, 0.0f);
    transform.m_scale.x = next(BIT_SCALE_XZ, 1.0f);
    transform.m_scale.z = next(BIT_SCALE_XZ, 1.0f);
    transform.m_scale.y = next(BIT_SCALE_Y, 1.0f);
    transform.m_rotation.y = nextAngle(BIT_ROTATION_Y);
    transform.m_rotation.z = nextAngle(BIT_ROTATION_Z);
    transform.m_rotation.x = nextAngle(BIT_ROTATION_X);
    return transform;
}
