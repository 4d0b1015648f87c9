#include "formats/ScmMeshChoice.h"

#include "formats/CScmFile.h"
#include "platform/CPrompter.h"

bool ChooseScmMesh(CScmFile& file, CPrompter& prompter, int& chosen, std::string& reason) {
    reason.clear();
    NameListRequest request;
    int count = 0;
    if (!file.ListMeshes(count, request.names)) {
        reason = file.Error();
        return false;
    }
    if (count == 0) {
        reason = "the file holds no mesh";
        return false;
    }
    chosen = 0;
    if (count == 1) {
        return true;
    }
    request.caption = "Type or select name of mesh to load";
    NameListAnswer answer = prompter.ChooseName(request);
    if (answer.code != PROMPT_OK) {
        return false;
    }
    if (answer.index < 0 || answer.index >= count) {
        reason = "the file has no mesh '" + answer.text + "'";
        return false;
    }
    chosen = answer.index;
    return true;
}
