#pragma once
// The SkelModel of a package that an import reads (the only one, or the one the user names) and
// the mesh of it (the only one, or the one the user picks by name).

#include <string>

class CPackageFile;
class CPrompter;

// model receives the SkelModel's 1-based export. False on a cancelled pick (reason empty), or
// with reason set when the package cannot be read or holds no SkelModel.
bool ChoosePackageModel(CPackageFile& file, CPrompter& prompter, int& model, std::string& reason);

// The model as ChoosePackageModel gives it and mesh the index of its mesh to read; false as
// there, or with reason set when the model has no mesh or none of the typed name.
bool ChoosePackageMesh(CPackageFile& file, CPrompter& prompter, int& model, int& mesh,
                       std::string& reason);
