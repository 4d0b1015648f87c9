#include "app/CLodCommands.h"

#include "app/CGroupCommands.h"
#include "app/CMainFrame.h"
#include "platform/CPrompter.h"

#include <optional>

namespace {

void OnReducePolygons(CMainFrame& frame) {
    const CMesh& model = frame.m_model;
    if (model.VertexCount() == 0) {
        return;
    }
    frame.ShowStatus("Mesh %s; %d triangles, %d verteces.", model.SourcePath().c_str(),
                     model.TriangleCount(), model.VertexCount());
    const std::optional<unsigned> count = frame.m_prompter.AskPolygonCount();
    if (count) {
        ReducePolygons(frame, static_cast<int>(*count));
    }
}

void OnEraseLod(CMainFrame& frame) {
    if (!frame.m_prompter.MessageOkCancel("Delete all LOD information for this model?")) {
        return;
    }
    CLodRecordList& records = frame.m_model.LodRecords();
    // Without records there is nothing a save would write differently.
    if (records.RecordCount() > 0) {
        frame.MarkModified();
    }
    records.Clear();
    frame.ShowStatus("LOD information deleted.");
}

} // namespace

bool ReducePolygons(CMainFrame& frame, int triangles) {
    if (!frame.SnapshotForUndo()) {
        frame.ReportFailure();
        return false;
    }
    // Computing the records of a large model takes a while; the text shows before it starts.
    frame.ShowStatus("Calculating LOD reduction tables...");
    const bool reduced = frame.m_model.ReduceToTriangles(triangles);
    frame.RequestRedraw();
    // Even a failed computation has cleaned the model first, so the screen follows it either way.
    FinishModelEdit(frame, false);
    if (!reduced) {
        frame.ReportFailure();
        return false;
    }
    frame.ShowModelStatus();
    return true;
}

void BindLodCommands(CMainFrame& frame) {
    frame.m_commands.Bind(ID_MODEL_REDUCE_POLYGONS, [&frame] { OnReducePolygons(frame); });
    frame.m_commands.Bind(ID_MODEL_ERASE_LOD, [&frame] { OnEraseLod(frame); });
}
