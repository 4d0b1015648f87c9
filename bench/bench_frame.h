#pragma once
// A main frame for benchmarks, with seams that answer no question: a command that asks one
// ends as if the user cancelled it.

#include "app/CMainFrame.h"
#include "kit/C3dOffscreenWnd.h"
#include "platform/CMemorySettings.h"
#include "platform/CPrompter.h"
#include "platform/CRecordingStatusSink.h"

// Answers Cancel (or no) to every question; a refresh asks none.
class CancellingPrompter : public CPrompter {
public:
    void MessageOk(const std::string&) override {}
    bool MessageOkCancel(const std::string&) override { return false; }
    void Information(const std::string&) override {}
    SaveChoice AskSaveChanges(const std::string&) override { return SaveChoice::Cancel; }
    std::optional<std::string> AskName(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    NameListAnswer ChooseName(const NameListRequest&) override { return {}; }
    NameListAnswer ChooseImage(const ImageListRequest&) override { return {}; }
    FrameTreeAnswer ChooseFrame(const FrameTreeRequest&) override { return {}; }
    bool AskImportOption() override { return false; }
    std::optional<unsigned> AskPolygonCount() override { return std::nullopt; }
    bool Reorder(const std::string&, std::vector<std::string>&, int) override { return false; }
    bool AdjustRigidBones(std::vector<std::string>&, std::vector<std::string>&) override {
        return false;
    }
    bool EditJointProperties(int&, std::uint32_t&) override { return false; }
    bool EditGroupProperties(int&, std::uint32_t&) override { return false; }
    bool ChooseControlDevice(int&, int&, int&) override { return false; }
    std::optional<std::string> AskOpenFile(const FileRequest&) override { return std::nullopt; }
    std::optional<std::string> AskSaveFile(const FileRequest&) override { return std::nullopt; }
    void ShowAbout() override {}
};

// The main frame and its seams; the frame's meshes are too large for the stack.
struct BenchFrame {
    CancellingPrompter prompter;
    CMemorySettings settings;
    CRecordingStatusSink status;
    C3dOffscreenWnd wnd;
    CMainFrame frame{prompter, settings, status, wnd};
};
