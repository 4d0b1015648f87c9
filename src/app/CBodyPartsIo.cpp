// CMainFrame: reading and writing the body parts, and the File menu commands built on them.
#include "app/CMainFrame.h"

#include "app/CSkeletonCommands.h"
#include "kit/C3dMatrix.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "platform/CPrompter.h"
#include "platform/PathNames.h"
#include "skeleton/CBodyShape.h"

#include <algorithm>
#include <memory>
#include <new>

bool CMainFrame::ConfirmDiscardChanges() {
    if (!m_modified) {
        return true;
    }
    switch (m_prompter.AskSaveChanges(UNSAVED_WORK_QUESTION)) {
    case SaveChoice::Save:
        return SaveAndReport(false, true, "Saved: %s");
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

std::optional<std::string> CMainFrame::ImportBodyParts(const std::string& path,
                                                       MeshIoFailure* failure) {
    MeshIoFailure local;
    MeshIoFailure& result = failure != nullptr ? *failure : local;
    result.reason.clear();
    if (!ConfirmDiscardChanges()) {
        return std::nullopt;
    }
    // The file is chosen here rather than by the import so that a refusal can name it.
    std::optional<std::string> chosen = ChooseModelPath(path, m_prompter, false);
    if (!chosen) {
        return std::nullopt;
    }
    // The current work is only replaced by a model that was read and named in full.
    CMesh imported;
    if (!ImportMesh(imported, *chosen, m_prompter, result)) {
        if (!result.Cancelled()) {
            ShowStatus("Could not read '%s': %s", FileName(*chosen).c_str(), result.reason.c_str());
        }
        return std::nullopt;
    }
    if (!ResetWorkingSet() || !m_model.CopyFrom(imported)) {
        m_model.Clear();
        result.reason = "there is not enough memory";
        ShowStatus("Could not read '%s': %s", FileName(*chosen).c_str(), result.reason.c_str());
        return std::nullopt;
    }
    m_modified = false;
    ShowModelAtRest();
    FrameModel();
    if (m_pModelShape != nullptr) {
        SetSelection(m_pModelShape);
    }
    return m_model.SourcePath();
}

std::optional<std::string> CMainFrame::OpenDocumentFile(const std::string& path,
                                                        MeshIoFailure* failure) {
    std::optional<std::string> opened = ImportBodyParts(path, failure);
    if (opened) {
        m_recentFiles.Add(*opened);
        ShowStatus("Opened: %s", opened->c_str());
    }
    return opened;
}

void CMainFrame::OpenRecentFile(std::size_t index) {
    if (index >= m_recentFiles.Paths().size()) {
        return;
    }
    std::string path = m_recentFiles.Paths()[index];
    MeshIoFailure failure;
    if (!OpenDocumentFile(path, &failure) && !failure.Cancelled()) {
        // An entry that cannot be opened any more would fail the same way every time.
        const std::vector<std::string>& paths = m_recentFiles.Paths();
        auto found = std::find(paths.begin(), paths.end(), path);
        if (found != paths.end()) {
            m_recentFiles.Remove(static_cast<std::size_t>(found - paths.begin()));
        }
    }
}

std::optional<std::string> CMainFrame::SaveModel(const std::string& path, MeshIoFailure* failure) {
    MeshIoFailure local;
    MeshIoFailure& result = failure != nullptr ? *failure : local;
    result.reason.clear();
    if (m_model.VertexCount() == 0) {
        return std::nullopt;
    }
    std::optional<std::string> chosen = ChooseModelPath(path, m_prompter, true);
    if (!chosen) {
        return std::nullopt;
    }
    // The copy goes to the writers in the form the sectioned formats will want; its tables are
    // too large for the stack.
    auto copy = std::unique_ptr<CSectionedMesh>(new (std::nothrow) CSectionedMesh);
    std::optional<std::string> written;
    if (!copy || !copy->CopyFromMesh(m_model)) {
        result.reason = "there is not enough memory";
    } else {
        PlaceSaveCopy(*copy);
        if (!copy->ComputeNormals(true)) {
            result.reason = "there is not enough memory";
        } else {
            written = ExportMesh(*copy, *chosen, m_prompter, result);
        }
    }
    if (!written && !result.Cancelled()) {
        ShowStatus("Could not save '%s': %s", FileName(*chosen).c_str(), result.reason.c_str());
    }
    return written;
}

void CMainFrame::PlaceSaveCopy(CMesh& copy) {
    C3dShape* shape = m_playing ? m_pPosedShape : m_pModelShape;
    if (m_playing && m_animation.FrameCount() > 0) {
        m_animation.ApplyPose(&copy, {}, &m_model, CurrentFrame(), false, PoseRestSkeleton());
    }
    if (shape == nullptr || m_ignorePosition) {
        return;
    }
    C3dMatrix orientation;
    CBodyShape::OrientationMatrix(*shape, m_pScene.get(), orientation);
    copy.TransformVertices(orientation);
    copy.TranslateVertices(shape->GetPosition(m_pScene.get()));
}

void CMainFrame::WriteWithMarkersHidden(const std::function<void()>& write) {
    if (!m_showSkeleton) {
        write();
        return;
    }
    const std::string before = m_statusText;
    const MarkerSelection marker = SelectedMarker();
    HideSkeletonMarkers(*this);
    const unsigned writes = m_statusWrites;
    write();
    // The rebuild reselects and so rewrites the status line; what the command said is put back
    // after it.
    const std::string said = m_statusWrites != writes ? m_statusText : before;
    RefreshModelDisplay(true);
    SelectMarker(marker);
    ShowStatus("%s", said.c_str());
}

bool CMainFrame::SaveAndReport(bool askPath, bool asProject, const char* message) {
    // Without body parts there is nothing to write, and the markers stay as they are.
    if (m_model.VertexCount() == 0) {
        return false;
    }
    bool saved = false;
    WriteWithMarkersHidden([&] {
        std::optional<std::string> written = SaveModel(askPath ? std::string() : m_projectPath);
        if (!written) {
            return;
        }
        saved = true;
        m_recentFiles.Add(*written);
        ShowStatus(message, written->c_str());
        if (asProject) {
            m_projectPath = *written;
            m_modified = false;
        }
    });
    return saved;
}

void CMainFrame::BindFileCommands() {
    m_commands.Bind(ID_FILE_NEW, [this] {
        if (ConfirmDiscardChanges()) {
            ResetWorkingSet();
        }
    });
    m_commands.Bind(ID_IMPORT_BODY_PARTS, [this] { OpenDocumentFile({}); });
    m_commands.Bind(ID_FILE_SAVE, [this] { SaveAndReport(false, true, "Saved: %s"); });
    m_commands.Bind(ID_FILE_SAVE_AS, [this] { SaveAndReport(true, true, "Saved As: %s"); });
    m_commands.Bind(ID_EXPORT_TRIVIAL_MESH, [this] { SaveAndReport(true, false, "Exported: %s"); });
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        m_commands.Bind(static_cast<CommandId>(ID_FILE_MRU_FILE1 + i),
                        [this, i] { OpenRecentFile(static_cast<std::size_t>(i)); });
    }
}
