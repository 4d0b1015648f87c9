// How closely a reduction to half the triangles keeps the surface: our collapse records
// (ReduceToTriangles) beside meshoptimizer's meshopt_simplify, on real models of the test data
// (when the folder is there) and on the full-capacity mesh of the mesh benchmarks.
// Prints, for each, the mean and largest distance of the reduced surface from the original and
// of the original from the reduced one, and the ratio of the mean distances (both ways
// together). A printing program rather than a timed one: the measure is distance, not speed.

#include "cli/CCliPrompter.h"
#include "formats/CModelDispatch.h"
#include "lod_meshes.h"
#include "mesh_fixtures.h"
#include "surface_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr int SAMPLES = 20000; // points per surface and direction
constexpr std::uint32_t SEED = 12345;
// Real models of the test data with one to a few thousand triangles.
const char* const REAL_MODELS[] = {"plane.obj", "regr01.obj", "spider.obj"};

struct Quality {
    std::size_t triangles = 0;
    DistanceStats toOriginal;   // reduced -> original
    DistanceStats fromOriginal; // original -> reduced

    // Both ways together: as many samples each way, so the mean of the two means.
    double Mean() const { return (toOriginal.mean + fromOriginal.mean) / 2.0; }
    double Max() const { return std::max(toOriginal.max, fromOriginal.max); }
};

Quality Measure(const IndexedMesh& original, const IndexedMesh& reduced) {
    Quality quality;
    quality.triangles = reduced.TriangleCount();
    quality.toOriginal = OneWayDistance(reduced, original, SAMPLES, SEED);
    quality.fromOriginal = OneWayDistance(original, reduced, SAMPLES, SEED + 1);
    return quality;
}

double Diagonal(const IndexedMesh& mesh) {
    double low[3] = {1e30, 1e30, 1e30}, high[3] = {-1e30, -1e30, -1e30};
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        low[i % 3] = std::min(low[i % 3], double(mesh.positions[i]));
        high[i % 3] = std::max(high[i % 3], double(mesh.positions[i]));
    }
    return std::sqrt((high[0] - low[0]) * (high[0] - low[0]) +
                     (high[1] - low[1]) * (high[1] - low[1]) +
                     (high[2] - low[2]) * (high[2] - low[2]));
}

void PrintRow(const char* who, const Quality& q, double diagonal) {
    std::printf("  %-8s %5zu triangles  reduced->original mean %.5f max %.5f  "
                "original->reduced mean %.5f max %.5f  both mean %.5f (%.3f%% of diagonal) "
                "max %.5f\n",
                who, q.triangles, q.toOriginal.mean, q.toOriginal.max, q.fromOriginal.mean,
                q.fromOriginal.max, q.Mean(), 100.0 * q.Mean() / diagonal, q.Max());
}

// Our reduction of model towards `triangles`, as positions and triangles; false when it failed.
bool ReduceWithOurs(const CMesh& model, int triangles, IndexedMesh& reduced) {
    CMesh copy;
    if (!copy.CopyFrom(model) || !copy.ReduceToTriangles(triangles)) {
        std::printf("our reduction failed\n");
        return false;
    }
    reduced = ToIndexedMesh(copy);
    return true;
}

// Both simplifiers towards half the triangles. Either may stop short (ours where no allowed
// collapse is left, meshoptimizer where its topology rules stop it); then both are compared at
// the count the one that stopped reached, since fewer triangles lie farther from the original.
void Compare(const std::string& name, const CMesh& model) {
    const IndexedMesh original = ToIndexedMesh(model);
    const int half = model.TriangleCount() / 2;
    IndexedMesh ours;
    if (!ReduceWithOurs(model, half, ours)) {
        return;
    }
    std::vector<unsigned> scratch;
    const IndexedMesh theirs = SimplifyWithMeshopt(original, ours.TriangleCount(), scratch);
    if (theirs.TriangleCount() > ours.TriangleCount() &&
        !ReduceWithOurs(model, static_cast<int>(theirs.TriangleCount()), ours)) {
        return;
    }
    const Quality our = Measure(original, ours);
    const Quality their = Measure(original, theirs);

    const double diagonal = Diagonal(original);
    std::printf("%s: %d triangles, %zu vertices, diagonal %.3f, reduced towards %d\n", name.c_str(),
                model.TriangleCount(), original.VertexCount(), diagonal, half);
    PrintRow("ours", our, diagonal);
    PrintRow("meshopt", their, diagonal);
    std::printf("  mean distance ours / meshopt: %.2f (goal: at most 1.50)\n\n",
                their.Mean() > 0.0 ? our.Mean() / their.Mean() : 0.0);
}

} // namespace

int main() {
    for (const char* name : REAL_MODELS) {
        const std::filesystem::path path = std::filesystem::path(QUORVANE_TESTDATA) / "obj" / name;
        if (!std::filesystem::is_regular_file(path)) {
            continue;
        }
        CMesh model;
        model.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
        CCliPrompter prompter(CliAnswers{}, std::cerr);
        MeshIoFailure failure;
        if (ImportMesh(model, path.string(), prompter, failure)) {
            Compare(name, model);
        } else {
            std::printf("%s: could not read: %s\n", name, failure.reason.c_str());
        }
    }
    CMesh sheet;
    BuildFullCapacityMesh(sheet);
    Compare("full-capacity sheet", sheet);
    return 0;
}
