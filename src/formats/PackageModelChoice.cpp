/*
 * Settles the model first and then one of its meshes by name; a failed step ends the choice and
 * its reason goes up unchanged.
 */
#include "formats/PackageModelChoice.h"

#include "formats/CPackageFile.h"
#include "formats/ScmMeshChoice.h"

#include <vector>

bool ChoosePackageModel(CPackageFile& file, CPrompter& prompter, int& model, std::string& reason) {
    reason.clear();
    // Has to precede GetDefaultObject, which may need to ask the user.
    file.SetPrompter(&prompter);
    if (!file.GetDefaultObject(model)) {
        // This error stands for a cancelled pick, so reason stays empty.
        if (file.Error() != CPackageFile::NO_MODEL_CHOSEN) {
            reason = file.Error();
        }
        return false;
    }
    return true;
}

bool ChoosePackageMesh(CPackageFile& file, CPrompter& prompter, int& model, int& mesh,
                       std::string& reason) {
    if (!ChoosePackageModel(file, prompter, model, reason)) {
        return false;
    }
    int count = 0;
    std::vector<std::string> names;
    if (!file.ListPackageMeshes(count, names, model)) {
        reason = file.Error();
        return false;
    }
    return PickMeshByName(prompter, names, "the model", mesh, reason);
}
