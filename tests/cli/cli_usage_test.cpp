/*
 * Runs the command-line program in-process with no arguments, with --help and with an unknown
 * command, and checks each exit code and which stream carries the usage text: stdout for help,
 * stderr for the errors.
 */
#include "cli/CCliApp.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(CliUsage, ExitCodesAndWhereUsageGoes) {
    struct Case {
        std::vector<std::string> args;
        int code;
        bool usageOnStdout;
    };
    const Case cases[] = {
        {{}, CCliApp::EXIT_USAGE, false},
        {{"--help"}, CCliApp::EXIT_OK, true},
        {{"frobnicate"}, CCliApp::EXIT_USAGE, false},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(CCliApp().Run(c.args, out, err), c.code);
        const std::string& usage = c.usageOnStdout ? out.str() : err.str();
        EXPECT_NE(usage.find("usage: quorvane-cli"), std::string::npos);
    }
}
