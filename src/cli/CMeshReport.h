#pragma once
// The plain report of `quorvane-cli info`: one fact per line, groups and materials indented.

#include <iosfwd>
#include <string>

class CMesh;

void PrintMeshReport(const CMesh& mesh, const std::string& format, std::ostream& out);

// What a project or model file holds beside its meshes: "textures: N" with a line per texture
// ("  i name=... size=WxH"), then "events: N" with a line per event ("  i name=..."). False,
// nothing printed, when the file cannot be read that far.
bool PrintScmContents(const std::string& path, std::ostream& out);

// What a package holds: "skelmodels: N" with a line per SkelModel ("  i name=..."), the meshes
// of SkelModel model (counted from 0 in that list) as "meshes: N", its textures as "textures: N"
// ("  i name=... size=WxH"; 0x0 for one that cannot be read) and the events of the model's
// sequences as "events: N". False, nothing printed, when the package cannot be read that far.
bool PrintPackageContents(const std::string& path, int model, std::ostream& out);
