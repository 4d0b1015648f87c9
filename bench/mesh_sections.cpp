// Building the sectioned display copy of a full-capacity model, as every model edit ends with.

#include "mesh_fixtures.h"

#include "mesh/CSectionedMesh.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildSections(benchmark::State& state) {
    CMesh model;
    BuildFullCapacityMesh(model);
    CSectionedMesh display;
    display.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    for (auto _ : state) {
        if (!display.BuildSections(model)) {
            state.SkipWithError("the model did not section");
            break;
        }
    }
    state.counters["triangles"] = display.TriangleCount();
    state.counters["vertices"] = display.VertexCount();
}
BENCHMARK(BM_BuildSections)->Unit(benchmark::kMillisecond);

} // namespace
