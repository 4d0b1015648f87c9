// The refresh every model edit ends with, through the main frame: the display copy sectioned
// again from a full-capacity model (8192 vertices and triangles in 16 triangle groups), the model
// shape rebuilt in its place, and, when the selection is kept, the selected elements carried over
// and their cubes rebuilt.

#include "bench_frame.h"
#include "mesh_fixtures.h"

#include "app/CEditModeCommands.h"
#include "skeleton/CBodyShape.h"

#include <benchmark/benchmark.h>

namespace {

// Arg 0: nothing kept. Arg 1: the model shape selected in the Faces mode with a picked face and
// every other triangle selected (4096 cubes), all kept through the refresh.
void BM_RefreshModelDisplay(benchmark::State& state) {
    const bool keep = state.range(0) != 0;
    auto owner = std::make_unique<BenchFrame>();
    CMainFrame& frame = owner->frame;
    if (!frame.Create()) {
        state.SkipWithError("no scene");
        return;
    }
    frame.m_model.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS,
                           MESH_MAX_ELEMENTS);
    BuildFullCapacityMesh(frame.m_model);
    frame.m_model.SetMeshName("sheet");
    frame.ShowModelAtRest();
    if (frame.m_pModelShape == nullptr) {
        state.SkipWithError("the model could not be shown");
        return;
    }
    if (keep) {
        SetEditMode(frame, EDIT_MODE_FACES);
        for (int triangle = 0; triangle < frame.m_displayModel.TriangleCount(); triangle += 2) {
            frame.m_selectedFaces.SetBits(triangle, 1);
        }
        frame.m_pickedFace = 100;
        frame.SetSelection(frame.m_pModelShape);
    }
    for (auto _ : state) {
        frame.RefreshModelDisplay(keep);
        // The sink keeps every line; it would otherwise grow by one per kept selection.
        owner->status.m_history.clear();
        benchmark::DoNotOptimize(frame.m_pModelShape);
    }
    state.counters["triangles"] = frame.m_pModelShape->FaceCount();
    state.counters["selected"] = frame.m_selectedFaces.CountSet();
}
BENCHMARK(BM_RefreshModelDisplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
