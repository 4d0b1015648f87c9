// Posing a full-capacity model (8192 vertices, 8192 triangles) bound to a 64-joint skeleton:
// eight limbs of eight joints below a root, every joint turning in every frame, and one vertex
// group per joint.

#include "limb_skeleton.h"
#include "mesh/CSectionedMesh.h"
#include "mesh_fixtures.h"
#include "skeleton/CAnimation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int FRAMES = 30;

// The state the pose benchmarks share. The constructor's order matters: the skeleton comes before
// the frames sized by its joint count, and the vertex groups before the copies made of the model.
struct PoseFixture {
    CMesh model;
    CMesh posed;
    CSectionedMesh sectioned; // as the display keeps the posed model
    CAnimation animation;
    CSkeleton rest;

    PoseFixture() {
        BuildFullCapacityMesh(model);
        model.DeleteAllVertexGroups();
        CSkeleton& s = animation.Skeleton();
        BuildLimbs(s, model);
        // Follows BuildLimbs, which fills the animation's own skeleton through the reference s.
        animation.RefreshJointColumns();
        const int joints = s.UsedJoints();
        animation.AllocJointFrames(FRAMES, joints);
        animation.SetKind(ANIMATION_KIND_BVH_ZXY);
        FillTurningFrames(animation, FRAMES, joints);
        for (int v = 0; v < model.VertexCount(); ++v) {
            // Splits the vertices into equal consecutive runs, one per joint. With 8192 vertices
            // and 64 joints, vertices 0 to 127 get group 0, vertex 128 gets 1 and vertex 8191 gets
            // 63; as v stays below the vertex count, the index stays below joints.
            model.SetVertexGroups(v, v * joints / model.VertexCount(), MESH_NONE, 0);
        }
        // Copied before the first ApplyPose, so it keeps the skeleton as built for the calls that
        // pass it as the rest.
        rest.CopySkeleton(s);
        posed.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
        posed.CopyFrom(model);
        sectioned.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS,
                           MESH_MAX_ELEMENTS);
        sectioned.BuildSections(model);
    }
};

// Built on the first call and kept for the whole process, so its cost falls outside the timed
// loops. Whatever one benchmark poses is still there when the next begins.
PoseFixture& Fixture() {
    static PoseFixture fixture;
    return fixture;
}

void BM_PoseJointModel(benchmark::State& state) {
    PoseFixture& p = Fixture();
    const bool withNormals = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            p.animation.ApplyPose(&p.posed, {}, &p.model, frame, withNormals, &p.rest));
        // Steps through the frames and wraps from 29 to 0, so successive iterations pose different
        // frames.
        frame = (frame + 1) % FRAMES;
    }
    state.SetItemsProcessed(state.iterations() * p.model.VertexCount());
}
BENCHMARK(BM_PoseJointModel)->Arg(0)->Arg(1)->ArgName("withNormals")->Unit(benchmark::kMicrosecond);

void BM_PoseSectionedCopy(benchmark::State& state) {
    PoseFixture& p = Fixture();
    int frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            p.animation.ApplyPose(&p.sectioned, &p.model, frame, false, &p.rest));
        frame = (frame + 1) % FRAMES;
    }
    // Counts the sectioned copy's own vertices, not the model's.
    state.SetItemsProcessed(state.iterations() * p.sectioned.VertexCount());
}
BENCHMARK(BM_PoseSectionedCopy)->Unit(benchmark::kMicrosecond);

// Null meshes leave only the skeleton to pose, a baseline to set against the runs that also move
// vertices.
void BM_PoseSkeletonOnly(benchmark::State& state) {
    PoseFixture& p = Fixture();
    int frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.animation.ApplyPose(nullptr, {}, nullptr, frame, false));
        frame = (frame + 1) % FRAMES;
    }
}
BENCHMARK(BM_PoseSkeletonOnly)->Unit(benchmark::kMicrosecond);

void BM_PoseVertexFrame(benchmark::State& state) {
    PoseFixture& p = Fixture();
    // Static because the library may call this function several times while it settles the
    // iteration count; the frame count test then encodes the frames only once.
    static CAnimation frames;
    if (frames.FrameCount() == 0) {
        frames.AllocVertexFrames(2, p.model.VertexCount());
        frames.SetKind(ANIMATION_KIND_VERTEX);
        CAnimation::EncodeVertexFrame(p.model, *frames.GetVertexFrame(0));
        CAnimation::EncodeVertexFrame(p.model, *frames.GetVertexFrame(1));
    }
    int frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frames.ApplyPose(&p.posed, {}, &p.model, frame, true));
        // Alternates between frames 0 and 1, which hold the same encoded model.
        frame ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * p.model.VertexCount());
}
BENCHMARK(BM_PoseVertexFrame)->Unit(benchmark::kMicrosecond);

void BM_EncodeVertexFrame(benchmark::State& state) {
    PoseFixture& p = Fixture();
    CAnimation frames;
    frames.AllocVertexFrames(1, p.model.VertexCount());
    for (auto _ : state) {
        CAnimation::EncodeVertexFrame(p.model, *frames.GetVertexFrame(0));
        // Makes the compiler treat the encoded frame as observed, so the writes of each iteration
        // can't be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * p.model.VertexCount());
}
BENCHMARK(BM_EncodeVertexFrame)->Unit(benchmark::kMillisecond);

} // namespace
