// CMainFrame: reading and writing the body parts, and the File menu commands built on them.
#include "app/CMainFrame.h"

#include "app/CSkeletonCommands.h"
#include "app/CSkeletonExportCommand.h"
#include "formats/CAnimationDispatch.h"
#include "formats/CProjectFile.h"
#include "kit/C3dMatrix.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "mesh/AppendMesh.h"
#include "platform/CPrompter.h"
#include "platform/FormatTable.h"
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

namespace {

// The dialog of "&Load...": project files first, then the model files of the same layout.
FileRequest ProjectRequest() {
    const std::array<ModelFormat, 2> rows = {MODEL_FORMATS[MODEL_KVR], MODEL_FORMATS[MODEL_SCM]};
    FileRequest request;
    request.filter = BuildFilter(rows);
    request.defaultExtension = "kvr";
    request.mustExist = true;
    return request;
}

// The meshes of a file as one set of body parts.
bool JoinMeshes(const ProjectContents& contents, CMesh& joined, MeshIoFailure& failure) {
    for (const std::unique_ptr<CMesh>& mesh : contents.meshes) {
        const bool taken =
            joined.VertexCount() == 0 ? joined.CopyFrom(*mesh) : AppendMesh(joined, *mesh);
        if (!taken) {
            failure.reason = "its meshes hold more than 8192 vertices or triangles together";
            return false;
        }
    }
    if (joined.VertexCount() == 0) {
        failure.reason = "the file holds no mesh with vertices";
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> CMainFrame::LoadProject(const std::string& path,
                                                   MeshIoFailure* failure) {
    MeshIoFailure local;
    MeshIoFailure& result = failure != nullptr ? *failure : local;
    result.reason.clear();
    if (!ConfirmDiscardChanges()) {
        return std::nullopt;
    }
    std::optional<std::string> chosen =
        path.empty() ? m_prompter.AskOpenFile(ProjectRequest()) : std::optional<std::string>(path);
    if (!chosen) {
        return std::nullopt;
    }
    // The file is read whole before anything of the current work is let go.
    auto contents = std::make_unique<ProjectContents>();
    if (!ReadProjectFile(*chosen, *contents, result) || !TakeProject(*contents, *chosen, result)) {
        ShowStatus("Could not read '%s': %s", FileName(*chosen).c_str(), result.reason.c_str());
        return std::nullopt;
    }
    m_recentFiles.Add(m_projectPath);
    ShowStatus("Loaded: %s", m_projectPath.c_str());
    return m_projectPath;
}

bool CMainFrame::TakeProject(ProjectContents& contents, const std::string& path,
                             MeshIoFailure& failure) {
    CMesh joined;
    if (!JoinMeshes(contents, joined, failure)) {
        return false;
    }
    StopPlayback();
    HideSkeletonMarkers(*this);
    if (!ResetWorkingSet() || !m_model.CopyFrom(joined) ||
        !CopyAnimation(contents.skeletonAnim, m_skeletonAnim) ||
        !CopyAnimation(contents.animation, m_animation)) {
        ResetWorkingSet();
        failure.reason = "there is not enough memory";
        return false;
    }
    m_projectPath = FullPath(path);
    m_modified = false;
    ShowModelAtRest();
    ShowSkeletonMarkers(*this);
    FrameModel();
    if (m_pModelShape != nullptr) {
        SetSelection(m_pModelShape);
    }
    return true;
}

std::optional<std::string> CMainFrame::OpenDocumentFile(const std::string& path,
                                                        MeshIoFailure* failure) {
    // A project file is opened whole, as "&Load..." opens it, rather than as its mesh alone.
    if (ClassifyModelExtension(path) == MODEL_KVR) {
        return LoadProject(path, failure);
    }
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

std::optional<std::string> CMainFrame::SaveModel(const std::string& path, MeshIoFailure* failure,
                                                 std::string* notKept) {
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
            ModelExportExtras extras;
            extras.skeleton = &RestSkeleton();
            extras.variableLod = m_variableLod;
            extras.textureOf = [this](const std::string& material) -> const C3dImage* {
                const CKvrTexture* texture = m_textureLibrary.FindTexture(material);
                return texture != nullptr ? &texture->GetImage() : nullptr;
            };
            written = ExportMesh(*copy, *chosen, m_prompter, result, &extras);
            if (notKept != nullptr) {
                *notKept = extras.notKept;
            }
            KeepComputedRecords(*copy);
        }
    }
    if (!written && !result.Cancelled()) {
        ShowStatus("Could not save '%s': %s", FileName(*chosen).c_str(), result.reason.c_str());
    }
    return written;
}

void CMainFrame::KeepComputedRecords(const CMesh& written) {
    // Records the writer had to compute are kept with the model when they name its numbering
    // (nothing was welded or dropped on the way), so the next save writes the same ones at once.
    if (m_model.LodRecords().RecordCount() > 0 || written.LodRecords().RecordCount() == 0 ||
        written.VertexCount() != m_model.VertexCount() ||
        written.TriangleCount() != m_model.TriangleCount() ||
        written.LodRecords().BaseVertexCount() != m_model.VertexCount()) {
        return;
    }
    m_model.LodRecords().CopyFrom(written.LodRecords());
}

void CMainFrame::PlaceSaveCopy(CMesh& copy) {
    C3dShape* shape = m_playing ? m_pPosedShape : m_pModelShape;
    if (m_playing && m_animation.FrameCount() > 0) {
        m_animation.ApplyPose(&copy, {}, &m_model, CurrentFrame(), false, PoseRestSkeleton());
        // The pose leaves absolute positions, whatever form the model is kept in.
        copy.SetJointRelative(false);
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
        std::string notKept;
        std::optional<std::string> written =
            SaveModel(askPath ? std::string() : m_projectPath, nullptr, &notKept);
        if (!written) {
            return;
        }
        saved = true;
        m_recentFiles.Add(*written);
        // What the file could not keep is said with the path, so the user knows before relying
        // on the file.
        const std::string said =
            notKept.empty() ? *written : *written + " (not kept: " + notKept + ")";
        ShowStatus(message, said.c_str());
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
    m_commands.Bind(ID_FILE_LOAD, [this] { LoadProject({}); });
    m_commands.Bind(ID_FILE_SAVE, [this] { SaveAndReport(false, true, "Saved: %s"); });
    m_commands.Bind(ID_FILE_SAVE_AS, [this] { SaveAndReport(true, true, "Saved As: %s"); });
    m_commands.Bind(ID_EXPORT_TRIVIAL_MESH, [this] { SaveAndReport(true, false, "Exported: %s"); });
    m_commands.Bind(ID_EXPORT_SKELETON, [this] { OnExportSkeleton(*this); });
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        m_commands.Bind(static_cast<CommandId>(ID_FILE_MRU_FILE1 + i),
                        [this, i] { OpenRecentFile(static_cast<std::size_t>(i)); });
    }
}
