/*
 * Settles which entry of a name list is meant, from the index of the selection and the text in the
 * edit field. Indexes pass the same bounds check on opening and on closing, and -1 stands for no
 * entry.
 */
#include "CNameListChoice.h"

#include "platform/AsciiCase.h"

static bool IsEntry(const std::vector<std::string>& names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < names.size();
}

int CNameListChoice::InitialSelection(const std::vector<std::string>& names, int initial) {
    return IsEntry(names, initial) ? initial : -1;
}

int CNameListChoice::FindIgnoringCase(const std::vector<std::string>& names,
                                      const std::string& text) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (EqualIgnoringCase(names[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

NameListAnswer CNameListChoice::Resolve(const std::vector<std::string>& names, int selection,
                                        const std::string& text, int code) {
    NameListAnswer answer;
    answer.code = code;
    // With the entries "Arm" and "arm", selection 1 and text "arm" give 1; a search ignoring case
    // alone would give 0.
    bool selectionShown =
        IsEntry(names, selection) && names[static_cast<std::size_t>(selection)] == text;
    answer.index = selectionShown ? selection : FindIgnoringCase(names, text);
    answer.text = answer.index >= 0 ? names[static_cast<std::size_t>(answer.index)] : text;
    return answer;
}
