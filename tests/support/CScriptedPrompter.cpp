/*
 * Turns each question the program asks into one record and one queued answer, then translates that
 * answer into the operation's own return type. All operations go through Next, so answers are used
 * strictly in the order they were queued, whatever kind of question comes up. Nothing matches an
 * answer to a question: a test has to queue them in the order the program asks. Fields of an
 * answer that an operation does not read are silently ignored.
 */
#include "CScriptedPrompter.h"

std::vector<std::string> CScriptedPrompter::Captions() const {
    std::vector<std::string> captions;
    for (const PromptRecord& record : m_questions) {
        captions.push_back(record.caption);
    }
    return captions;
}

// Records before looking at the queue, so a question that finds no answer still shows up in
// Questions().
ScriptedAnswer CScriptedPrompter::Next(PromptRecord record) {
    m_questions.push_back(std::move(record));
    if (m_answers.empty()) {
        ScriptedAnswer cancel;
        cancel.ok = false;
        return cancel;
    }
    ScriptedAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// The reply is dropped, but a queued one is still used up: with answers queued behind a message
// box, the test must queue one for the box too.
void CScriptedPrompter::MessageOk(const std::string& text) {
    Next({"MessageOk", text, {}, {}});
}

bool CScriptedPrompter::MessageOkCancel(const std::string& text) {
    return Next({"MessageOkCancel", text, {}, {}}).ok;
}

void CScriptedPrompter::Information(const std::string& text) {
    Next({"Information", text, {}, {}});
}

// Reads only the choice and ignores ok, so QueueOk() here still yields Cancel.
SaveChoice CScriptedPrompter::AskSaveChanges(const std::string& text) {
    return Next({"AskSaveChanges", text, {}, {}}).choice.value_or(SaveChoice::Cancel);
}

// The initial text is recorded but never returned: an OK without text gives an empty string.
std::optional<std::string> CScriptedPrompter::AskName(const std::string& caption,
                                                      const std::string& initial) {
    ScriptedAnswer answer = Next({"AskName", caption, {}, initial});
    if (!answer.ok) {
        return std::nullopt;
    }
    return answer.text;
}

static NameListAnswer ToNameListAnswer(const ScriptedAnswer& answer,
                                       const std::vector<std::string>& names) {
    NameListAnswer result;
    // An explicit code wins over ok, even when ok is false.
    result.code = answer.code != 0 ? answer.code : (answer.ok ? PROMPT_OK : PROMPT_CANCEL);
    if (result.code == PROMPT_CANCEL) {
        return result;
    }
    result.index = answer.index;
    result.text = answer.text;
    // Lets a test answer by index alone: with names {"a", "b"}, QueueIndex(1) gives PROMPT_OK,
    // index 1 and text "b". Text set in the answer is kept, and an index outside the list leaves
    // the text empty.
    if (result.text.empty() && result.index >= 0 && result.index < static_cast<int>(names.size())) {
        result.text = names[static_cast<std::size_t>(result.index)];
    }
    return result;
}

NameListAnswer CScriptedPrompter::ChooseName(const NameListRequest& request) {
    return ToNameListAnswer(
        Next({"ChooseName", request.caption, request.names, {}, request.initial}), request.names);
}

NameListAnswer CScriptedPrompter::ChooseImage(const ImageListRequest& request) {
    std::string extra = request.preview ? "preview" : "";
    return ToNameListAnswer(
        Next({"ChooseImage", request.caption, request.names, extra, request.initial}),
        request.names);
}

FrameTreeAnswer CScriptedPrompter::ChooseFrame(const FrameTreeRequest& request) {
    ScriptedAnswer answer = Next({"ChooseFrame", request.caption, request.names, {}});
    FrameTreeAnswer result;
    // Cancel returns the answer type's defaults; code and index of the scripted answer play no
    // part here.
    if (!answer.ok) {
        return result;
    }
    result.code = PROMPT_OK;
    result.data = answer.data;
    result.text = answer.text;
    return result;
}

bool CScriptedPrompter::AskImportOption() {
    return Next({"AskImportOption", "Please choose an import option:", {}, {}}).ok;
}

std::optional<unsigned> CScriptedPrompter::AskPolygonCount() {
    ScriptedAnswer answer = Next({"AskPolygonCount", "Enter desired polygon count:", {}, {}});
    if (!answer.ok) {
        return std::nullopt;
    }
    // A plain OK stands for 200; otherwise only the first number counts.
    return answer.numbers.empty() ? 200u : static_cast<unsigned>(answer.numbers.front());
}

bool CScriptedPrompter::Reorder(const std::string& caption, std::vector<std::string>& list,
                                int /*initial*/) {
    // The record copies the list as the caller passed it, before the answer replaces it.
    ScriptedAnswer answer = Next({"Reorder", caption, list, {}});
    if (answer.ok) {
        // Replaces the whole list, so an OK queued without one leaves it empty.
        list = answer.list;
    }
    return answer.ok;
}

bool CScriptedPrompter::AdjustRigidBones(std::vector<std::string>& stretch,
                                         std::vector<std::string>& rigid) {
    ScriptedAnswer answer = Next({"AdjustRigidBones", "Adjust bone rigidity:", stretch, {}});
    if (answer.ok) {
        stretch = answer.list;
        rigid = answer.list2;
    }
    return answer.ok;
}

// Shared by both property questions; kind doubles as caption, and the old value is recorded as
// text. On OK an answer without numbers keeps value, while attributes is always overwritten, with
// 0 unless the test set it. Cancel changes neither.
bool CScriptedPrompter::EditProperties(const char* kind, int& value, std::uint32_t& attributes) {
    ScriptedAnswer answer = Next({kind, kind, {}, std::to_string(value)});
    if (answer.ok) {
        if (!answer.numbers.empty()) {
            value = answer.numbers.front();
        }
        attributes = answer.attributes;
    }
    return answer.ok;
}

bool CScriptedPrompter::EditJointProperties(int& jointGroup, std::uint32_t& attributes) {
    return EditProperties("EditJointProperties", jointGroup, attributes);
}

bool CScriptedPrompter::EditGroupProperties(int& damageJoint, std::uint32_t& attributes) {
    return EditProperties("EditGroupProperties", damageJoint, attributes);
}

bool CScriptedPrompter::ChooseControlDevice(int& object, int& type, int& device) {
    ScriptedAnswer answer = Next({"ChooseControlDevice", "Control Device", {}, {}});
    // The three values are taken together or not at all; with another count the arguments stay as
    // they were, yet OK is still returned.
    if (answer.ok && answer.numbers.size() == 3) {
        object = answer.numbers[0];
        type = answer.numbers[1];
        device = answer.numbers[2];
    }
    return answer.ok;
}

std::optional<std::string> CScriptedPrompter::AskOpenFile(const FileRequest& request) {
    ScriptedAnswer answer = Next({"AskOpenFile", "Open", {}, request.filter});
    if (!answer.ok) {
        return std::nullopt;
    }
    // The answer's text is the path, passed on without checking that such a file exists.
    return answer.text;
}

std::optional<std::string> CScriptedPrompter::AskSaveFile(const FileRequest& request) {
    ScriptedAnswer answer = Next({"AskSaveFile", "Save As", {}, request.filter});
    if (!answer.ok) {
        return std::nullopt;
    }
    return answer.text;
}

void CScriptedPrompter::ShowAbout() {
    Next({"ShowAbout", "About", {}, {}});
}
