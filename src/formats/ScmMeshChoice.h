#pragma once
// The mesh of a project or model file that an import reads: the only one, or the one the user
// picks by name.

#include <string>
#include <vector>

class CPrompter;
class CScmFile;

// chosen receives the mesh's index. False on a cancelled pick (reason empty), or with reason set
// when the file cannot be listed, holds no mesh or has no mesh of the typed name.
bool ChooseScmMesh(CScmFile& file, CPrompter& prompter, int& chosen, std::string& reason);

// The pick among the meshes of holder ("the file", "the model") named names, without a question
// when there is one; false as ChooseScmMesh says.
bool PickMeshByName(CPrompter& prompter, const std::vector<std::string>& names,
                    const std::string& holder, int& chosen, std::string& reason);
