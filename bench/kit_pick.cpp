// One viewport pick through a model of 8192 triangles, the largest mesh the program holds.

#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "kit/C3dViewport.h"

#include <benchmark/benchmark.h>

namespace {

// A 64 × 64 grid of squares, two triangles each, 50 units across, facing the front camera.
void AddGrid(C3dShape& shape) {
    const int cells = 64;
    std::vector<C3dVertex> vertices;
    for (int y = 0; y <= cells; ++y) {
        for (int x = 0; x <= cells; ++x) {
            C3dVertex vertex;
            // x falls from 25 to -25 as the column grows while y rises from -25 to 25, which makes
            // the corner order below counterclockwise seen from the camera at z = 100.
            vertex.position = {25.0f - 50.0f * x / cells, 50.0f * y / cells - 25.0f, 0.0f};
            vertices.push_back(vertex);
        }
    }
    std::vector<std::uint32_t> indices;
    // Rows hold cells + 1 = 65 vertices, one more than the squares, so at(1, 1) is 66.
    auto at = [cells](int x, int y) { return std::uint32_t(y * (cells + 1) + x); };
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            // Both triangles share the diagonal from (x, y) to (x + 1, y + 1); 64 x 64 squares
            // give 8192 triangles.
            indices.insert(indices.end(), {at(x, y), at(x, y + 1), at(x + 1, y + 1), at(x, y),
                                           at(x + 1, y + 1), at(x + 1, y)});
        }
    }
    shape.AddFaceGroup(std::move(vertices), std::move(indices));
}

void BM_PickModel(benchmark::State& state) {
    C3dScene scene;
    scene.SetCameraPosition({0, 0, 100});
    scene.SetCameraDirection({0, 0, -1}, {0, 1, 0});
    C3dShape model;
    AddGrid(model);
    scene.AddChild(&model);
    C3dViewport viewport(640, 480);
    viewport.SetScene(&scene);
    for (auto _ : state) {
        // Ten pixels off the view's centre on each axis, since the centre looks straight at the
        // grid vertex (32, 32) where several triangles meet.
        auto picks = viewport.Pick(330, 250);
        benchmark::DoNotOptimize(picks.data());
    }
    state.counters["triangles"] = model.GetFaceCount();
}
BENCHMARK(BM_PickModel);

} // namespace
