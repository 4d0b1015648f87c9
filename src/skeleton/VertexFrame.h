#pragma once
// One frame of a vertex animation: every vertex packed into three bytes and a normal index, as
// Quake 2 models store them.

#include "kit/C3dVector.h"

#include <cstdint>
#include <span>

struct PackedVertex {
    std::uint8_t m_x = 0;
    std::uint8_t m_y = 0;
    std::uint8_t m_z = 0;
    std::uint8_t m_normalIndex = 0; // into VERTEX_NORMALS
};

struct VertexFrame {
    C3dVector m_scale;
    C3dVector m_translate;
    // The frame's vertices, held by the animation's frame block.
    std::span<PackedVertex> m_vertices;

    // byte x scale + translate, per axis.
    C3dVector Decode(const PackedVertex& packed) const {
        return {packed.m_x * m_scale.x + m_translate.x, packed.m_y * m_scale.y + m_translate.y,
                packed.m_z * m_scale.z + m_translate.z};
    }
};
