/*
 * Checks the packed form of a joint's transform: one flag byte, then 16-bit values for the parts
 * that differ from rest. A table pairs transforms with their exact bytes and drives a round trip
 * of encoding, decoding and encoding again. Separate tests cover the wrap of angles, the longest
 * record and the two ends of the value range. Decoding takes the flag byte and the values apart,
 * so the tests pass bytes[0] and a pointer just past it.
 */
#include "formats/CPackedTransform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Unit scale is the resting value, so a case that leaves scale out gets no scale bits in its flag
// byte.
JointTransform Transform(C3dVector position, C3dVector rotation, C3dVector scale = {1, 1, 1}) {
    JointTransform transform;
    transform.m_position = position;
    transform.m_rotation = rotation;
    transform.m_scale = scale;
    return transform;
}

float Component(const C3dVector& v, int k) {
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

struct PackCase {
    const char* name;
    JointTransform transform;
    std::vector<std::uint8_t> bytes;
};

// Values are value x 256, low byte first; angles count 256 units a turn before that scaling.
const PackCase PACK_CASES[] = {
    {"identity is one zero byte", Transform({0, 0, 0}, {0, 0, 0}), {0x00}},
    {"position x 1.5", Transform({1.5f, 0, 0}, {0, 0, 0}), {0x01, 0x80, 0x01}},
    {"negative position z", Transform({0, 0, -2.0f}, {0, 0, 0}), {0x04, 0x00, 0xFE}},
    {"scale x alone writes scale z too",
     Transform({0, 0, 0}, {0, 0, 0}, {2.0f, 1, 1}),
     {0x08, 0x00, 0x02, 0x00, 0x01}},
    {"scale y", Transform({0, 0, 0}, {0, 0, 0}, {1, 0.5f, 1}), {0x10, 0x80, 0x00}},
    {"rotation x 90", Transform({0, 0, 0}, {90.0f, 0, 0}), {0x80, 0x00, 0x40}},
    {"rotation y then z in bit order",
     Transform({0, 0, 0}, {0, 45.0f, -90.0f}),
     {0x60, 0x00, 0x20, 0x00, 0xC0}},
    {"a value below the resolution stays unset", Transform({0.001f, 0, 0}, {0, 0, 0}), {0x00}},
};

class PackedTransformBytes : public testing::TestWithParam<PackCase> {};

TEST_P(PackedTransformBytes, EncodesToTheStoredBytesAndDecodesBack) {
    const PackCase& c = GetParam();
    std::vector<std::uint8_t> bytes;
    CPackedTransform::Encode(c.transform, bytes);
    EXPECT_EQ(bytes, c.bytes);
    ASSERT_FALSE(bytes.empty());
    // The flag byte alone tells how many bytes follow, which lets a reader step over a record
    // without decoding it. Flags 0x08 announce four bytes, as scale x brings scale z along.
    EXPECT_EQ(CPackedTransform::ValueBytes(bytes[0]), bytes.size() - 1);
    const JointTransform back = CPackedTransform::Decode(bytes[0], bytes.data() + 1);
    for (int k = 0; k < 3; ++k) {
        // Packing cuts toward zero, so less than one step is lost: 1/256 for positions and scales,
        // and 1.40625/256 of a degree for angles, a 256th of a turn being 1.40625 degrees.
        EXPECT_NEAR(Component(back.m_position, k), Component(c.transform.m_position, k), 1.0 / 256);
        EXPECT_NEAR(Component(back.m_scale, k), Component(c.transform.m_scale, k), 1.0 / 256);
        EXPECT_NEAR(Component(back.m_rotation, k), Component(c.transform.m_rotation, k),
                    1.40625 / 256);
    }
    std::vector<std::uint8_t> again;
    // Decoded values lie on whole steps, so packing them again must not move them; otherwise
    // repeated loading and saving would drift.
    CPackedTransform::Encode(back, again);
    EXPECT_EQ(again, bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackedTransformBytes, testing::ValuesIn(PACK_CASES),
                         [](const testing::TestParamInfo<PackCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so "position x 1.5" becomes "position_x_1_5".
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(PackedTransform, AnglesComeIntoTheHalfTurnEitherSide) {
    // 190 degrees is stored as -170; a whole number of turns changes nothing.
    EXPECT_EQ(CPackedTransform::EncodeAngle(190.0f), CPackedTransform::EncodeAngle(-170.0f));
    // -170 / 1.40625 x 256 is about -30947.6, which is cut to -30947; rounding would give -30948
    // and fail here.
    EXPECT_EQ(CPackedTransform::EncodeAngle(190.0f),
              static_cast<std::int16_t>(std::trunc(-170.0 / 1.40625 * 256.0)));
    EXPECT_NEAR(CPackedTransform::DecodeAngle(CPackedTransform::EncodeAngle(190.0f)), -170.0f,
                0.01f);
    EXPECT_EQ(CPackedTransform::EncodeAngle(-200.0f), CPackedTransform::EncodeAngle(160.0f));
    EXPECT_EQ(CPackedTransform::EncodeAngle(36190.0f), CPackedTransform::EncodeAngle(190.0f));
    // Half a turn is one past the 16-bit range; stored as -180 degrees it is the same angle.
    EXPECT_EQ(CPackedTransform::EncodeAngle(180.0f), CPackedTransform::EncodeAngle(-180.0f));
    EXPECT_FLOAT_EQ(CPackedTransform::DecodeAngle(CPackedTransform::EncodeAngle(180.0f)), -180.0f);
}

TEST(PackedTransform, EveryFlagSetTakesTheLongestRecord) {
    // Seven flags stand for two bytes and the scale x flag for four, 18 in all, and the flag byte
    // makes 19.
    EXPECT_EQ(CPackedTransform::ValueBytes(0xFF), CPackedTransform::MAX_BYTES - 1);
    std::vector<std::uint8_t> bytes;
    CPackedTransform::Encode(Transform({1, 2, 3}, {10, 20, 30}, {2, 3, 4}), bytes);
    EXPECT_EQ(bytes.size(), CPackedTransform::MAX_BYTES);
    EXPECT_EQ(bytes[0], 0xFF);
}

TEST(PackedTransform, ValuesBeyondTheRangeAreHeldAtItsEnds) {
    std::vector<std::uint8_t> bytes;
    CPackedTransform::Encode(Transform({1000.0f, -1000.0f, NAN}, {0, 0, 0}), bytes);
    // The flag byte and two values make five bytes: NAN becomes zero, so z stays unset and takes
    // no room.
    ASSERT_EQ(bytes.size(), 5u);
    const JointTransform back = CPackedTransform::Decode(bytes[0], bytes.data() + 1);
    EXPECT_FLOAT_EQ(back.m_position.x, 32767.0f / 256.0f);
    EXPECT_FLOAT_EQ(back.m_position.y, -128.0f);
    EXPECT_FLOAT_EQ(back.m_position.z, 0.0f);
}

// A position fits when no coordinate would be held: the range's ends themselves still fit.
TEST(PackedTransform, APositionFitsUpToTheEndsOfTheRange) {
    // 127.999 lies above 32767 / 256, about 127.996, yet fits: 127.999 x 256 is 32767.7, which is
    // cut to 32767. In contrast, 128 gives 32768, one too many.
    EXPECT_TRUE(CPackedTransform::PositionFits({32767.0f / 256.0f, -128.0f, 127.999f}));
    EXPECT_FALSE(CPackedTransform::PositionFits({0.0f, 128.0f, 0.0f}));
    EXPECT_FALSE(CPackedTransform::PositionFits({0.0f, 0.0f, -128.01f}));
    EXPECT_FALSE(CPackedTransform::PositionFits({NAN, 0.0f, 0.0f}));
}

} // namespace
