/*
 * Collects the folder, the shown mesh and the skeleton from the frame, passes them to
 * ExportSkeletonFiles and reports the written path or the reason on the status line.
 */
#include "app/CSkeletonExportCommand.h"

#include "app/CMainFrame.h"
#include "formats/SkeletonExport.h"

#include <filesystem>
#include <optional>
#include <string>

namespace {

const CMesh* ShownMesh(const CMainFrame& frame) {
    const CMesh& shown = frame.m_pPosedShape ? frame.m_posedModel : frame.m_displayModel;
    // Vertices without triangles still count as a mesh.
    return shown.VertexCount() > 0 || shown.TriangleCount() > 0 ? &shown : nullptr;
}

std::string ExportFolder(const CMainFrame& frame) {
    const std::string& source = frame.m_model.SourcePath();
    // A bare file name has an empty parent path, so it gives the same empty folder as no file.
    return source.empty() ? std::string() : std::filesystem::path(source).parent_path().string();
}

} // namespace

void OnExportSkeleton(CMainFrame& frame) {
    std::string reason;
    const std::optional<std::string> written =
        ExportSkeletonFiles(ExportFolder(frame), ShownMesh(frame), frame.m_skeletonAnim, reason);
    if (written) {
        frame.ShowStatus("Exported Skeleton: %s", written->c_str());
    } else {
        frame.ShowStatus("Could not export the skeleton: %s", reason.c_str());
    }
}
