#pragma once
// The kit's loading of DirectX ".x" files (text, binary or compressed) into a shape, through
// assimp. Every mesh of the file, placed by its frames, becomes one face group of triangles with
// its material's diffuse colour; positions, texture coordinates and winding stay as the file has
// them (left-handed, v down). A face of more than three corners becomes a fan of triangles
// around its first corner; faces of fewer than three corners (points and lines) have no surface
// and are left out. Meshes without normals get smooth ones.
//
// Only assimp runs in a child process, under a memory and a time limit: it can crash, allocate
// without end or loop on a malformed file, and none of that may take the program with it. It
// hands back its arrays as they are (see C3dXReply.h); checking them and building the shape
// happen here in the program. Refused, with a reason: a file the reader crashed on, ran out of
// memory or took too long with, a file the reader itself refuses (its own message), a face
// corner outside its mesh's vertices (looked for in the file itself, which the reader would drop
// silently, see C3dXFaceCheck.h, and in the reply), a coordinate that is not a finite number,
// more than MAX_VERTICES vertices or MAX_TRIANGLES triangles in all, a file with no mesh. On
// failure the shape is left as it was.

#include "kit/C3dChildProcess.h"

#include <cstddef>
#include <cstdint>
#include <string>

class C3dShape;

namespace C3dXFile {

constexpr int MAX_VERTICES = 8192;
constexpr int MAX_TRIANGLES = 8192;

// Reasons for a child that did not hand back a reply.
inline constexpr const char* CRASHED = "the reader crashed";
inline constexpr const char* OUT_OF_MEMORY = "ran out of memory";
inline constexpr const char* TOO_SLOW = "took too long";

bool Load(const std::string& path, C3dShape& shape, std::string& reason,
          const ChildLimits& limits = {});

// The part of Load that runs in the program: decodes the child's reply and builds the shape
// from it, with the same checks and reasons.
bool LoadReply(const std::uint8_t* bytes, std::size_t size, C3dShape& shape, std::string& reason);

} // namespace C3dXFile
