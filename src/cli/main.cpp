/*
 * Hands the process arguments to CCliApp and returns its exit code.
 */
#include "cli/CCliApp.h"

int main(int argc, char** argv) {
    return CCliApp().Run(argc, argv);
}
