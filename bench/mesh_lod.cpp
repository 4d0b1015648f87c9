// The collapse records of the full-capacity mesh computed down to the last allowed collapse
// (ComputeCollapseRecords(0), the work behind the first "Reduce Polygons..." and every save with
// "Variable LOD"), side by side with meshoptimizer's meshopt_simplify taking the same mesh as far
// as it goes, and our reduction to half the triangles beside meshopt_simplify to half.

#include "lod_meshes.h"
#include "mesh_fixtures.h"

#include <benchmark/benchmark.h>

namespace {

// Runs work once per iteration on a fresh copy of the full-capacity mesh, since the work changes
// the mesh it runs on; making the copy is not timed. mesh is left as the last run made it.
template <class Work>
void TimeOnFreshCopies(benchmark::State& state, CMesh& mesh, Work work, const char* failure) {
    CMesh source;
    BuildFullCapacityMesh(source);
    for (auto _ : state) {
        state.PauseTiming();
        mesh.CopyFrom(source);
        state.ResumeTiming();
        if (!work(mesh, source)) {
            state.SkipWithError(failure);
            break;
        }
    }
}

// meshopt_simplify on the same mesh to half its triangles, or as far as it goes; the triangles
// left go to the counter of that name.
void TimeMeshopt(benchmark::State& state, bool toHalf, const char* counter) {
    CMesh source;
    BuildFullCapacityMesh(source);
    const IndexedMesh indexed = ToIndexedMesh(source);
    const std::size_t target = toHalf ? indexed.TriangleCount() / 2 : 0;
    std::vector<unsigned> scratch;
    std::size_t left = 0;
    for (auto _ : state) {
        left = SimplifyWithMeshopt(indexed, target, scratch).TriangleCount();
        benchmark::DoNotOptimize(left);
    }
    state.counters[counter] = static_cast<double>(left);
}

void BM_ComputeCollapseRecordsToFloor(benchmark::State& state) {
    CMesh mesh;
    TimeOnFreshCopies(
        state, mesh, [](CMesh& m, const CMesh&) { return m.ComputeCollapseRecords(0); },
        "the computation failed");
    state.counters["records"] = mesh.LodRecords().RecordCount();
    state.counters["triangles left"] = mesh.TriangleCount();
}
BENCHMARK(BM_ComputeCollapseRecordsToFloor)->Unit(benchmark::kMillisecond);

void BM_MeshoptSimplifyToFloor(benchmark::State& state) {
    TimeMeshopt(state, false, "triangles left");
}
BENCHMARK(BM_MeshoptSimplifyToFloor)->Unit(benchmark::kMillisecond);

// The whole of a first "Reduce Polygons..." to half: the records computed on a copy, then
// replayed.
void BM_ReduceToHalf(benchmark::State& state) {
    CMesh mesh;
    TimeOnFreshCopies(
        state, mesh,
        [](CMesh& m, const CMesh& source) {
            return m.ReduceToTriangles(source.TriangleCount() / 2);
        },
        "the reduction failed");
    state.counters["triangles"] = mesh.TriangleCount();
}
BENCHMARK(BM_ReduceToHalf)->Unit(benchmark::kMillisecond);

void BM_MeshoptSimplifyToHalf(benchmark::State& state) {
    TimeMeshopt(state, true, "triangles");
}
BENCHMARK(BM_MeshoptSimplifyToHalf)->Unit(benchmark::kMillisecond);

} // namespace
