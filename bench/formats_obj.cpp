// Reading an OBJ file of full capacity: 8192 vertices, texture vertices, normals and triangles in
// four groups, written by this program's own writer.

#include "formats/CObjFile.h"
#include "mesh/CMesh.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Writes the benchmark's input to a temporary file and returns its path, or an empty string when
// the file can't be opened or written.
std::string WriteFullMesh() {
    CMesh mesh;
    const int side = 128; // 128 x 64 vertices
    for (int i = 0; i < MESH_MAX_ELEMENTS; ++i) {
        float x = static_cast<float>(i % side);
        float y = static_cast<float>(i / side);
        mesh.AddVertex({x, y, 0.01f * x * y});
        mesh.AddTexVertex({x / side, y / 64.0f, 0});
        // The sheet is z = 0.01xy, so its slopes are 0.01y along x and 0.01x along y; their
        // negatives with z = 1 give the normal.
        mesh.AddNormal(C3dVector(-0.01f * y, -0.01f * x, 1).Normalized());
    }
    int groups[4] = {mesh.CreateTriGroup("head"), mesh.CreateTriGroup("body"),
                     mesh.CreateTriGroup("arms"), mesh.CreateTriGroup("legs")};
    for (int t = 0; t < MESH_MAX_ELEMENTS; ++t) {
        // The modulus keeps the farthest corner, v + side + 1, within the last vertex: 8062 + 128
        // + 1 = 8191. Triangles come in pairs on one edge: t = 0 gives 0, 1, 128 and t = 1 gives
        // 0, 1, 129.
        int v = (t / 2) % (MESH_MAX_ELEMENTS - side - 1);
        int a = v, b = v + 1, c = v + side + (t % 2);
        int index = mesh.AddTriangle(a, b, c);
        mesh.SetTexTriangle(index, a, b, c);
        mesh.SetNormalTriangle(index, a, b, c);
        // Consecutive runs of 2048 triangles: t = 2047 still falls in "head", t = 2048 starts
        // "body".
        mesh.SetTriangleGroup(index, groups[t * 4 / MESH_MAX_ELEMENTS]);
    }
    std::string path = (std::filesystem::temp_directory_path() /
                        ("quorvane-bench-full-" + std::to_string(getpid()) + ".obj"))
                           .string();
    CObjFile file;
    if (!file.OpenTextWrite(path) || !file.WriteMesh(mesh)) {
        return {};
    }
    return path;
}

void ReadFullCapacityObj(benchmark::State& state) {
    std::string path = WriteFullMesh();
    if (path.empty()) {
        state.SkipWithError("could not write the benchmark's OBJ file");
        return;
    }
    auto mesh = std::make_unique<CMesh>();
    mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    for (auto _ : state) {
        CObjFile file;
        if (!file.OpenTextRead(path) || !file.ReadMesh(*mesh, 0, true)) {
            state.SkipWithError(("the read failed: " + file.Error()).c_str());
            // Leaves the loop rather than the function, so the temporary file is still removed
            // below.
            break;
        }
        benchmark::DoNotOptimize(mesh->TriangleCount());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(ReadFullCapacityObj)->Unit(benchmark::kMillisecond);
