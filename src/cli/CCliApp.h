#pragma once
// quorvane-cli: batch work over the same core the desktop program uses. Questions the program
// would ask in a dialog are answered from the command-line options or with the dialog's default.

#include <iosfwd>
#include <string>
#include <vector>

class CCliApp {
public:
    // Exit codes: 0 success, 1 a refused file or failed command, 2 a usage error.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_REFUSED = 1;
    static constexpr int EXIT_USAGE = 2;

    int Run(int argc, char** argv);
    int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static void PrintUsage(std::ostream& out);
};
