/*
 * Stores an animation as one flat array of frames, either joint transforms or packed vertices, and
 * hands out views of single frames. Both allocators start with FreeFrames, so an animation holds
 * one sort of frame at a time and its name, rate, path and kinds must be set after allocating.
 * SelectFrames turns a sequence and frame choice into a range of a name list, and PoseRotation
 * builds a rotation in the factor order of a given kind.
 */
#include "skeleton/CAnimation.h"

#include <cmath>
#include <new>

CAnimation::CAnimation() {
    ClearAnimation();
}

void CAnimation::FreeFrames() {
    m_jointFrames = {};
    m_vertexFrames = {};
    m_packedVertices = {};
    m_frameCount = 0;
    m_jointsPerFrame = 0;
    m_verticesPerFrame = 0;
    m_frameRate = ANIMATION_DEFAULT_RATE;
    m_name.clear();
    m_kind = ANIMATION_KIND_NONE;
    m_path.clear();
    // -1 marks a column without a kind of its own; ColumnKind then answers with m_kind.
    m_columnKinds.fill(-1);
}

void CAnimation::SetFrameRate(float rate) {
    // Zero, negative, infinite, NaN and too large rates all fall back to the default.
    const bool usable = std::isfinite(rate) && rate > 0.0f && rate <= ANIMATION_MAX_RATE;
    m_frameRate = usable ? rate : ANIMATION_DEFAULT_RATE;
}

int CAnimation::ColumnKind(int column) const {
    if (column < 0 || column >= SKELETON_MAX_JOINTS || m_columnKinds[column] < 0) {
        return m_kind;
    }
    return m_columnKinds[column];
}

void CAnimation::SetColumnKind(int column, int kind) {
    if (column >= 0 && column < SKELETON_MAX_JOINTS) {
        m_columnKinds[column] = kind;
    }
}

// FreeFrames alone leaves the skeleton in place; this resets it too, then refreshes the joint
// columns.
void CAnimation::ClearAnimation() {
    FreeFrames();
    m_skeleton.ResetSkeleton();
    RefreshJointColumns();
}

// The old frames are gone even when the counts are refused or memory runs out.
bool CAnimation::AllocJointFrames(int count, int joints) {
    FreeFrames();
    if (count < 0 || joints < 0 || joints > SKELETON_MAX_JOINTS) {
        return false;
    }
    try {
        // Widened before multiplying, so the product is not computed in int.
        m_jointFrames.resize(static_cast<size_t>(count) * static_cast<size_t>(joints));
    } catch (const std::bad_alloc&) {
        m_jointFrames = {};
        return false;
    }
    m_frameCount = count;
    m_jointsPerFrame = joints;
    return true;
}

bool CAnimation::AllocVertexFrames(int count, int vertices) {
    FreeFrames();
    if (count < 0 || vertices < 0 || vertices > MESH_MAX_ELEMENTS) {
        return false;
    }
    try {
        m_packedVertices.resize(static_cast<size_t>(count) * static_cast<size_t>(vertices));
        m_vertexFrames.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        // The first resize may have succeeded when the second throws, so both arrays are dropped
        // together.
        FreeFrames();
        return false;
    }
    for (int f = 0; f < count; ++f) {
        // Each frame views its slice of m_packedVertices: with 3 vertices per frame, frame 2
        // starts at element 6. Resizing that array later would leave these spans dangling.
        m_vertexFrames[f].m_vertices =
            std::span<PackedVertex>(m_packedVertices.data() + static_cast<size_t>(f) * vertices,
                                    static_cast<size_t>(vertices));
    }
    m_frameCount = count;
    m_verticesPerFrame = vertices;
    return true;
}

std::span<JointTransform> CAnimation::GetJointFrame(int frame) {
    // The empty test also covers frames allocated with 0 joints and animations that hold vertex
    // frames.
    if (m_jointFrames.empty() || frame < 0 || frame >= m_frameCount) {
        return {};
    }
    return {m_jointFrames.data() + static_cast<size_t>(frame) * m_jointsPerFrame,
            static_cast<size_t>(m_jointsPerFrame)};
}

std::span<const JointTransform> CAnimation::GetJointFrame(int frame) const {
    return const_cast<CAnimation*>(this)->GetJointFrame(frame);
}

VertexFrame* CAnimation::GetVertexFrame(int frame) {
    if (frame < 0 || frame >= static_cast<int>(m_vertexFrames.size())) {
        return nullptr;
    }
    return &m_vertexFrames[frame];
}

const VertexFrame* CAnimation::GetVertexFrame(int frame) const {
    return const_cast<CAnimation*>(this)->GetVertexFrame(frame);
}

namespace {

bool IsAll(int choice) {
    return choice == -1 || choice == -2;
}

// The name without its trailing decimal digits; the first character always stays, so "123"
// has the base name "1".
std::string BaseName(const std::string& name) {
    size_t end = name.size();
    while (end > 1 && name[end - 1] >= '0' && name[end - 1] <= '9') {
        --end;
    }
    return name.substr(0, end);
}

} // namespace

// A sequence is a run of neighbouring names with the same base name, so a base that returns after
// another one starts a new sequence. For walk1, walk2, run1, run2, run3, sequence 1 with frame 2
// gives start 4, count 1; with frame -1 it gives start 2, count 3. When all sequences are chosen,
// frame indexes the whole list instead. On false, start and count keep their values.
bool CAnimation::SelectFrames(int& start, int& count, const std::vector<std::string>& frameNames,
                              int sequence, int frame) {
    const int names = static_cast<int>(frameNames.size());
    if (IsAll(sequence)) {
        if (IsAll(frame)) {
            start = 0;
            count = names;
            return true;
        }
        if (frame < 0 || frame >= names) {
            return false;
        }
        start = frame;
        count = 1;
        return true;
    }
    if (sequence < 0) {
        return false;
    }
    int run = -1;
    int runStart = -1;
    // The last run has no successor to end it, so the end of the list stands in.
    int runEnd = names;
    for (int i = 0; i < names; ++i) {
        if (i == 0 || BaseName(frameNames[i]) != BaseName(frameNames[i - 1])) {
            ++run;
            if (run == sequence) {
                runStart = i;
            } else if (run == sequence + 1) {
                runEnd = i;
                break;
            }
        }
    }
    if (runStart == -1) {
        return false;
    }
    int runCount = runEnd - runStart;
    if (IsAll(frame)) {
        start = runStart;
        count = runCount;
        return true;
    }
    if (frame < 0 || frame >= runCount) {
        return false;
    }
    start = runStart + frame;
    count = 1;
    return true;
}

C3dMatrix CAnimation::PoseRotation(int kind, const C3dVector& a) {
    // The kit's K rotation of a negated angle is the right-handed S rotation of the angle.
    // BVH files multiply the factors in the order their channels are listed.
    switch (kind) {
    case ANIMATION_KIND_SCM:
    case ANIMATION_KIND_BVH_ZYX:
        return C3dMatrix::RotationZ(-a.z) * C3dMatrix::RotationY(-a.y) * C3dMatrix::RotationX(-a.x);
    case ANIMATION_KIND_BVH_ZXY:
        return C3dMatrix::RotationZ(-a.z) * C3dMatrix::RotationX(-a.x) * C3dMatrix::RotationY(-a.y);
    case ANIMATION_KIND_BVH_XYZ:
        return C3dMatrix::RotationX(-a.x) * C3dMatrix::RotationY(-a.y) * C3dMatrix::RotationZ(-a.z);
    case ANIMATION_KIND_BVH_XZY:
        return C3dMatrix::RotationX(-a.x) * C3dMatrix::RotationZ(-a.z) * C3dMatrix::RotationY(-a.y);
    case ANIMATION_KIND_BVH_YZX:
        return C3dMatrix::RotationY(-a.y) * C3dMatrix::RotationZ(-a.z) * C3dMatrix::RotationX(-a.x);
    default:
        // Any other kind gives no rotation, whatever the angles.
        return C3dMatrix::Identity();
    }
}
