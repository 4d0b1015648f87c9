// One playback tick through the main frame, each showing a new frame: a full-capacity model
// (8192 vertices and triangles in 16 triangle groups) bound to a 64-joint skeleton (eight limbs
// of eight joints below a root, every joint turning in every frame) is posed into the display's
// sectioned copy and the posed shape is updated in place. Args: solid (normals recomputed for
// the lit look) and skeleton (the working skeleton's markers rebuilt in the frame's pose).

#include "bench_frame.h"
#include "limb_skeleton.h"
#include "mesh_fixtures.h"

#include "app/CSkeletonCommands.h"
#include "skeleton/CBodyShape.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int FRAMES = 30;

bool BuildAnimation(CAnimation& animation, const CSkeleton& skeleton) {
    animation.Skeleton().CopySkeleton(skeleton);
    animation.RefreshJointColumns();
    const int joints = skeleton.UsedJoints();
    if (!animation.AllocJointFrames(FRAMES, joints)) {
        return false;
    }
    animation.SetKind(ANIMATION_KIND_BVH_ZXY);
    animation.SetFrameRate(15.0f); // one frame a tick
    FillTurningFrames(animation, FRAMES, joints);
    return true;
}

void BM_PlaybackTick(benchmark::State& state) {
    auto owner = std::make_unique<BenchFrame>();
    CMainFrame& frame = owner->frame;
    if (!frame.Create()) {
        state.SkipWithError("no scene");
        return;
    }
    frame.m_solid = state.range(0) != 0;
    frame.m_showSkeleton = state.range(1) != 0;
    CMesh& model = frame.m_model;
    model.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    BuildFullCapacityMesh(model);
    model.DeleteAllVertexGroups();
    CSkeleton& working = frame.m_skeletonAnim.Skeleton();
    BuildLimbs(working, model);
    const int joints = working.UsedJoints();
    for (int v = 0; v < model.VertexCount(); ++v) {
        model.SetVertexGroups(v, v * joints / model.VertexCount(), MESH_NONE, 0);
    }
    if (!BuildAnimation(frame.m_animation, working)) {
        state.SkipWithError("no frames");
        return;
    }
    ShowSkeletonMarkers(frame);
    frame.ShowModelAtRest();
    frame.m_commands.Run(ID_PLAY_FORWARD);
    // The first tick builds the posed shape; the ticks after it update it in place.
    frame.PlaybackTick();
    if (frame.m_pPosedShape == nullptr) {
        state.SkipWithError("the posed shape was not built");
        return;
    }
    for (auto _ : state) {
        frame.PlaybackTick();
        owner->status.m_history.clear();
        benchmark::DoNotOptimize(frame.m_shownFrame);
    }
    state.counters["modelVertices"] = model.VertexCount();
    state.counters["triangles"] = model.TriangleCount();
    state.counters["posedVertices"] = frame.m_posedModel.VertexCount();
    state.counters["joints"] = joints;
}
BENCHMARK(BM_PlaybackTick)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->ArgNames({"solid", "skeleton"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
