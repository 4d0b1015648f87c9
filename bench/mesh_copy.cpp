// Copying a full-capacity mesh, as the undo snapshot and every import do.

#include "mesh_fixtures.h"

#include <benchmark/benchmark.h>

namespace {

// The target gets its capacity before the loop, so Allocate is not timed, and each later pass
// copies over the previous result.
void BM_CopyIntoFixedCapacity(benchmark::State& state) {
    CMesh source;
    BuildFullCapacityMesh(source);
    CMesh target;
    target.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    for (auto _ : state) {
        benchmark::DoNotOptimize(target.CopyFrom(source));
    }
}
BENCHMARK(BM_CopyIntoFixedCapacity);

// The target is never given a capacity here; it too is reused, so only the first pass copies into
// an empty mesh.
void BM_CopyIntoExactMode(benchmark::State& state) {
    CMesh source;
    BuildFullCapacityMesh(source);
    CMesh target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(target.CopyFrom(source));
    }
}
BENCHMARK(BM_CopyIntoExactMode);

} // namespace
