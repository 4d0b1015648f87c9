#pragma once
// The textures command of quorvane-cli, over the program's own texture loading.
//
// `textures FILE [--export DIR]` reads the textures of FILE into the texture library: the one
// image of a BMP, PCX or TGA file, or every texture of the materials of a project or model file's
// mesh (the first one unless the mesh chooser is answered otherwise). It prints `textures: N`,
// then "  <index> name=<name> size=<W>x<H>" per texture; with --export each texture is written as
// DIR/<file name>.tga (DIR made when missing) and "wrote PATH" printed for each.
//
// Returns the tool's exit codes: 0 success; 1 a refused file, a texture of it that could not be
// read, or a file that could not be written, the reason on err after the rest is done.

#include <iosfwd>
#include <string>
#include <vector>

struct CliOptions;

int RunTexturesCommand(const CliOptions& options, std::ostream& out, std::ostream& err);

// A file name (without extension) for each texture name, in order: '/', '\' and control
// characters become '_', an empty name becomes "texture", "." and ".." become underscores, and a
// name already given out (ignoring ASCII case, as some file systems do) gets "-2", "-3"... so that
// no two textures are written over each other.
std::vector<std::string> TextureFileNames(const std::vector<std::string>& names);
