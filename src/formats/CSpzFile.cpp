#include "formats/CSpzFile.h"

#include "skeleton/CAnimation.h"
#include "skeleton/SpzSkeleton.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
// A record's rotations follow its name and 37 positions.
constexpr int SPZ_ROTATIONS_OFFSET = SPZ_POSE_NAME_BYTES + SPZ_RECORD_JOINTS * 3 * 8;

std::int64_t PoseOffset(std::int64_t pose) {
    return SPZ_HEADER_BYTES + pose * SPZ_POSE_BYTES;
}

// A double that a float holds as a finite number; larger ones would overflow the conversion.
bool ToFloat(double value, float& result) {
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        return false;
    }
    result = static_cast<float>(value);
    return true;
}

} // namespace

bool CSpzFile::ReadHeader() {
    Seek(0);
    m_poseCount = ReadInt32();
    const std::int32_t version = ReadInt32();
    if (HitEnd()) {
        return Fail("the file ends inside its header");
    }
    if (version != SPZ_VERSION) {
        return Fail("the file's format version " + std::to_string(version) + " is not 4");
    }
    if (m_poseCount <= 0) {
        return Fail("the file holds no poses");
    }
    // The count is checked against the length before any pose is listed or read, so a hostile
    // count can neither run past the end nor make the table grow beyond the file.
    if (PoseOffset(m_poseCount) > GetLength()) {
        return Fail("the file ends before its " + std::to_string(m_poseCount) + " poses");
    }
    return true;
}

void CSpzFile::ScanObjects() {
    ClearObjects();
    m_scanFailure.clear();
    if (!ReadHeader()) {
        m_scanFailure = Error();
        return;
    }
    for (std::int32_t p = 0; p < m_poseCount; ++p) {
        Seek(PoseOffset(p));
        // The name field is bounded to its 16 bytes: a name that fills them has no NUL.
        char name[SPZ_POSE_NAME_BYTES + 1] = {};
        for (int i = 0; i < SPZ_POSE_NAME_BYTES; ++i) {
            name[i] = static_cast<char>(ReadByte());
        }
        if (!AddObject(name, PoseOffset(p))) {
            m_scanFailure = "the poses cannot be listed";
            ClearObjects();
            return;
        }
    }
}

bool CSpzFile::ReadVector(C3dVector& vector, double factor) {
    const double x = ReadDouble() * factor;
    const double y = ReadDouble() * factor;
    const double z = ReadDouble() * factor;
    return ToFloat(x, vector.x) && ToFloat(y, vector.y) && ToFloat(z, vector.z);
}

bool CSpzFile::ReadPose(std::int64_t offset, std::span<JointTransform> elements) {
    const std::string name = "pose at offset " + std::to_string(offset);
    // Joint 37 has no entry in the record: its element keeps the identity it was allocated with.
    Seek(offset + SPZ_POSE_NAME_BYTES);
    for (int j = 0; j < SPZ_RECORD_JOINTS; ++j) {
        if (!ReadVector(elements[static_cast<std::size_t>(j)].m_position, 1.0)) {
            return Fail("the " + name + " holds a position that is not a finite number");
        }
    }
    Seek(offset + SPZ_ROTATIONS_OFFSET);
    for (int j = 0; j < SPZ_RECORD_JOINTS; ++j) {
        if (!ReadVector(elements[static_cast<std::size_t>(j)].m_rotation, DEGREES_PER_RADIAN)) {
            return Fail("the " + name + " holds a rotation that is not a finite number");
        }
    }
    return !HitEnd() || Fail("the file ends inside the " + name);
}

bool CSpzFile::RefuseFrames(CAnimation& animation, bool skeletonGiven, const std::string& reason) {
    if (skeletonGiven) {
        animation.AllocJointFrames(0, 0);
    } else {
        animation.ClearAnimation();
    }
    return Fail(reason);
}

bool CSpzFile::ReadFrames(CAnimation& animation, bool skeletonGiven, int sequence, int frame) {
    if (skeletonGiven) {
        animation.AllocJointFrames(0, 0);
        if (animation.Skeleton().UsedJoints() != SPZ_JOINT_COUNT) {
            return RefuseFrames(animation, true, "the skeleton is not the poses' skeleton");
        }
    } else {
        animation.ClearAnimation();
        if (!BuildSpzSkeleton(animation.Skeleton())) {
            return RefuseFrames(animation, false, "the poses' skeleton cannot be built");
        }
    }
    EnsureScanned();
    if (!m_scanFailure.empty()) {
        return RefuseFrames(animation, skeletonGiven, m_scanFailure);
    }
    // Runs are counted over the poses' own names, as the sequences offered are.
    int count = 0;
    std::vector<std::string> names;
    ListObjectNames(count, names);
    int first = 0;
    if (!CAnimation::SelectFrames(first, count, names, sequence, frame) || count < 1 ||
        first + count > ObjectCount()) {
        return RefuseFrames(animation, skeletonGiven, "the file has no such pose or sequence");
    }
    if (!animation.AllocJointFrames(count, SPZ_JOINT_COUNT)) {
        return RefuseFrames(animation, skeletonGiven, "there is not enough memory");
    }
    for (int f = 0; f < count; ++f) {
        if (!ReadPose(Object(first + f).offset, animation.GetJointFrame(f))) {
            return RefuseFrames(animation, skeletonGiven, Error());
        }
    }
    std::string base;
    int number = 0;
    SplitFrameName(names[static_cast<std::size_t>(first)], base, number);
    animation.RefreshJointColumns();
    animation.SetKind(ANIMATION_KIND_POSES);
    animation.SetFrameRate(SPZ_FRAME_RATE);
    animation.SetName(base);
    return true;
}
