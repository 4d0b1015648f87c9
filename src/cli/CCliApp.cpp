#include "cli/CCliApp.h"

#include <iostream>

int CCliApp::Run(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Run(args, std::cout, std::cerr);
}

int CCliApp::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        PrintUsage(err);
        return EXIT_USAGE;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(out);
        return EXIT_OK;
    }
    err << "quorvane-cli: unknown command '" << args[0] << "'\n";
    PrintUsage(err);
    return EXIT_USAGE;
}

void CCliApp::PrintUsage(std::ostream& out) {
    out << "usage: quorvane-cli COMMAND [OPTIONS]\n"
           "\n"
           "commands:\n"
           "  help    show this text\n";
}
