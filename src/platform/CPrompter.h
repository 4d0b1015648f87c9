#pragma once
// The question seam: every question the program asks the user goes through a CPrompter.
// The program answers with real dialogs (gui/CQtPrompter); tests answer from a script
// (tests/support/CScriptedPrompter). Core code never shows a window itself.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Dialog result codes shared by every modal question.
constexpr int PROMPT_OK = 1;
constexpr int PROMPT_CANCEL = 2;
constexpr int PROMPT_PREVIEW = 1002; // the image chooser's "&Preview" button

// The answers to the question asked before unsaved work would be thrown away.
enum class SaveChoice { Save, Discard, Cancel };

// The default caption of the name choosers.
inline constexpr const char* PROMPT_DEFAULT_LIST_CAPTION = "Type or select name of item to load:";

struct NameListRequest {
    std::string caption = PROMPT_DEFAULT_LIST_CAPTION;
    std::vector<std::string> names;
    int limit = 256; // edit-field length limit
    int initial = 0; // index selected when the dialog opens
};

struct NameListAnswer {
    int code = PROMPT_CANCEL; // PROMPT_OK, PROMPT_CANCEL or (image chooser) PROMPT_PREVIEW
    int index = -1;           // chosen entry, -1 when the text matched none
    std::string text;         // the combo box's text
};

// An image shown in the image chooser's preview area: 24-bit RGB rows, top row first.
struct PreviewImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct ImageListRequest : NameListRequest {
    std::optional<PreviewImage> preview; // none: the built-in preview bitmap
};

struct FrameTreeRequest {
    std::string caption = "Select the name of a frame to load:";
    std::vector<std::string> names;
    bool sortGroups = false;
};

struct FrameTreeAnswer {
    int code = PROMPT_CANCEL;
    int data = -1; // frame number >= 0, -1 root/none, -(g + 2) for group g
    std::string text;
};

// Filter text in the program's own form: "Name|*.ext|...|All Files (*.*)|*.*||".
struct FileRequest {
    std::string filter;
    std::string defaultExtension; // without the dot; empty for none
    std::string initialPath;
    bool mustExist = false;
};

class CPrompter {
public:
    virtual ~CPrompter() = default;

    // Message boxes.
    virtual void MessageOk(const std::string& text) = 0;
    virtual bool MessageOkCancel(const std::string& text) = 0; // true on OK
    virtual void Information(const std::string& text) = 0;
    // The three-way box "Save" (the default), "Discard", "Cancel"; closing the box cancels.
    virtual SaveChoice AskSaveChanges(const std::string& text) = 0;

    // CNameDlg: edited text, or none on Cancel.
    virtual std::optional<std::string> AskName(const std::string& caption,
                                               const std::string& initial) = 0;
    // CNameListDlg and its derived choosers.
    virtual NameListAnswer ChooseName(const NameListRequest& request) = 0;
    // CImageListDlg: one opening of the dialog; the caller runs the Preview loop.
    virtual NameListAnswer ChooseImage(const ImageListRequest& request) = 0;
    // CFrameTreeDlg.
    virtual FrameTreeAnswer ChooseFrame(const FrameTreeRequest& request) = 0;
    // CImportOptionDlg: true for "Load All", false for "Select Frame" (or closing the box).
    virtual bool AskImportOption() = 0;
    // CPolygonCountDlg: 0..32767, or none on Cancel.
    virtual std::optional<unsigned> AskPolygonCount() = 0;
    // CReorderDlg: list rewritten in the new order on OK.
    virtual bool Reorder(const std::string& caption, std::vector<std::string>& list,
                         int initial) = 0;
    // CRigidBonesDlg: both lists rewritten on OK.
    virtual bool AdjustRigidBones(std::vector<std::string>& stretch,
                                  std::vector<std::string>& rigid) = 0;
    // CJointPropertiesDlg and CGroupPropertiesDlg: values rewritten on OK.
    virtual bool EditJointProperties(int& jointGroup, std::uint32_t& attributes) = 0;
    virtual bool EditGroupProperties(int& damageJoint, std::uint32_t& attributes) = 0;
    // CControlDeviceDlg: object 0/1, type 0/1, device 0/1/2, rewritten on OK.
    virtual bool ChooseControlDevice(int& object, int& type, int& device) = 0;
    // File dialogs: the chosen path, or none on Cancel.
    virtual std::optional<std::string> AskOpenFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> AskSaveFile(const FileRequest& request) = 0;
    // CAboutDlg, with its looping sound while open.
    virtual void ShowAbout() = 0;
};
