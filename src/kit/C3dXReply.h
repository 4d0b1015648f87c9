#pragma once
// The arrays a DirectX reader hands back from its child process, and their byte form on the
// pipe. Encoding runs in the child; decoding runs in the program, on bytes from a process that
// read a hostile file, so it checks every count against the bytes that remain before it
// allocates anything. Decoding checks only the layout; what the arrays mean (corners inside the
// vertex list, the capacity) is checked by whoever builds from them.

#include "kit/C3dColor.h"
#include "kit/C3dVector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct XReplyMesh {
    std::vector<C3dVector> positions;
    // Each either empty or one entry per position.
    std::vector<C3dVector> texCoords; // (u, v, 0)
    std::vector<C3dVector> normals;
    std::vector<std::array<float, 4>> colors; // red, green, blue, alpha as the file gave them
    // Face f has faceSizes[f] corners, taken in order from corners.
    std::vector<std::uint32_t> faceSizes;
    std::vector<std::uint32_t> corners;
    C3dColor color; // the material's diffuse colour
};

struct XReply {
    // The reader's own message when it refused the file; then there are no meshes.
    std::string error;
    bool refused = false;
    std::vector<XReplyMesh> meshes;
};

std::vector<std::uint8_t> EncodeXReply(const XReply& reply);
// False, with the reason, when the bytes are not one whole reply: a wrong start, a count larger
// than the bytes left, an array whose length disagrees with the positions, a face whose size
// does not add up to the corners, or bytes left over.
bool DecodeXReply(const std::uint8_t* bytes, std::size_t size, XReply& reply, std::string& reason);
