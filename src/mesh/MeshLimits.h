#pragma once
// The mesh model's fixed capacities.

constexpr int MESH_MAX_ELEMENTS = 8192; // vertices, triangles, texture vertices, normals
constexpr int MESH_MAX_GROUPS = 64;     // vertex groups; triangle groups
constexpr int MESH_MAX_MATERIALS = 32;
constexpr int MESH_NONE = 255; // no group, material or joint; a cancelled picker
