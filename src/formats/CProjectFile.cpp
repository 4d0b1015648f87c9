#include "formats/CProjectFile.h"

#include "formats/CAnimationDispatch.h"
#include "formats/CScmFile.h"
#include "mesh/CMesh.h"
#include "platform/PathNames.h"

#include <new>

namespace {

constexpr int MAX_ELEMENTS = 8192;

void Empty(ProjectContents& out) {
    out.meshes.clear();
    out.skeletonAnim.ClearAnimation();
    out.animation.ClearAnimation();
}

bool Refuse(ProjectContents& out, MeshIoFailure& failure, std::string reason) {
    Empty(out);
    failure.reason = std::move(reason);
    return false;
}

// Each mesh is read at full capacity, as every import reads, then kept in a copy of its size.
bool ReadMeshes(CScmFile& file, const std::string& fullPath, ProjectContents& out,
                MeshIoFailure& failure) {
    int count = 0;
    std::vector<std::string> names;
    if (!file.ListMeshes(count, names)) {
        return Refuse(out, failure, file.Error());
    }
    auto temporary = std::unique_ptr<CMesh>(new (std::nothrow) CMesh);
    if (!temporary ||
        !temporary->Allocate(MAX_ELEMENTS, MAX_ELEMENTS, MAX_ELEMENTS, MAX_ELEMENTS)) {
        return Refuse(out, failure, "there is not enough memory");
    }
    for (int m = 0; m < count; ++m) {
        if (!file.ReadMesh(*temporary, m)) {
            return Refuse(out, failure, "mesh " + std::to_string(m) + ": " + file.Error());
        }
        temporary->SetSourcePath(fullPath);
        auto mesh = std::unique_ptr<CMesh>(new (std::nothrow) CMesh);
        if (!mesh || !mesh->CopyFrom(*temporary)) {
            return Refuse(out, failure, "there is not enough memory");
        }
        out.meshes.push_back(std::move(mesh));
    }
    return true;
}

// The skeleton with the file's first frame, posed as a skeleton import poses it; a skeleton
// without frames keeps the places its joints were added at.
bool ReadSkeletonAndAnimation(CScmFile& file, const std::string& fullPath, ProjectContents& out,
                              MeshIoFailure& failure) {
    const int joints = file.ReadJointCount();
    if (joints < 0) {
        return Refuse(out, failure, file.Error());
    }
    if (joints == 0) {
        return true;
    }
    int frames = 0;
    std::vector<std::string> names;
    file.ListFrameNames(frames, names, 0);
    if (frames == 0) {
        if (!file.ReadSkeleton(out.skeletonAnim.Skeleton())) {
            return Refuse(out, failure, file.Error());
        }
        out.skeletonAnim.RefreshJointColumns();
        return true;
    }
    if (!file.ReadFrames(out.skeletonAnim, false, -1, 0) ||
        !file.ReadFrames(out.animation, false, 0, -2)) {
        return Refuse(out, failure, file.Error());
    }
    PoseAtFirstFrame(out.skeletonAnim);
    out.skeletonAnim.SetPath(fullPath);
    out.animation.SetPath(fullPath);
    return true;
}

// The program edits meshes in absolute positions, and the file stores them relative to their
// joints: each vertex goes to its joint as the skeleton was read, turned by the first frame's
// rotations when there is one (the vertex is read before it is written, so the mesh can be its
// own posed copy). Vertices bound to no joint keep their positions.
void PlaceAtJoints(CMesh& mesh, CAnimation& skeletonAnim) {
    if (!mesh.IsJointRelative()) {
        return;
    }
    if (skeletonAnim.FrameCount() > 0) {
        skeletonAnim.ApplyPose(&mesh, {}, &mesh, 0, false);
    } else {
        const CSkeleton& skeleton = skeletonAnim.Skeleton();
        auto vertices = mesh.Vertices();
        for (int v = 0; v < mesh.VertexCount(); ++v) {
            const int joint = mesh.VertexGroup1(v);
            if (skeleton.IsJoint(joint)) {
                vertices[static_cast<std::size_t>(v)] += skeleton.Joint(joint).m_position;
            }
        }
    }
    mesh.SetJointRelative(false);
}

} // namespace

bool ReadProjectFile(const std::string& path, ProjectContents& out, MeshIoFailure& failure) {
    Empty(out);
    failure.reason.clear();
    CScmFile file;
    if (!file.OpenBinaryRead(path)) {
        return Refuse(out, failure, "the file could not be opened");
    }
    const std::string fullPath = FullPath(path);
    if (!ReadMeshes(file, fullPath, out, failure) ||
        !ReadSkeletonAndAnimation(file, fullPath, out, failure)) {
        return false;
    }
    for (const std::unique_ptr<CMesh>& mesh : out.meshes) {
        PlaceAtJoints(*mesh, out.skeletonAnim);
    }
    return true;
}
