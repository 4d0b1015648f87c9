#pragma once
// OBJ texts the tests write to files and read back.

#include "kit/C3dVector.h"

#include <string>

// Three frames of a walk and one of a run, each a triangle at x = its frame number.
inline std::string WalkAndRun() {
    std::string text;
    const char* names[] = {"walk001", "walk002", "walk003", "run001"};
    for (int f = 0; f < 4; ++f) {
        std::string x = std::to_string(f);
        text += std::string("o ") + names[f] + "\n";
        text += "v " + x + " 0 0\nv " + x + " 2 0\nv " + x + " 0 4\n";
        text += "f " + std::to_string(3 * f + 1) + " " + std::to_string(3 * f + 2) + " " +
                std::to_string(3 * f + 3) + "\n";
    }
    return text;
}

// A box from min to max: eight corners, twelve triangles facing out.
inline std::string BoxObj(const C3dVector& min, const C3dVector& max) {
    std::string text;
    for (int corner = 0; corner < 8; ++corner) {
        text += "v " + std::to_string(corner & 1 ? max.x : min.x) + " " +
                std::to_string(corner & 2 ? max.y : min.y) + " " +
                std::to_string(corner & 4 ? max.z : min.z) + "\n";
    }
    // Each triangle a, b, c has (b - a) x (c - a) pointing out of the box, the kit's front.
    text += "f 1 4 2\nf 1 3 4\nf 5 8 7\nf 5 6 8\nf 1 6 5\nf 1 2 6\n"
            "f 3 8 4\nf 3 7 8\nf 1 7 3\nf 1 5 7\nf 2 8 6\nf 2 4 8\n";
    return text;
}
