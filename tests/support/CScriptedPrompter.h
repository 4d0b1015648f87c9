#pragma once
// Test double of the question seam: answers from a queue and records every question, so a test
// can assert what the program asked ("the box said 'Can't undo.'"). An empty queue answers Cancel.

#include "platform/CPrompter.h"

#include <deque>

struct ScriptedAnswer {
    bool ok = true;               // OK rather than Cancel
    int code = 0;                 // explicit result code (PROMPT_PREVIEW); 0 derives it from ok
    int index = -1;               // name lists
    int data = -1;                // frame tree
    std::string text;             // names, chosen text, file paths
    std::vector<int> numbers;     // property and control-device values
    std::uint32_t attributes = 0; // property dialogs
    std::vector<std::string> list, list2; // reorder, rigid bones
    std::optional<SaveChoice> choice;     // the three-way save question; none cancels
};

struct PromptRecord {
    std::string kind;    // the CPrompter operation, e.g. "MessageOk"
    std::string caption; // caption, or message text for message boxes
    std::vector<std::string> list;
    std::string extra; // initial text, file filter
    int initial = -1;  // the entry a list dialog opens with
};

class CScriptedPrompter : public CPrompter {
public:
    void Queue(ScriptedAnswer answer) { m_answers.push_back(std::move(answer)); }
    void QueueOk() { Queue(ScriptedAnswer{}); }
    void QueueCancel() {
        ScriptedAnswer answer;
        answer.ok = false;
        Queue(answer);
    }
    void QueueText(const std::string& text) {
        ScriptedAnswer answer;
        answer.text = text;
        Queue(answer);
    }
    void QueueChoice(SaveChoice choice) {
        ScriptedAnswer answer;
        answer.choice = choice;
        Queue(answer);
    }
    void QueueIndex(int index) {
        ScriptedAnswer answer;
        answer.index = index;
        Queue(answer);
    }

    const std::vector<PromptRecord>& Questions() const { return m_questions; }
    // The captions or message texts asked, in order.
    std::vector<std::string> Captions() const;
    std::size_t Pending() const { return m_answers.size(); }

    void MessageOk(const std::string& text) override;
    bool MessageOkCancel(const std::string& text) override;
    void Information(const std::string& text) override;
    SaveChoice AskSaveChanges(const std::string& text) override;
    std::optional<std::string> AskName(const std::string& caption,
                                       const std::string& initial) override;
    NameListAnswer ChooseName(const NameListRequest& request) override;
    NameListAnswer ChooseImage(const ImageListRequest& request) override;
    FrameTreeAnswer ChooseFrame(const FrameTreeRequest& request) override;
    bool AskImportOption() override;
    std::optional<unsigned> AskPolygonCount() override;
    bool Reorder(const std::string& caption, std::vector<std::string>& list, int initial) override;
    bool AdjustRigidBones(std::vector<std::string>& stretch,
                          std::vector<std::string>& rigid) override;
    bool EditJointProperties(int& jointGroup, std::uint32_t& attributes) override;
    bool EditGroupProperties(int& damageJoint, std::uint32_t& attributes) override;
    bool ChooseControlDevice(int& object, int& type, int& device) override;
    std::optional<std::string> AskOpenFile(const FileRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileRequest& request) override;
    void ShowAbout() override;

private:
    ScriptedAnswer Next(PromptRecord record);
    bool EditProperties(const char* kind, int& value, std::uint32_t& attributes);

    std::deque<ScriptedAnswer> m_answers;
    std::vector<PromptRecord> m_questions;
};
