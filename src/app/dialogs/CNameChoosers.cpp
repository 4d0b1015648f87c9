/*
 * Supplies the caption for a kind of name chooser and writes it, with the shared length limit,
 * into a request.
 */
#include "CNameChoosers.h"

const char* CNameChoosers::Caption(NameChooser chooser) {
    switch (chooser) {
    case NameChooser::Bone:
        return "Type or select name of bone:";
    case NameChooser::Joint:
        return "Type or select name of joint:";
    case NameChooser::Mesh:
        return "Type or select name of mesh to load";
    case NameChooser::Model:
        return "Type or select name of model to load";
    case NameChooser::Texture:
        return "Type or select name of texture to load";
    }
    // Reached only by a value that matches none of the enumerators.
    return PROMPT_DEFAULT_LIST_CAPTION;
}

void CNameChoosers::Apply(NameChooser chooser, NameListRequest& request) {
    request.caption = Caption(chooser);
    request.limit = CHOOSER_NAME_LIMIT;
}
