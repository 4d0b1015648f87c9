#pragma once
// One visual part of a shape: its vertex records, its faces and its material. The renderer
// reads the plain vectors directly; everything that changes them goes through C3dShape, which
// counts the changes.
//
// Winding: seen from the front of a face its corners run clockwise on the screen, so that
// (b - a) × (c - a) of a triangle a, b, c points out of its front (left-handed world).

#include "kit/C3dColor.h"
#include "kit/C3dVector.h"

#include <cstdint>
#include <vector>

class C3dTexture;

// Render quality bits: fill, lighting and shading. Solid is filled, lit and Gouraud shaded;
// wireframe is lines, unlit and flat.
constexpr std::uint32_t C3D_SHADE_FLAT = 0;
constexpr std::uint32_t C3D_SHADE_GOURAUD = 1;
constexpr std::uint32_t C3D_SHADE_MASK = 7;
constexpr std::uint32_t C3D_LIGHT_OFF = 0;
constexpr std::uint32_t C3D_LIGHT_ON = 8;
constexpr std::uint32_t C3D_FILL_POINTS = 0;
constexpr std::uint32_t C3D_FILL_WIREFRAME = 64;
constexpr std::uint32_t C3D_FILL_SOLID = 128;
constexpr std::uint32_t C3D_FILL_MASK = 192;
constexpr std::uint32_t C3D_QUALITY_SOLID = C3D_FILL_SOLID | C3D_LIGHT_ON | C3D_SHADE_GOURAUD;
constexpr std::uint32_t C3D_QUALITY_WIREFRAME = C3D_FILL_WIREFRAME | C3D_LIGHT_OFF | C3D_SHADE_FLAT;

struct C3dVertex {
    C3dVector position;
    float u = 0.0f; // texture coordinates: u to the right, v down from the image's top row
    float v = 0.0f;
    C3dVector normal;
    std::uint32_t color = 0xff000000; // ARGB
};

struct C3dFaceGroup {
    std::vector<C3dVertex> vertices;
    // Three vertex indices per triangle, every index below the vertex count.
    std::vector<std::uint32_t> indices;
    // Empty when every face is one triangle (face i is triangle i). Otherwise the faces are
    // polygons split into fans: face f covers triangles faceStart[f] .. faceStart[f + 1] - 1,
    // and faceStart holds one entry more than there are faces.
    std::vector<std::uint32_t> faceStart;
    C3dColor color;
    C3dTexture* texture = nullptr; // not owned; drawn instead of the colour when set
    std::uint32_t quality = C3D_QUALITY_SOLID;

    int TriangleCount() const { return int(indices.size() / 3); }
    int FaceCount() const;
    // The face that triangle belongs to; -1 when out of range.
    int FaceOfTriangle(int triangle) const;
    // The vertex indices of a face's corners in order; empty when face is out of range.
    std::vector<std::uint32_t> FaceCorners(int face) const;
};
