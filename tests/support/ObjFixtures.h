#pragma once
// OBJ texts the tests write to files and read back.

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
