/*
 * Poses a mesh for one frame of an animation, and packs a mesh into a vertex frame. For joint
 * kinds, control runs from ApplyPose through PoseJoints, which walks the skeleton from its root
 * and fills a table of rotations and positions, to PoseJointVertices, which moves the vertices by
 * that table. Vertex kinds decode packed positions and skip the skeleton. Both paths use an origin
 * map from posed to model vertices, where an empty map means equal indices. The frames must be
 * allocated first, and joint kinds also need the skeleton and joint columns set.
 */
#include "mesh/CMesh.h"
#include "mesh/CPositionGrid.h"
#include "mesh/CSectionedMesh.h"
#include "skeleton/CAnimation.h"
#include "skeleton/VertexNormalTable.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A copy of the model's vertex c, or none when c lies outside the model.
bool ModelVertex(const CMesh& model, int c, C3dVector& out) {
    if (c < 0 || c >= model.VertexCount()) {
        return false;
    }
    out = model.Vertices()[c];
    return true;
}

// The model vertex that posed vertex i comes from.
int OriginOf(std::span<const int> origin, int i) {
    // A posed vertex past the end of the map gets -1, which callers treat as having no model
    // vertex.
    return origin.empty() ? i : (i < static_cast<int>(origin.size()) ? origin[i] : -1);
}

// Posed vertices to fill: all of a sectioned copy, else those the model and the copy share.
int PosedVertexCount(const CMesh& posed, std::span<const int> origin, const CMesh& model) {
    if (!origin.empty()) {
        return std::min(posed.VertexCount(), static_cast<int>(origin.size()));
    }
    return std::min(posed.VertexCount(), model.VertexCount());
}

// The normal VertexNormalAt gives each of the first `count` vertices (the average face normal
// of the non-degenerate triangles with a corner at its position), or none, for all of them at
// once: asking vertex by vertex scans every triangle for every vertex, which takes seconds per
// frame on a full model. Triangles are summed in ascending order, as VertexNormalAt sums them,
// so the floats come out the same.
std::vector<std::optional<C3dVector>> AverageVertexNormals(const CMesh& mesh, int count) {
    std::vector<std::optional<C3dVector>> normals(static_cast<size_t>(count));
    const auto records = mesh.TriangleRecords();
    // Only the first record is tested: if it does not have three corners, no vertex gets a normal.
    if (mesh.TriangleCount() > 0 && records[0].cornerCount != 3) {
        return normals;
    }
    const int vertices = mesh.VertexCount();
    std::vector<std::vector<int>> trianglesOf(static_cast<size_t>(vertices));
    std::vector<std::optional<C3dVector>> faceNormals(static_cast<size_t>(mesh.TriangleCount()));
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int corners[3];
        if (!mesh.GetTriangle(t, corners[0], corners[1], corners[2])) {
            continue;
        }
        for (int corner : corners) {
            // Triangles arrive in ascending order, so looking at the last entry is enough to list
            // a triangle once per vertex: corners (4, 4, 7) add t once to vertex 4.
            if (corner >= 0 && corner < vertices &&
                (trianglesOf[corner].empty() || trianglesOf[corner].back() != t)) {
                trianglesOf[corner].push_back(t);
            }
        }
        const bool degenerate =
            corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2];
        C3dVector normal;
        // A triangle without a usable normal leaves its slot empty, so that faceNormals can still
        // be indexed by t.
        if (!degenerate && mesh.FaceNormal(t, normal)) {
            faceNormals[t] = normal;
        }
    }
    const CPositionGrid grid(mesh.Vertices());
    std::vector<int> near;
    std::vector<int> triangles;
    for (int a = 0; a < count; ++a) {
        // Vertices at the same position share their triangles, so copies of a vertex along a seam
        // get the same normal.
        grid.FindCoincident(mesh.Vertices()[a], near);
        triangles.clear();
        for (int b : near) {
            triangles.insert(triangles.end(), trianglesOf[b].begin(), trianglesOf[b].end());
        }
        // Coincident vertices can name the same triangle: lists {2, 5} and {5, 9} become 2, 5, 9,
        // so triangle 5 counts once. unique drops only neighbouring duplicates and needs the sort.
        std::sort(triangles.begin(), triangles.end());
        triangles.erase(std::unique(triangles.begin(), triangles.end()), triangles.end());
        C3dVector sum;
        int found = 0;
        for (int t : triangles) {
            if (faceNormals[t]) {
                sum += *faceNormals[t];
                ++found;
            }
        }
        if (found > 0) {
            // This is a plain average, not scaled to unit length: (0, 0, 1) and (0, 1, 0) give (0,
            // 0.5, 0.5).
            normals[a] = sum * (1.0f / static_cast<float>(found));
        }
    }
    return normals;
}

} // namespace

bool CAnimation::IsJointKind() const {
    switch (m_kind) {
    case ANIMATION_KIND_SCM:
    case ANIMATION_KIND_BVH_ZXY:
    case ANIMATION_KIND_BVH_ZYX:
    case ANIMATION_KIND_BVH_XYZ:
    case ANIMATION_KIND_BVH_XZY:
    case ANIMATION_KIND_BVH_YZX:
    case ANIMATION_KIND_BVH_MIXED:
        return true;
    default:
        return false;
    }
}

bool CAnimation::ApplyPose(CMesh* posed, std::span<const int> origin, const CMesh* model, int frame,
                           bool withNormals, const CSkeleton* restSkeleton) {
    const bool withMesh = posed != nullptr && model != nullptr;
    if (IsJointKind()) {
        if (frame < 0 || frame >= m_frameCount) {
            return false;
        }
        JointPoses poses;
        // Runs even without a mesh, since it also moves the joints of the embedded skeleton.
        PoseJoints(frame, poses);
        if (!withMesh) {
            return true;
        }
        PoseJointVertices(*posed, origin, *model, poses, restSkeleton);
        // Normals come last because they are computed from the positions just written.
        return !withNormals || posed->ComputeNormals(false);
    }
    if (m_kind == ANIMATION_KIND_VERTEX) {
        if (frame < 0 || frame >= m_frameCount) {
            return false;
        }
        if (withMesh) {
            PoseVertexFrame(*posed, origin, *model, frame, withNormals);
        }
        return true;
    }
    // A copy with an origin map is left as it is here, since its vertices do not line up with the
    // model's by index.
    if (withMesh && origin.empty()) {
        const int count = PosedVertexCount(*posed, origin, *model);
        std::copy_n(model->Vertices().begin(), count, posed->Vertices().begin());
        if (withNormals) {
            const int normals = std::min(posed->NormalCount(), model->NormalCount());
            std::copy_n(model->Normals().begin(), normals, posed->Normals().begin());
        }
    }
    return true;
}

bool CAnimation::ApplyPose(CSectionedMesh* posed, const CMesh* model, int frame, bool withNormals,
                           const CSkeleton* restSkeleton) {
    // Stays empty for a null or unsectioned mesh, which selects matching by equal index.
    std::vector<int> origin;
    if (posed != nullptr && posed->IsSectioned()) {
        origin.resize(static_cast<size_t>(posed->VertexCount()));
        for (int i = 0; i < posed->VertexCount(); ++i) {
            origin[i] = posed->OriginVertex(i);
        }
    }
    return ApplyPose(static_cast<CMesh*>(posed), origin, model, frame, withNormals, restSkeleton);
}

// Each joint's element sits in the column that lists the joint; a joint without a column gets
// the identity element, so that gaps left by deleted joints never shift the others' elements.
void CAnimation::PoseJoints(int frame, JointPoses& poses) {
    JointList columnOf;
    columnOf.fill(-1);
    // Counting down lets the lowest column win when a joint is listed twice. With columns 0, 2, 5,
    // joint 2 reads column 1 and joint 3 keeps -1. Columns at or past m_jointsPerFrame are skipped
    // because the frame holds no element for them.
    for (int k = SKELETON_MAX_JOINTS - 1; k >= 0; --k) {
        const int joint = m_jointColumns[k];
        if (k < m_jointsPerFrame && joint >= 0 && joint < SKELETON_MAX_JOINTS) {
            columnOf[joint] = k;
        }
    }
    if (m_skeleton.IsJoint(m_skeleton.Root())) {
        PoseBelow(m_skeleton.Root(), C3dMatrix::Identity(), C3dVector(), GetJointFrame(frame),
                  columnOf, poses, 0);
    }
}

void CAnimation::PoseBelow(int joint, const C3dMatrix& parentRotation,
                           const C3dVector& parentPosition,
                           std::span<const JointTransform> elements, const JointList& columnOf,
                           JointPoses& poses, int level) {
    // A joint is posed once, by the first path that reaches it. This ends the recursion if the
    // bones form a loop, and the level limit bounds its depth.
    if (level >= SKELETON_MAX_JOINTS || poses[joint].m_posed) {
        return;
    }
    static const JointTransform identity;
    const int column = columnOf[joint];
    const JointTransform& element = column >= 0 ? elements[column] : identity;
    JointPose& pose = poses[joint];
    // The offset is turned by the parent's rotation only; the joint's own rotation affects its
    // vertices and the joints below it. With the parent at (0, 10, 0) turned 90 degrees about z,
    // an offset of (5, 0, 0) puts the joint at (0, 15, 0).
    pose.m_position = parentPosition + parentRotation.Transform(element.m_position);
    pose.m_rotation = parentRotation * PoseRotation(ColumnKind(column), element.m_rotation);
    pose.m_posed = true;
    // Overwrites the joint's previous position in the embedded skeleton, so that skeleton cannot
    // serve as the rest skeleton afterwards.
    m_skeleton.Joint(joint).m_position = pose.m_position;
    // Child slots may have gaps after edits: every slot is looked at.
    for (auto bone : m_skeleton.Joint(joint).m_childBones) {
        if (m_skeleton.IsBone(bone)) {
            const int child = m_skeleton.Bone(bone).m_childJoint;
            if (m_skeleton.IsJoint(child)) {
                PoseBelow(child, pose.m_rotation, pose.m_position, elements, columnOf, poses,
                          level + 1);
            }
        }
    }
}

void CAnimation::PoseJointVertices(CMesh& posed, std::span<const int> origin, const CMesh& model,
                                   const JointPoses& poses, const CSkeleton* restSkeleton) {
    const int count = PosedVertexCount(posed, origin, model);
    auto out = posed.Vertices();
    for (int i = 0; i < count; ++i) {
        const int c = OriginOf(origin, i);
        C3dVector v;
        if (!ModelVertex(model, c, v)) {
            continue;
        }
        const int joint = model.VertexGroup1(c);
        // Covers vertices bound to no joint and those whose joint the walk from the root did not
        // reach.
        if (joint < 0 || joint >= SKELETON_MAX_JOINTS || !poses[joint].m_posed) {
            out[i] = v;
            continue;
        }
        // Makes the vertex relative to its joint before turning it. A vertex at (3, 0, 0) with its
        // joint resting at (2, 0, 0) becomes (1, 0, 0); an unturned joint still at (2, 0, 0)
        // brings it back to (3, 0, 0).
        if (restSkeleton != nullptr && restSkeleton->IsJoint(joint)) {
            v -= restSkeleton->Joint(joint).m_position;
        }
        out[i] = poses[joint].m_rotation.Transform(v) + poses[joint].m_position;
    }
}

void CAnimation::PoseVertexFrame(CMesh& posed, std::span<const int> origin, const CMesh& model,
                                 int frame, bool withNormals) const {
    const VertexFrame& vf = m_vertexFrames[frame];
    const int covered = static_cast<int>(vf.m_vertices.size());
    const int count = PosedVertexCount(posed, origin, model);
    auto out = posed.Vertices();
    auto normals = posed.Normals();
    for (int i = 0; i < count; ++i) {
        const int c = OriginOf(origin, i);
        // The frame may hold fewer vertices than the model. ModelVertex leaves out[i] unchanged
        // when c is outside the model too.
        if (c < 0 || c >= covered) {
            ModelVertex(model, c, out[i]);
            continue;
        }
        const PackedVertex& packed = vf.m_vertices[c];
        out[i] = vf.Decode(packed);
        // The normal array has its own length, so it is checked separately from the vertex count.
        if (withNormals && i < static_cast<int>(normals.size())) {
            normals[i] = VertexNormalOfIndex(packed.m_normalIndex);
        }
    }
}

// The caller sizes frame.m_vertices beforehand; this fills at most that many and does not resize
// it. Entries beyond the mesh's vertices keep their old values.
void CAnimation::EncodeVertexFrame(const CMesh& mesh, VertexFrame& frame) {
    const auto vertices = mesh.Vertices();
    const size_t count = std::min(vertices.size(), frame.m_vertices.size());
    C3dVector min{1000000.0f, 1000000.0f, 1000000.0f};
    C3dVector max{-1000000.0f, -1000000.0f, -1000000.0f};
    for (size_t i = 0; i < count; ++i) {
        min = {std::min(min.x, vertices[i].x), std::min(min.y, vertices[i].y),
               std::min(min.z, vertices[i].z)};
        max = {std::max(max.x, vertices[i].x), std::max(max.y, vertices[i].y),
               std::max(max.z, vertices[i].z)};
    }
    // Without vertices the starting bounds are still inverted, and would give a negative scale.
    if (count == 0) {
        min = max = {};
    }
    // The top of a range is stored as 255, so the range spans 255 steps, not 256. In doubles the
    // top value comes out as exactly 255.
    auto pack = [](float value, float low, float high) -> std::uint8_t {
        const double range = static_cast<double>(high) - low;
        if (range <= 0.0) {
            return 0;
        }
        // The cast below drops the fraction: for a range of 0 to 10, the value 5 gives 127.5 and
        // is stored as 127, which stands for 127 * 10 / 255, about 4.98. The error therefore stays
        // within about one step.
        const double steps = (static_cast<double>(value) - low) * 255.0 / range;
        if (!(steps > 0.0)) {
            return 0; // also a position that is not a number
        }
        return static_cast<std::uint8_t>(std::min(steps, 255.0));
    };
    frame.m_scale = (max - min) * (1.0f / 255.0f);
    frame.m_translate = min;
    // Normals are derived from the triangles, so the mesh's own normal array need not be up to
    // date.
    const auto normals = AverageVertexNormals(mesh, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        PackedVertex& packed = frame.m_vertices[i];
        packed.m_x = pack(vertices[i].x, min.x, max.x);
        packed.m_y = pack(vertices[i].y, min.y, max.y);
        packed.m_z = pack(vertices[i].z, min.z, max.z);
        // The optional is tested before it is read, as a vertex without a usable triangle has no
        // normal to look up.
        packed.m_normalIndex =
            static_cast<std::uint8_t>(normals[i] ? NearestVertexNormal(*normals[i]) : 0);
    }
}
