// Normals with smoothing across coincident vertices, and the nearest-vertex search that picking
// runs, on a full-capacity mesh.

#include "mesh_fixtures.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ComputeSmoothNormals(benchmark::State& state) {
    CMesh mesh;
    BuildFullCapacityMesh(mesh);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.ComputeNormals(true));
    }
    state.counters["vertices"] = mesh.VertexCount();
}
BENCHMARK(BM_ComputeSmoothNormals)->Unit(benchmark::kMillisecond);

void BM_NearestVertex(benchmark::State& state) {
    CMesh mesh;
    BuildFullCapacityMesh(mesh);
    // The last vertex: the search has to look at every one.
    const C3dVector point = mesh.Vertices().back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.NearestVertex(point));
    }
}
BENCHMARK(BM_NearestVertex)->Unit(benchmark::kMicrosecond);

} // namespace
