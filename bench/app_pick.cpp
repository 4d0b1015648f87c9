// One click's hit test of the model shape: the program's own triangle test over a shape built
// from a full-capacity sectioned mesh (8192 triangles in 16 face groups), seen whole by the front
// camera.

#include "mesh_fixtures.h"

#include "app/CPicking.h"
#include "kit/C3dScene.h"
#include "kit/C3dViewport.h"
#include "mesh/CSectionedMesh.h"
#include "skeleton/CBodyShape.h"
#include "view/CCameraPresets.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PickTriangle(benchmark::State& state) {
    CMesh model;
    model.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    BuildFullCapacityMesh(model);
    CSectionedMesh display;
    CBodyShape shape;
    if (!display.BuildSections(model) || !shape.BuildFromMesh(display)) {
        state.SkipWithError("the model could not be built");
        return;
    }
    C3dScene scene;
    CCameraPresets::Apply(scene, 0, 200.0);
    scene.AddChild(&shape);
    // The sheet is 63 by 127 units from the origin: centre it in the view.
    shape.SetPosition({-31, -64, 0});
    C3dViewport viewport(640, 480);
    viewport.SetScene(&scene);
    int face = -1;
    C3dVector hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CPicking::PickTriangle(shape, 330, 250, viewport, face, &hit));
    }
    state.counters["triangles"] = shape.FaceCount();
    state.counters["face"] = face;
}
BENCHMARK(BM_PickTriangle)->Unit(benchmark::kMicrosecond);

} // namespace
