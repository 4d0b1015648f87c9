#pragma once
// Answers the program's questions from command-line options, or with each dialog's default, so
// the commands run unattended. Message boxes are written to the error stream.

#include "platform/CPrompter.h"

#include <iosfwd>

struct CliAnswers {
    int object = -1;      // --object K: the frame to import when a file holds several, or a
                          // package's SkelModel (counted from 0 in the package's list)
    bool loadAll = false; // --all
    std::string meshName = "mesh";
    int frame = 0;      // --frame K: for frame and list choosers
    std::string choice; // --sequence S: chosen by name in list choosers
};

class CCliPrompter : public CPrompter {
public:
    CCliPrompter(CliAnswers answers, std::ostream& err)
        : m_answers(std::move(answers)), m_err(err) {}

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
    NameListAnswer ChooseFromList(const std::vector<std::string>& names) const;
    NameListAnswer ChooseModel(const std::vector<std::string>& names);

    CliAnswers m_answers;
    std::ostream& m_err;
    // Once --object chose a package's SkelModel it no longer chooses frames.
    bool m_objectChoseModel = false;
};
