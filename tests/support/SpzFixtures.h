#pragma once
// Pose files (".spz") built byte by byte from a description, so that a test states the values it
// reads back and can break the header or any record.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace spz_fixtures {

constexpr int JOINTS = 37;

struct PosePlan {
    // Written into the 16-byte field, NUL-padded; 16 characters fill it without a NUL.
    std::string name;
    std::array<std::array<double, 3>, JOINTS> positions{};
    std::array<std::array<double, 3>, JOINTS> rotations{}; // radians
};

inline void PutInt32(std::string& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff));
    }
}

inline void PutDouble(std::string& out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    }
}

inline void PutVectors(std::string& out, const std::array<std::array<double, 3>, JOINTS>& rows) {
    for (const auto& row : rows) {
        for (double value : row) {
            PutDouble(out, value);
        }
    }
}

// The header (count, version) and one 1792-byte record per pose; count defaults to the poses'.
inline std::string BuildSpz(const std::vector<PosePlan>& poses, std::int32_t version = 4,
                            std::optional<std::int32_t> count = std::nullopt) {
    std::string out;
    PutInt32(out, count.value_or(static_cast<std::int32_t>(poses.size())));
    PutInt32(out, version);
    for (const PosePlan& pose : poses) {
        std::string name = pose.name.substr(0, 16);
        name.resize(16, '\0');
        out += name;
        PutVectors(out, pose.positions);
        PutVectors(out, pose.rotations);
    }
    return out;
}

// A pose whose joint j sits at (j, pose, 0.5) and turns by (0.01 j, 0, -0.5) radians, so that
// every element of every pose differs.
inline PosePlan NumberedPose(const std::string& name, int pose) {
    PosePlan plan;
    plan.name = name;
    for (int j = 0; j < JOINTS; ++j) {
        plan.positions[static_cast<std::size_t>(j)] = {double(j), double(pose), 0.5};
        plan.rotations[static_cast<std::size_t>(j)] = {0.01 * j, 0.0, -0.5};
    }
    return plan;
}

// Three poses, two of the sequence "wave" and one "bow".
inline std::vector<PosePlan> ThreePoses() {
    return {NumberedPose("wave1", 0), NumberedPose("wave2", 1), NumberedPose("bow", 2)};
}

} // namespace spz_fixtures
