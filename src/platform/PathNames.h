#pragma once
// How the program names files to the user and in its lists.

#include <string>

// The absolute form of a path without "." and ".." steps; the path as given when the current
// directory cannot be read.
std::string FullPath(const std::string& path);
