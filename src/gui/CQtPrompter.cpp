/*
 * Puts the program's questions to the user through modal Qt dialogs and turns each outcome into a
 * plain return value. The methods that use a dialog class build it as a local object over
 * m_parent, run exec, which blocks until the dialog closes, and read the result before the object
 * is destroyed. Text for message boxes and file filters passes through CDialogText::ToQt, while
 * file paths use QFile's own encoding functions. Opening and saving share AskFile, and the two
 * property editors share RunProperties.
 */
#include "CQtPrompter.h"

#include "app/dialogs/CFileFilter.h"
#include "gui/dialogs/CAboutDlg.h"
#include "gui/dialogs/CControlDeviceDlg.h"
#include "gui/dialogs/CDialogText.h"
#include "gui/dialogs/CFrameTreeDlg.h"
#include "gui/dialogs/CGroupPropertiesDlg.h"
#include "gui/dialogs/CImageListDlg.h"
#include "gui/dialogs/CImportOptionDlg.h"
#include "gui/dialogs/CJointPropertiesDlg.h"
#include "gui/dialogs/CMessageBox.h"
#include "gui/dialogs/CNameDlg.h"
#include "gui/dialogs/CNameListDlg.h"
#include "gui/dialogs/CPolygonCountDlg.h"
#include "gui/dialogs/CReorderDlg.h"
#include "gui/dialogs/CRigidBonesDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

// m_parent is read anew at each question, so a parent set later through SetParentWidget applies
// from the next dialog on.
CQtPrompter::CQtPrompter(QWidget* parent) : m_parent(parent) {}

void CQtPrompter::MessageOk(const std::string& text) {
    CMessageBox::Ok(m_parent, CDialogText::ToQt(text));
}

bool CQtPrompter::MessageOkCancel(const std::string& text) {
    return CMessageBox::OkCancel(m_parent, CDialogText::ToQt(text));
}

void CQtPrompter::Information(const std::string& text) {
    CMessageBox::Information(m_parent, CDialogText::ToQt(text));
}

SaveChoice CQtPrompter::AskSaveChanges(const std::string& text) {
    return CMessageBox::SaveDiscardCancel(m_parent, CDialogText::ToQt(text));
}

std::optional<std::string> CQtPrompter::AskName(const std::string& caption,
                                                const std::string& initial) {
    CNameDlg dialog(caption, initial, m_parent);
    // Nullopt stands for a dialog that was not accepted, which keeps it distinct from an accepted
    // text, even an empty one.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Text();
}

NameListAnswer CQtPrompter::ChooseName(const NameListRequest& request) {
    CNameListDlg dialog(request, m_parent);
    // The exec result is ignored here and in the next two choosers: the answer is read however the
    // dialog closed, so a cancel has to show in the answer itself.
    dialog.exec();
    return dialog.Answer();
}

NameListAnswer CQtPrompter::ChooseImage(const ImageListRequest& request) {
    CImageListDlg dialog(request, m_parent);
    dialog.exec();
    return dialog.Answer();
}

FrameTreeAnswer CQtPrompter::ChooseFrame(const FrameTreeRequest& request) {
    CFrameTreeDlg dialog(request, m_parent);
    dialog.exec();
    return dialog.Answer();
}

bool CQtPrompter::AskImportOption() {
    CImportOptionDlg dialog(m_parent);
    // Closing the dialog in any way other than accepting it gives false, so the caller cannot tell
    // a cancel from a refusal.
    return dialog.exec() == QDialog::Accepted;
}

std::optional<unsigned> CQtPrompter::AskPolygonCount() {
    CPolygonCountDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Count();
}

bool CQtPrompter::Reorder(const std::string& caption, std::vector<std::string>& list, int initial) {
    CReorderDlg dialog(caption, list, initial, m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The new order is written to the caller's list only after acceptance; on false this method
    // has assigned nothing.
    list = dialog.Items();
    return true;
}

bool CQtPrompter::AdjustRigidBones(std::vector<std::string>& stretch,
                                   std::vector<std::string>& rigid) {
    CRigidBonesDlg dialog(stretch, rigid, m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Both lists are replaced together, so the caller never gets one edited list beside one old
    // one.
    stretch = dialog.Stretch();
    rigid = dialog.Rigid();
    return true;
}

// Both property dialogs hand their values back the same way.
static bool RunProperties(CPropertiesDlg& dialog, int& number, std::uint32_t& attributes) {
    // Works through the common base class, so one routine serves both dialogs. The references are
    // assigned only on acceptance.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    number = dialog.Number();
    attributes = dialog.Attributes();
    return true;
}

bool CQtPrompter::EditJointProperties(int& jointGroup, std::uint32_t& attributes) {
    CJointPropertiesDlg dialog(jointGroup, attributes, m_parent);
    // The same variables supply the dialog's starting values and receive the edited ones.
    return RunProperties(dialog, jointGroup, attributes);
}

bool CQtPrompter::EditGroupProperties(int& damageJoint, std::uint32_t& attributes) {
    CGroupPropertiesDlg dialog(damageJoint, attributes, m_parent);
    return RunProperties(dialog, damageJoint, attributes);
}

bool CQtPrompter::ChooseControlDevice(int& object, int& type, int& device) {
    CControlDeviceDlg dialog(object, type, device, m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    dialog.Values(object, type, device);
    return true;
}

std::optional<std::string> CQtPrompter::AskOpenFile(const FileRequest& request) {
    return AskFile(request, false);
}

std::optional<std::string> CQtPrompter::AskSaveFile(const FileRequest& request) {
    return AskFile(request, true);
}

std::optional<std::string> CQtPrompter::AskFile(const FileRequest& request, bool save) {
    // The toolkit's own dialog rather than the desktop's: it honours the filters' case-blind
    // matching, the default extension and the overwrite question the same way everywhere.
    QFileDialog dialog(m_parent, save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The mode depends on mustExist alone, not on save: without it, even an open request can
    // return the name of a file that does not exist.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& filter : CFileFilter::ToToolkitFilters(request.filter)) {
        filters.append(CDialogText::ToQt(filter));
    }
    // An empty filter list leaves the dialog's default filter in place.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    // The toolkit drops a leading dot itself, so ".bmp" and "bmp" both work.
    dialog.setDefaultSuffix(CDialogText::ToQt(request.defaultExtension));
    if (!request.initialPath.empty()) {
        QFileInfo initial(QFile::decodeName(request.initialPath.c_str()));
        // An existing directory is opened with no name selected. Anything else, a missing path
        // included, is split: "/models/tank.x" opens "/models" with "tank.x" filled in.
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }
    // The empty check protects the front() call below, which needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // encodeName reverses the decodeName used for the initial path, so a returned path can be
    // passed back as the next initialPath.
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

void CQtPrompter::ShowAbout() {
    CAboutDlg dialog(m_parent);
    dialog.exec();
}
