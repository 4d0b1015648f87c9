#pragma once
// The program's answer to every question: message boxes captioned "Quorvane", the dialogs of
// gui/dialogs and the toolkit's file dialogs. Each call shows one modal window over the parent
// and returns when the user has closed it.

#include "platform/CPrompter.h"

class QWidget;

class CQtPrompter : public CPrompter {
public:
    // parent: the window the questions are shown over (none: centred on the screen).
    explicit CQtPrompter(QWidget* parent = nullptr);

    void SetParentWidget(QWidget* parent) { m_parent = parent; }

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
    // The filters in the request's order, the default extension added to a name typed without
    // one, an existing file required when mustExist is set. Saving over an existing file asks
    // the user first, as file dialogs on this platform do. Paths are in the file system's bytes.
    std::optional<std::string> AskOpenFile(const FileRequest& request) override;
    std::optional<std::string> AskSaveFile(const FileRequest& request) override;
    void ShowAbout() override;

private:
    std::optional<std::string> AskFile(const FileRequest& request, bool save);

    QWidget* m_parent;
};
