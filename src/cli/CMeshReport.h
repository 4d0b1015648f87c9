#pragma once
// The plain report of `quorvane-cli info`: one fact per line, groups and materials indented.

#include <iosfwd>
#include <string>

class CMesh;

void PrintMeshReport(const CMesh& mesh, const std::string& format, std::ostream& out);
