#pragma once
// The command line of quorvane-cli: a command, its file arguments and the options that answer
// the questions a dialog would ask.

#include "cli/CCliPrompter.h"

#include <optional>
#include <string>
#include <vector>

struct CliOptions {
    std::string command;
    std::vector<std::string> files; // positional arguments after the command
    CliAnswers answers;
    bool frameGiven = false;  // --frame
    std::string poseModel;    // --pose MODEL
    std::string out;          // --out OUT
    int triangles = -1;       // --triangles N; -1 when not given
    std::string exportFolder; // --export DIR
    std::string ms3dFolder;   // --ms3d DIR
};

// Parses args (without the program name). On a usage error returns none and says why in error.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);
