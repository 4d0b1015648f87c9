#pragma once
// The kit's loading of DirectX ".x" files (text, binary or compressed) into a shape, through
// assimp. Every mesh of the file, placed by its frames, becomes one face group with its
// material's diffuse colour; positions, texture coordinates and winding stay as the file has
// them (left-handed, v down). Faces keep their corner count, so a quad stays a four-cornered
// face and readers that want triangles can refuse it; faces of fewer than three corners (points
// and lines) have no surface and are left out. Meshes without normals get smooth ones.
//
// The parser runs in a child process: assimp can crash on malformed files, and a crash there
// must not take the program with it. Files with more than MAX_VERTICES vertices or MAX_FACES
// faces in all are refused. On failure the shape is left as it was.

#include <string>

class C3dShape;

namespace C3dXFile {

constexpr int MAX_VERTICES = 8192;
constexpr int MAX_FACES = 8192;

bool Load(const std::string& path, C3dShape& shape);

} // namespace C3dXFile
