#pragma once
// The fixed sizes of the SCM layout that its reader and writer share, and the byte coding of
// texture coordinates.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

constexpr int SCM_SECTION_COUNT = 10;
constexpr int SCM_VERSION = 3;
constexpr int SCM_SUBVERSION = 1;
constexpr int SCM_PATH_WIDTH = 256;
constexpr int SCM_NAME_WIDTH = 32;
constexpr int SCM_EVENT_WIDTH = 64;
constexpr int SCM_HEADER_BYTES = 4 + 4 + 4 + 2 * SCM_PATH_WIDTH;
constexpr int SCM_PALETTE_BYTES = 256 * 3;
constexpr int SCM_TEXTURE_RECORD_BYTES = SCM_NAME_WIDTH + SCM_PALETTE_BYTES + 4 + 4;
constexpr int SCM_TRIANGLE_BYTES = 13;
constexpr int SCM_VERTEX_BYTES = 28;
constexpr int SCM_GROUP_RECORDS = 16;
constexpr int SCM_GROUP_BYTES = 39;
// A mesh with no triangles and no vertices: name, the two counts and the group records.
constexpr int SCM_EMPTY_MESH_BYTES = SCM_NAME_WIDTH + 4 + 4 + SCM_GROUP_RECORDS * SCM_GROUP_BYTES;
constexpr int SCM_PLANES = 6;
constexpr int SCM_JOINT_BYTES = SCM_NAME_WIDTH + 4 + 4 * 4 + 4 + 4 + SCM_PLANES * 16;
constexpr int SCM_JOINT_CHILDREN = 4;
constexpr int SCM_ANIMATION_HEADER_BYTES = SCM_NAME_WIDTH + 4 + 4 + 4 + 1 + 4;
constexpr int SCM_BOUNDS_BYTES = 2 + 2 + 12 + 12 + 4;
constexpr int SCM_SCALE_BYTES = 12;
constexpr int SCM_LOD_HEADER_BYTES = 4 + 6 * 2;
constexpr int SCM_LOD_TEX_CHANGE_BYTES = 8;
// The most of each the reader takes: what the writer writes at capacity.
constexpr int SCM_MAX_ELEMENTS = 8192;
constexpr int SCM_MAX_JOINTS = 64;
constexpr int SCM_MAX_TEXTURES = 32;
// A group byte at or above this (and a joint byte at or above the joint count) means none.
constexpr int SCM_GROUP_LIMIT = SCM_GROUP_RECORDS;
// Start values of bounding boxes and planes, which stay when nothing is bounded.
constexpr float SCM_BOUND_START = 1000000.0f;

// A texture coordinate as a byte: the byte nearest u x 256, at most 255, so that reading it back
// as byte / 256 and writing it again gives the same byte.
inline std::uint8_t ScmCoordinateByte(double u) {
    if (!(u > 0.0)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(255.0, std::round(u * 256.0)));
}

inline float ScmCoordinate(std::uint8_t byte) {
    return static_cast<float>(byte) / 256.0f;
}

// The name of triangle group slot `slot` when the file gives it none: the reader names an empty
// slot so, and the writer stores the slots beyond the mesh's groups under it, so that a loaded
// file saves back to the same bytes.
inline std::string ScmDefaultGroupName(int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "TriGroup%X", static_cast<unsigned>(slot));
    return name;
}

// The object table's name of frame `frame` (from 1) of an animation: "<animation>_001" on.
inline std::string ScmFrameName(const std::string& animation, unsigned frame) {
    char number[16];
    std::snprintf(number, sizeof number, "_%03u", frame);
    return animation + number;
}
