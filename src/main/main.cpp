/*
 * Hands the command line to CApplication::Main and returns its result as the exit code.
 */
#include "gui/CApplication.h"

int main(int argc, char** argv) { return CApplication::Main(argc, argv); }
