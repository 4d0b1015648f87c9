// fuzz-seeds: ../shared/testdata/x/*
// The parts of the DirectX path that are ours. The bytes stand both for a file, whose face lists
// the program checks itself, and for the reply of the child process that ran the reader, which
// the program decodes, checks and builds a shape from. The reader itself runs in a child of its
// own and is not fuzzed here. Seeds: ".x" files and replies alike.

#include "kit/C3dShape.h"
#include "kit/C3dXFaceCheck.h"
#include "kit/C3dXFile.h"
#include "kit/C3dXReply.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A corner found outside its mesh is always named.
    std::string faceReason;
    if (FindCornerOutsideVertices(data, size, faceReason) && faceReason.empty()) {
        __builtin_trap();
    }
    C3dShape shape;
    std::string reason;
    bool loaded = C3dXFile::LoadReply(data, size, shape, reason);
    // A refusal always says why, and leaves the shape empty.
    if (!loaded && (reason.empty() || shape.GetGroupCount() != 0)) {
        __builtin_trap();
    }
    // A reply that decodes is exactly the bytes its decoding encodes again.
    XReply reply;
    std::string decodeReason;
    if (DecodeXReply(data, size, reply, decodeReason) &&
        EncodeXReply(reply) != std::vector<std::uint8_t>(data, data + size)) {
        __builtin_trap();
    }
    return 0;
}
