#pragma once
// What a name chooser returns when the user closes it with OK or Preview: the entry shown as
// selected, else the first entry equal to the typed text ignoring case.

#include "platform/CPrompter.h"

#include <string>
#include <vector>

class CNameListChoice {
public:
    // The index selected when the chooser opens: the requested one when it names an entry,
    // otherwise -1 (nothing selected, empty edit field).
    static int InitialSelection(const std::vector<std::string>& names, int initial);

    // The first entry equal to text when ASCII letters are compared ignoring case; -1 for none.
    static int FindIgnoringCase(const std::vector<std::string>& names, const std::string& text);

    // The chooser's answer with the given closing code. selection is the combo box's current
    // entry; it counts only while the edit field still shows that entry's exact text, since
    // typing over it leaves no entry selected. When an entry is chosen the answer's text is
    // the entry itself, so callers that compare names exactly find it; otherwise it is the
    // typed text and the index is -1.
    static NameListAnswer Resolve(const std::vector<std::string>& names, int selection,
                                  const std::string& text, int code);
};
