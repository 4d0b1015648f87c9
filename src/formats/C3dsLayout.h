#pragma once
// The chunk ids and fixed widths of 3D Studio files that the reader and the writer share.

#include <cstdint>

constexpr std::uint16_t C3DS_MAIN = 0x4D4D;
constexpr std::uint16_t C3DS_VERSION = 0x0002;
constexpr std::uint16_t C3DS_EDITOR = 0x3D3D;
constexpr std::uint16_t C3DS_MESH_VERSION = 0x3D3E;
constexpr std::uint16_t C3DS_MASTER_SCALE = 0x0100;
constexpr std::uint16_t C3DS_NAMED_OBJECT = 0x4000;
constexpr std::uint16_t C3DS_TRIANGLE_MESH = 0x4100;
constexpr std::uint16_t C3DS_VERTEX_LIST = 0x4110;
constexpr std::uint16_t C3DS_FACE_LIST = 0x4120;
constexpr std::uint16_t C3DS_MATERIAL_GROUP = 0x4130;
constexpr std::uint16_t C3DS_MAPPING = 0x4140;

constexpr std::uint16_t C3DS_MATERIAL = 0xAFFF;
constexpr std::uint16_t C3DS_MATERIAL_NAME = 0xA000;
constexpr std::uint16_t C3DS_AMBIENT = 0xA010;
constexpr std::uint16_t C3DS_DIFFUSE = 0xA020;
constexpr std::uint16_t C3DS_SPECULAR = 0xA030;
constexpr std::uint16_t C3DS_SHININESS = 0xA040;
constexpr std::uint16_t C3DS_SHININESS_STRENGTH = 0xA041;
constexpr std::uint16_t C3DS_TRANSPARENCY = 0xA050;
constexpr std::uint16_t C3DS_SHADING = 0xA100;
constexpr std::uint16_t C3DS_TEXTURE_MAP = 0xA200;
constexpr std::uint16_t C3DS_MAP_FILE_NAME = 0xA300;
constexpr std::uint16_t C3DS_MAP_TILING = 0xA351;
constexpr std::uint16_t C3DS_COLOR = 0x0011;
constexpr std::uint16_t C3DS_LINEAR_COLOR = 0x0012;
constexpr std::uint16_t C3DS_PERCENTAGE = 0x0030;

// Every chunk starts with its 16-bit id and a 32-bit length that counts these bytes too.
constexpr int C3DS_HEADER_BYTES = 6;
// Characters kept of an object name, a material name and a texture map's file name.
constexpr int C3DS_OBJECT_NAME_CHARS = 10;
constexpr int C3DS_MATERIAL_NAME_CHARS = 15;
constexpr int C3DS_MAP_NAME_CHARS = 12;
