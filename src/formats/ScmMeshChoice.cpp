/*
 * Settles which mesh an import reads. ChooseScmMesh gets the names from an open file and
 * PickMeshByName does the choosing, which the package import shares.
 */
#include "formats/ScmMeshChoice.h"

#include "formats/CScmFile.h"
#include "platform/CPrompter.h"

bool ChooseScmMesh(CScmFile& file, CPrompter& prompter, int& chosen, std::string& reason) {
    reason.clear();
    int count = 0;
    std::vector<std::string> names;
    if (!file.ListMeshes(count, names)) {
        reason = file.Error();
        return false;
    }
    return PickMeshByName(prompter, names, "the file", chosen, reason);
}

bool PickMeshByName(CPrompter& prompter, const std::vector<std::string>& names,
                    const std::string& holder, int& chosen, std::string& reason) {
    reason.clear();
    const int count = static_cast<int>(names.size());
    if (count == 0) {
        reason = holder + " holds no mesh";
        return false;
    }
    // Also the value left behind when a pick among several is cancelled or refused, so callers
    // must test the result and not the index.
    chosen = 0;
    if (count == 1) {
        return true;
    }
    NameListRequest request;
    request.caption = "Type or select name of mesh to load";
    request.names = names;
    NameListAnswer answer = prompter.ChooseName(request);
    if (answer.code != PROMPT_OK) {
        return false;
    }
    // With three meshes only 0 to 2 pass; any other index is refused, quoting the typed text.
    if (answer.index < 0 || answer.index >= count) {
        reason = holder + " has no mesh '" + answer.text + "'";
        return false;
    }
    chosen = answer.index;
    return true;
}
