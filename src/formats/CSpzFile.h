#pragma once
// Pose files (".spz", binary, little-endian): named poses of the fixed human skeleton of
// SpzSkeleton.h. The file is an int32 pose count (above 0), an int32 format version (4), then one
// 1792-byte record per pose: its name (16 bytes, NUL-terminated unless it fills them), 37 joint
// positions (three doubles each, offsets from the parent joint) and 37 joint rotations (three
// doubles each, in radians), joint by joint in the skeleton's order.
//
// The objects of the table are the poses: each row names a pose and gives the offset of its
// record. A file is opened with OpenBinaryRead; the caller closes it. The file is hostile until
// checked: a pose count that the file's length cannot hold is refused whole, and so is a pose
// whose values are not finite as floats. A read that fails leaves its target empty and says why
// in Error(). The class takes the frame file's table handling and error reporting; it holds no
// mesh, so ReadMesh refuses it.

#include "formats/CFmFile.h"
#include "skeleton/JointTransform.h"

#include <cstdint>
#include <span>
#include <string>

class CAnimation;

constexpr int SPZ_VERSION = 4;
constexpr int SPZ_HEADER_BYTES = 8;
constexpr int SPZ_POSE_BYTES = 1792;
constexpr int SPZ_POSE_NAME_BYTES = 16;
// A record has an entry for every joint but the last one of the skeleton.
constexpr int SPZ_RECORD_JOINTS = 37;
// Poses play at this rate.
constexpr float SPZ_FRAME_RATE = 15.0f;

class CSpzFile : public CFmFile {
public:
    // Reads the run of poses that sequence and frame select (as CAnimation::SelectFrames over
    // the pose names) as a joint animation of kind ANIMATION_KIND_POSES at 15 frames per second,
    // named after the base name of its first pose. Unless skeletonGiven, the animation's
    // skeleton becomes the fixed skeleton first; a given skeleton must have its 38 joints. Joint
    // j of a frame takes the record's position j and rotation j in degrees; joint 37, which the
    // record has no entry for, keeps the identity. False, the animation's frames cleared (and
    // its skeleton too unless it was given), for a version other than 4, a pose count of 0 or
    // less or one the file cannot hold, a choice that selects nothing, or a pose that is not
    // finite.
    // The skeleton import reads one pose with the skeleton: sequence -1 and that pose's index.
    bool ReadFrames(CAnimation& animation, bool skeletonGiven, int sequence, int frame);

protected:
    // One row per pose, named by the pose's name, at the offset of its record. A file whose
    // header is refused scans as an empty table.
    void ScanObjects() override;
    // Reads and checks the pose count and version; false (reason given) when they are refused.
    bool ReadHeader() override;

private:
    bool RefuseFrames(CAnimation& animation, bool skeletonGiven, const std::string& reason);
    bool ReadPose(std::int64_t offset, std::span<JointTransform> elements);
    bool ReadVector(C3dVector& vector, double factor);

    std::int32_t m_poseCount = 0;
    std::string m_scanFailure;
};
