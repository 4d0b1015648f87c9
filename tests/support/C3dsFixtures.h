#pragma once
// Small 3D Studio files built byte by byte: objects with vertices, mapping coordinates, faces
// and material groups, and the chunk helpers to build broken ones.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace c3ds_fixtures {

using Bytes = std::string;

inline void Put16(Bytes& bytes, unsigned value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

inline void Put32(Bytes& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

inline void PutFloat(Bytes& bytes, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(bytes, bits);
}

inline Bytes CString(const std::string& text) {
    return text + '\0';
}

// A chunk whose length counts its header and content; `length` overrides it for broken files.
inline Bytes Chunk(std::uint16_t id, const Bytes& content, std::int64_t length = -1) {
    Bytes bytes;
    Put16(bytes, id);
    Put32(bytes, static_cast<std::uint32_t>(length >= 0 ? length : content.size() + 6));
    return bytes + content;
}

struct MaterialGroup {
    std::string name;
    std::vector<int> faces;
};

struct ObjectPlan {
    std::string name;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<float, 2>> mapping; // stored as the file stores them: u, v
    std::vector<std::array<int, 3>> faces;
    std::vector<MaterialGroup> groups;
    Bytes extraMesh; // further sub-chunks of the triangle mesh
};

inline Bytes VertexList(const std::vector<std::array<float, 3>>& vertices) {
    Bytes content;
    Put16(content, static_cast<unsigned>(vertices.size()));
    for (const auto& v : vertices) {
        for (float c : v) {
            PutFloat(content, c);
        }
    }
    return Chunk(0x4110, content);
}

inline Bytes Mapping(const std::vector<std::array<float, 2>>& mapping) {
    Bytes content;
    Put16(content, static_cast<unsigned>(mapping.size()));
    for (const auto& uv : mapping) {
        PutFloat(content, uv[0]);
        PutFloat(content, uv[1]);
    }
    return Chunk(0x4140, content);
}

inline Bytes MaterialGroupChunk(const MaterialGroup& group) {
    Bytes content = CString(group.name);
    Put16(content, static_cast<unsigned>(group.faces.size()));
    for (int face : group.faces) {
        Put16(content, static_cast<unsigned>(face));
    }
    return Chunk(0x4130, content);
}

inline Bytes FaceList(const ObjectPlan& object) {
    Bytes content;
    Put16(content, static_cast<unsigned>(object.faces.size()));
    for (const auto& face : object.faces) {
        for (int corner : face) {
            Put16(content, static_cast<unsigned>(corner));
        }
        Put16(content, 7);
    }
    for (const MaterialGroup& group : object.groups) {
        content += MaterialGroupChunk(group);
    }
    return Chunk(0x4120, content);
}

inline Bytes TriangleMesh(const ObjectPlan& object) {
    Bytes content = VertexList(object.vertices);
    if (!object.mapping.empty()) {
        content += Mapping(object.mapping);
    }
    return Chunk(0x4100, content + FaceList(object) + object.extraMesh);
}

inline Bytes NamedObject(const ObjectPlan& object) {
    return Chunk(0x4000, CString(object.name) + TriangleMesh(object));
}

// Main, version, editor (mesh version, the objects, then `editorExtra`), and `mainExtra`.
inline Bytes File(const std::vector<ObjectPlan>& objects, const Bytes& editorExtra = "",
                  const Bytes& mainExtra = "") {
    Bytes version;
    Put32(version, 3);
    Bytes editor = Chunk(0x3D3E, version);
    for (const ObjectPlan& object : objects) {
        editor += NamedObject(object);
    }
    return Chunk(0x4D4D, Chunk(0x0002, version) + Chunk(0x3D3D, editor + editorExtra) + mainExtra);
}

// A unit quad of two triangles at height z, with mapping coordinates when mapped.
inline ObjectPlan Quad(const std::string& name, float z, bool mapped) {
    ObjectPlan quad;
    quad.name = name;
    quad.vertices = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    if (mapped) {
        quad.mapping = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    }
    quad.faces = {{0, 1, 2}, {0, 2, 3}};
    return quad;
}

// A tetrahedron of four triangles.
inline ObjectPlan Tetrahedron(const std::string& name) {
    ObjectPlan tetra;
    tetra.name = name;
    tetra.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    tetra.faces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    return tetra;
}

} // namespace c3ds_fixtures
