#pragma once
// A check of a DirectX file's own face lists, made in the program beside the reader in the
// child: assimp drops a face corner that lies beyond its mesh's vertex list while it parses (and
// reads past its table for a corner equal to the vertex count), so its arrays never show such a
// face, and the file would read as a model without it. This check walks the file's Mesh objects
// far enough to see their vertex counts and face lists, in the text and the binary encodings,
// plain or compressed (MSZIP).
//
// It gives a verdict only where it understands the file: a file whose layout it cannot follow,
// or one that inflates to more than 64 MB, passes unchecked (the reader's own checks still
// apply).

#include <cstddef>
#include <cstdint>
#include <string>

// True, with the reason, when a face of the file names a vertex its mesh does not have.
bool FindCornerOutsideVertices(const std::uint8_t* bytes, std::size_t size, std::string& reason);
