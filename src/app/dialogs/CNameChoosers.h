#pragma once
// The derived name choosers: the general chooser with a fixed caption and an edit field of at
// most 32 characters. Fill a NameListRequest (or an ImageListRequest) with one of them.

#include "platform/CPrompter.h"

enum class NameChooser { Bone, Joint, Mesh, Model, Texture };

inline constexpr int CHOOSER_NAME_LIMIT = 32;

class CNameChoosers {
public:
    // The chooser's caption, e.g. "Type or select name of bone:".
    static const char* Caption(NameChooser chooser);
    // Sets the request's caption and limit; names and initial selection are left as they are.
    static void Apply(NameChooser chooser, NameListRequest& request);
};
