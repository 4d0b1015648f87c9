#pragma once
// How the program names files to the user and in its lists.

#include <string>

// The absolute form of a path without "." and ".." steps; the path as given when the current
// directory cannot be read.
std::string FullPath(const std::string& path);
// One name per file: FullPath with the symbolic links of its existing folders and file resolved,
// so that every way of reaching a file gives the same text. FullPath when that fails.
std::string CanonicalPath(const std::string& path);
// The file's name without its folders, as status lines and messages name it; the path as given
// when it has no name part.
std::string FileName(const std::string& path);
