#include "formats/PackageModelChoice.h"

#include "formats/CPackageFile.h"
#include "platform/CPrompter.h"

#include <vector>

bool ChoosePackageModel(CPackageFile& file, CPrompter& prompter, int& model, std::string& reason) {
    reason.clear();
    file.SetPrompter(&prompter);
    if (!file.GetDefaultObject(model)) {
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
    NameListRequest request;
    int count = 0;
    if (!file.ListPackageMeshes(count, request.names, model)) {
        reason = file.Error();
        return false;
    }
    if (count == 0) {
        reason = "the model holds no mesh";
        return false;
    }
    mesh = 0;
    if (count == 1) {
        return true;
    }
    request.caption = "Type or select name of mesh to load";
    NameListAnswer answer = prompter.ChooseName(request);
    if (answer.code != PROMPT_OK) {
        return false;
    }
    if (answer.index < 0 || answer.index >= count) {
        reason = "the model has no mesh '" + answer.text + "'";
        return false;
    }
    mesh = answer.index;
    return true;
}
