/*
 * A test fills a ModelPlan and gets the whole file back as a byte string. Functions for the
 * separate record kinds turn the plan into blocks, and BuildMd2 and BuildFm wrap the same skin,
 * texture-coordinate, triangle and frame blocks in their own layouts: a header of counts and
 * offsets for the first, named sections for the second. Both take their vertex count and frame
 * size from shared helpers, so an override changes what the header claims while the blocks keep
 * the real records. Triangle indices are written as given, with no range check.
 */
#pragma once
// Quake 2 (".md2") and Heretic II (".fm") models built byte by byte from a description, so that
// a test states the records it reads back and can break any of them.

#include "kit/C3dVector.h"
#include "skeleton/VertexFrame.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace keyframe_fixtures {

struct FramePlan {
    C3dVector scale{1, 1, 1};
    C3dVector translate{0, 0, 0};
    // Written into the 16-byte field, NUL-padded; 16 characters fill it without a NUL.
    std::string name;
    std::vector<PackedVertex> vertices;
};

struct ModelPlan {
    std::int32_t skinWidth = 256;
    std::int32_t skinHeight = 128;
    std::vector<std::string> skins;
    std::vector<std::array<std::int16_t, 2>> texCoords;
    // Vertex indices, then texture-coordinate indices.
    std::vector<std::array<std::int16_t, 6>> triangles;
    std::vector<FramePlan> frames;
    // FM only: each node's member vertices.
    std::vector<std::vector<int>> meshNodes;
    // Header fields that contradict the records; none takes what the records give.
    std::optional<std::int32_t> vertexCount;
    std::optional<std::int32_t> frameSize;
};

// Appends values low byte first by shifting, so the output is the same whatever the byte order of
// the host; 256 as an Int16 becomes the bytes 00 01.
class ByteWriter {
public:
    void Int32(std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(
                static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff));
        }
    }
    void Int16(std::int16_t value) {
        m_bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(value) & 0xff));
        m_bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(value) >> 8));
    }
    void Byte(std::uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void Float(float value) {
        std::int32_t bits = 0;
        // Copies the bit pattern, since a cast would convert the number: 1.0f has to go out as
        // 0x3F800000, not as 1.
        std::memcpy(&bits, &value, sizeof bits);
        Int32(bits);
    }
    void Vector(const C3dVector& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    // Always adds exactly width bytes: longer text is cut and shorter text is padded with NULs.
    // Text that fills the field gets no terminator, so the records after it keep their positions.
    void Name(const std::string& text, std::size_t width) {
        std::string field = text.substr(0, width);
        field.resize(width, '\0');
        m_bytes += field;
    }
    void Raw(const std::string& bytes) { m_bytes += bytes; }
    std::size_t Size() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Without an override the first frame decides for the whole model. Later frames with a different
// number of vertices are still written in full, and then no longer match the header.
inline std::int32_t VertexCountOf(const ModelPlan& plan) {
    if (plan.vertexCount) {
        return *plan.vertexCount;
    }
    return plan.frames.empty() ? 0 : static_cast<std::int32_t>(plan.frames[0].vertices.size());
}

// The 40 bytes are two vectors of 12 and a name of 16; four vertices bring a frame to 56.
// Overriding only the vertex count changes this size too: a count of 5 gives 60, though the frame
// block does not grow.
inline std::int32_t FrameSizeOf(const ModelPlan& plan) {
    return plan.frameSize ? *plan.frameSize : 40 + 4 * VertexCountOf(plan);
}

inline std::string SkinBlock(const ModelPlan& plan) {
    ByteWriter out;
    for (const std::string& skin : plan.skins) {
        out.Name(skin, 64);
    }
    return out.Bytes();
}

inline std::string TexCoordBlock(const ModelPlan& plan) {
    ByteWriter out;
    for (const auto& st : plan.texCoords) {
        out.Int16(st[0]);
        out.Int16(st[1]);
    }
    return out.Bytes();
}

inline std::string TriangleBlock(const ModelPlan& plan) {
    ByteWriter out;
    for (const auto& t : plan.triangles) {
        for (std::int16_t index : t) {
            out.Int16(index);
        }
    }
    return out.Bytes();
}

inline std::string FrameBlock(const ModelPlan& plan) {
    ByteWriter out;
    for (const FramePlan& frame : plan.frames) {
        out.Vector(frame.scale);
        out.Vector(frame.translate);
        out.Name(frame.name, 16);
        for (const PackedVertex& v : frame.vertices) {
            out.Byte(v.m_x);
            out.Byte(v.m_y);
            out.Byte(v.m_z);
            out.Byte(v.m_normalIndex);
        }
    }
    return out.Bytes();
}

inline std::string MeshNodeBlock(const ModelPlan& plan) {
    ByteWriter out;
    for (const std::vector<int>& members : plan.meshNodes) {
        // One bit per vertex, so 256 bytes cover vertices 0 to 2047, and a member outside that
        // range would write past the string. Vertex 10 sets bit 2 of byte 1. Listing a vertex
        // twice changes nothing, because the bits are combined with OR.
        std::string vertexBits(256, '\0');
        for (int v : members) {
            vertexBits[static_cast<std::size_t>(v / 8)] |= static_cast<char>(1 << (v % 8));
        }
        out.Raw(std::string(256, '\0'));
        out.Raw(vertexBits);
        out.Int16(0);
        out.Int16(0);
    }
    return out.Bytes();
}

inline std::string BuildMd2(const ModelPlan& plan) {
    const std::string blocks[] = {SkinBlock(plan), TexCoordBlock(plan), TriangleBlock(plan),
                                  FrameBlock(plan)};
    ByteWriter out;
    out.Raw("IDP2");
    out.Int32(8);
    out.Int32(plan.skinWidth);
    out.Int32(plan.skinHeight);
    out.Int32(FrameSizeOf(plan));
    out.Int32(static_cast<std::int32_t>(plan.skins.size()));
    out.Int32(VertexCountOf(plan));
    out.Int32(static_cast<std::int32_t>(plan.texCoords.size()));
    out.Int32(static_cast<std::int32_t>(plan.triangles.size()));
    out.Int32(0); // GL commands
    out.Int32(static_cast<std::int32_t>(plan.frames.size()));
    // The header is 17 four-byte fields, so the first block starts at 68. Each block begins where
    // the one before it ends, which ties the offsets to the order of the array. A one-frame
    // TwoTriangleModel has its skins at 68, texture coordinates at 132, triangles at 148 and
    // frames at 172, and ends at 228.
    std::int32_t offset = 68;
    for (const std::string& block : blocks) {
        out.Int32(offset);
        offset += static_cast<std::int32_t>(block.size());
    }
    out.Int32(offset); // GL commands: none
    out.Int32(offset); // end
    for (const std::string& block : blocks) {
        out.Raw(block);
    }
    return out.Bytes();
}

// The size counts the data alone, not the 40 bytes of name and numbers before it, and an empty
// section still gets its header.
inline void Section(ByteWriter& out, const std::string& name, const std::string& data) {
    out.Name(name, 32);
    out.Int32(1);
    out.Int32(static_cast<std::int32_t>(data.size()));
    out.Raw(data);
}

inline std::string BuildFm(const ModelPlan& plan) {
    ByteWriter header;
    // Ten values in a fixed order, 40 bytes in all. There are no offsets, since each section
    // carries its own length.
    for (std::int32_t value : {plan.skinWidth, plan.skinHeight, FrameSizeOf(plan),
                               static_cast<std::int32_t>(plan.skins.size()), VertexCountOf(plan),
                               static_cast<std::int32_t>(plan.texCoords.size()),
                               static_cast<std::int32_t>(plan.triangles.size()), std::int32_t{0},
                               static_cast<std::int32_t>(plan.frames.size()),
                               static_cast<std::int32_t>(plan.meshNodes.size())}) {
        header.Int32(value);
    }
    ByteWriter out;
    Section(out, "header", header.Bytes());
    Section(out, "skin", SkinBlock(plan));
    Section(out, "st coord", TexCoordBlock(plan));
    Section(out, "tris", TriangleBlock(plan));
    Section(out, "frames", FrameBlock(plan));
    Section(out, "glcmds", "");
    Section(out, "mesh nodes", MeshNodeBlock(plan));
    return out.Bytes();
}

// A frame of four vertices, each byte v + k (k the vertex), normal index k.
inline FramePlan FourVertexFrame(const std::string& name, std::uint8_t v) {
    FramePlan frame;
    frame.scale = {0.5f, 1.0f, 2.0f};
    frame.translate = {-10.0f, 0.0f, 1.0f};
    frame.name = name;
    for (std::uint8_t k = 0; k < 4; ++k) {
        // The three coordinates grow at different rates, so a reader that swaps axes is noticed:
        // with v = 5, vertex 3 is (8, 11, 14).
        frame.vertices.push_back(PackedVertex{static_cast<std::uint8_t>(v + k),
                                              static_cast<std::uint8_t>(v + 2 * k),
                                              static_cast<std::uint8_t>(v + 3 * k), k});
    }
    return frame;
}

// Two triangles over four vertices and four texture coordinates, one skin, with the frames
// named.
inline ModelPlan TwoTriangleModel(const std::vector<std::string>& frameNames) {
    ModelPlan plan;
    plan.skins = {"models/knight/skin.pcx"};
    plan.texCoords = {{0, 0}, {64, 32}, {128, 64}, {256, 128}};
    // The second triangle uses vertices 0, 2, 3 but texture coordinates 1, 2, 3, so mixing up the
    // two index sets gives a visibly different result.
    plan.triangles = {{0, 1, 2, 0, 1, 2}, {0, 2, 3, 1, 2, 3}};
    std::uint8_t v = 0;
    for (const std::string& name : frameNames) {
        plan.frames.push_back(FourVertexFrame(name, v));
        // Successive frames start at 0, 5, 10 and so on, which tells them apart by their vertices
        // as well as by name.
        v = static_cast<std::uint8_t>(v + 5);
    }
    return plan;
}

} // namespace keyframe_fixtures
