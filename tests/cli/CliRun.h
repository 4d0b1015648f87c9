#pragma once
// Runs the command-line tool in the test's own process and keeps what it said.

#include "cli/CCliApp.h"

#include <sstream>
#include <string>
#include <vector>

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

inline CliRun RunCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = CCliApp().Run(args, out, err);
    return {code, out.str(), err.str()};
}
