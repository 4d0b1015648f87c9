// The collapse records of the full-capacity mesh computed down to the last allowed collapse
// (ComputeCollapseRecords(0), the work behind the first "Reduce Polygons..." and every save with
// "Variable LOD"), side by side with meshoptimizer's meshopt_simplify taking the same mesh as far
// as it goes, and our reduction to half the triangles beside meshopt_simplify to half.

#include "lod_meshes.h"
#include "mesh_fixtures.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ComputeCollapseRecordsToFloor(benchmark::State& state) {
    CMesh source;
    BuildFullCapacityMesh(source);
    CMesh mesh;
    for (auto _ : state) {
        // The computation collapses the mesh it runs on; each run starts from the whole mesh.
        state.PauseTiming();
        mesh.CopyFrom(source);
        state.ResumeTiming();
        if (!mesh.ComputeCollapseRecords(0)) {
            state.SkipWithError("the computation failed");
            break;
        }
    }
    state.counters["records"] = mesh.LodRecords().RecordCount();
    state.counters["triangles left"] = mesh.TriangleCount();
}
BENCHMARK(BM_ComputeCollapseRecordsToFloor)->Unit(benchmark::kMillisecond);

void BM_MeshoptSimplifyToFloor(benchmark::State& state) {
    CMesh source;
    BuildFullCapacityMesh(source);
    const IndexedMesh indexed = ToIndexedMesh(source);
    std::vector<unsigned> scratch;
    std::size_t left = 0;
    for (auto _ : state) {
        left = SimplifyWithMeshopt(indexed, 0, scratch).TriangleCount();
        benchmark::DoNotOptimize(left);
    }
    state.counters["triangles left"] = static_cast<double>(left);
}
BENCHMARK(BM_MeshoptSimplifyToFloor)->Unit(benchmark::kMillisecond);

// The whole of a first "Reduce Polygons..." to half: the records computed on a copy, then
// replayed.
void BM_ReduceToHalf(benchmark::State& state) {
    CMesh source;
    BuildFullCapacityMesh(source);
    CMesh mesh;
    for (auto _ : state) {
        state.PauseTiming();
        mesh.CopyFrom(source);
        state.ResumeTiming();
        if (!mesh.ReduceToTriangles(source.TriangleCount() / 2)) {
            state.SkipWithError("the reduction failed");
            break;
        }
    }
    state.counters["triangles"] = mesh.TriangleCount();
}
BENCHMARK(BM_ReduceToHalf)->Unit(benchmark::kMillisecond);

void BM_MeshoptSimplifyToHalf(benchmark::State& state) {
    CMesh source;
    BuildFullCapacityMesh(source);
    const IndexedMesh indexed = ToIndexedMesh(source);
    std::vector<unsigned> scratch;
    std::size_t triangles = 0;
    for (auto _ : state) {
        triangles =
            SimplifyWithMeshopt(indexed, indexed.TriangleCount() / 2, scratch).TriangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_MeshoptSimplifyToHalf)->Unit(benchmark::kMillisecond);

} // namespace
