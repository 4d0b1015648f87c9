// CScmFile: the joints as a skeleton, and the animations' frames as the object table and as
// joint animations.
#include "formats/CScmFile.h"

#include "formats/CPackedTransform.h"
#include "formats/ScmLayout.h"
#include "skeleton/CAnimation.h"

#include <algorithm>
#include <array>
#include <vector>

// Turns the joint section into a skeleton and the animation section into a table with one object
// per frame, then unpacks chosen frames into a joint animation. The scan walks the animations once
// and notes each frame's offset, the animation it came from and each animation's name and rate;
// ReadFrames later seeks straight to those offsets. Object rows and m_rowAnimation run in
// parallel, so they are filled and cleared together. The joint count comes first in both paths,
// since it alone tells how many packed transforms make up a frame.
int CScmFile::ReadJointCount() {
    if (!GoToSection(3, "joints")) {
        return -1;
    }
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_JOINT_BYTES, "joints", SCM_MAX_JOINTS,
                   "the file holds more than 64 joints")) {
        return -1;
    }
    // Zero is a valid answer here: the scan then lists no frames, while ReadSkeletonRecords
    // refuses it. Only -1 means failure.
    return static_cast<int>(count);
}

bool CScmFile::ReadSkeletonRecords(CSkeleton& skeleton) {
    const int count = ReadJointCount();
    if (count < 0) {
        return false;
    }
    if (count == 0) {
        return Fail("the file holds no skeleton");
    }
    // The child lists wait until all joints exist, because a record names children whose own
    // records come later.
    std::vector<std::array<std::int32_t, SCM_JOINT_CHILDREN>> children(
        static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        const std::string name = ReadName(SCM_NAME_WIDTH);
        const std::int32_t parent = ReadInt32();
        for (std::int32_t& child : children[static_cast<std::size_t>(j)]) {
            child = ReadInt32();
        }
        const std::int32_t group = ReadInt32();
        const std::uint32_t attributes = ReadUInt32();
        Skip(SCM_PLANES * 16);
        if (HitEnd()) {
            return Fail("the file ends inside its joints");
        }
        // Record 0 alone is the root, and every parent comes before its child, so the tree is
        // built in one pass and each joint lands in the slot of its record.
        const bool root = j == 0;
        // For joint 3 the parents 0 to 2 pass, while -1, 3 and 7 are refused; for joint 0 only -1
        // passes.
        if (root != (parent == -1) || (!root && (parent < 0 || parent >= j))) {
            return Fail("joint " + std::to_string(j) + " of the file has no parent before it");
        }
        const int added =
            root ? skeleton.CreateRoot(name) : skeleton.AddJoint(parent, name + "_b", name);
        // Parents, child lists and frame elements all address a joint by its record number, so a
        // joint in any other slot would break them.
        if (added != j) {
            return Fail("joint " + std::to_string(j) + " of the file does not fit the skeleton");
        }
        skeleton.Joint(j).m_group = group;
        skeleton.Joint(j).m_attributes = attributes;
    }
    for (int j = 0; j < count; ++j) {
        OrderChildSlots(skeleton, j, children[static_cast<std::size_t>(j)]);
    }
    return true;
}

// The joints were added in record order, which fills the child slots in ascending order; the
// file's child list gives the order the user had, so that a loaded skeleton saves back the same.
// Only children that are the joint's own move; the rest keep their order behind them.
void CScmFile::OrderChildSlots(CSkeleton& skeleton, int joint,
                               const std::array<std::int32_t, SCM_JOINT_CHILDREN>& children) {
    // If the joint holds bones 4, 5 and 6 and the file lists the children behind 6 and then 4, the
    // slots become 6, 4, 5 and the rest -1.
    std::vector<std::int16_t> slots;
    for (std::int32_t child : children) {
        if (skeleton.IsJoint(child) && skeleton.ParentOf(child) == joint) {
            const std::int16_t bone = skeleton.Joint(child).m_incomingBone;
            // A child the file lists twice takes one slot, at its first mention.
            if (std::find(slots.begin(), slots.end(), bone) == slots.end()) {
                slots.push_back(bone);
            }
        }
    }
    std::int16_t* own = skeleton.Joint(joint).m_childBones;
    for (int slot = 0; slot < JOINT_MAX_CHILDREN; ++slot) {
        if (own[slot] != -1 && std::find(slots.begin(), slots.end(), own[slot]) == slots.end()) {
            slots.push_back(own[slot]);
        }
    }
    // The list gets exactly the length of the joint's slot array, with -1 for the free slots.
    slots.resize(JOINT_MAX_CHILDREN, -1);
    std::copy(slots.begin(), slots.end(), own);
}

// The first reset makes record 0 land in slot 0, as the records' check demands; the second drops
// the joints added before a failure.
bool CScmFile::ReadSkeleton(CSkeleton& skeleton) {
    skeleton.ResetSkeleton();
    if (!ReadSkeletonRecords(skeleton)) {
        skeleton.ResetSkeleton();
        return false;
    }
    return true;
}

// Expects the position at the first frame. A false return with m_scanFailure still empty means
// that a row was refused, which ScanAnimations reports as lack of memory.
bool CScmFile::ScanFrames(const StoredAnimation& animation, std::uint32_t frames, int joints,
                          std::int64_t dataEnd) {
    for (std::uint32_t f = 0; f < frames; ++f) {
        if (!AddObject(ScmFrameName(animation.name, f + 1), GetPosition())) {
            return false;
        }
        // The animation is appended only after its frames are scanned, so the present size is the
        // index it will get: 0 for the rows of the first one.
        m_rowAnimation.push_back(static_cast<int>(m_animations.size()));
        if (!SkipPackedTransforms(static_cast<std::uint64_t>(joints), dataEnd)) {
            m_scanFailure = "the animation '" + animation.name + "' ends inside a frame";
            return false;
        }
    }
    return true;
}

// The flag byte decides how many value bytes follow, so a frame has no fixed size and must be
// walked transform by transform. Ending exactly at dataEnd is allowed; one byte beyond fails.
bool CScmFile::SkipPackedTransforms(std::uint64_t count, std::int64_t dataEnd) {
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::uint8_t flags = ReadByte();
        if (HitEnd() || GetPosition() > dataEnd || !Skip(CPackedTransform::ValueBytes(flags)) ||
            GetPosition() > dataEnd) {
            return false;
        }
    }
    return true;
}

// Does not report a file that ends early; ReadFrameRows tests for that after each transform.
JointTransform CScmFile::ReadPackedTransform() {
    std::uint8_t values[CPackedTransform::MAX_BYTES];
    const std::uint8_t flags = ReadByte();
    const std::size_t bytes = CPackedTransform::ValueBytes(flags);
    for (std::size_t b = 0; b < bytes; ++b) {
        values[b] = ReadByte();
    }
    return CPackedTransform::Decode(flags, values);
}

bool CScmFile::ScanAnimations(int joints) {
    if (!GoToSection(5, "animations")) {
        return false;
    }
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_ANIMATION_HEADER_BYTES, "animations")) {
        return false;
    }
    for (std::uint32_t a = 0; a < count; ++a) {
        StoredAnimation animation;
        animation.name = ReadName(SCM_NAME_WIDTH);
        // This field and the single byte after the rate are read only to step past them.
        ReadUInt32();
        const std::uint32_t frames = ReadUInt32();
        animation.rate = ReadFloat();
        ReadByte();
        const std::uint32_t size = ReadUInt32();
        // The sum is made in 64 bits, so a size near the 32-bit limit cannot wrap to a position
        // before the data.
        const std::int64_t dataEnd = GetPosition() + std::int64_t{size};
        if (HitEnd() || !Need(size)) {
            return Fail("the file ends inside its animations");
        }
        // Frames of no joints hold nothing to play, so a file without joints lists none.
        if (joints > 0 && !ScanFrames(animation, frames, joints, dataEnd)) {
            return Fail(m_scanFailure.empty() ? "there is not enough memory" : m_scanFailure);
        }
        m_animations.push_back(animation);
        // The stored size, not the last frame, sets where the next header starts. This also passes
        // over the data of a file without joints.
        Seek(dataEnd);
    }
    return true;
}

// A failure anywhere empties the whole table, including animations already scanned. The scan still
// counts as done, and m_scanFailure keeps the reason for ReadFrames.
void CScmFile::ScanObjects() {
    ClearObjects();
    m_rowAnimation.clear();
    m_animations.clear();
    m_scanFailure.clear();
    const int joints = ReadJointCount();
    if (joints < 0 || !ScanAnimations(joints)) {
        m_scanFailure = m_error.empty() ? "the file ends inside its animations" : m_error;
        ClearObjects();
        m_rowAnimation.clear();
        m_animations.clear();
    }
    SetScanned();
}

// With a given skeleton only the frames are dropped, so the caller keeps its joints; otherwise the
// animation is cleared.
bool CScmFile::RefuseFrames(CAnimation& animation, bool skeletonGiven, const std::string& reason) {
    if (skeletonGiven) {
        animation.AllocJointFrames(0, 0);
    } else {
        animation.ClearAnimation();
    }
    return Fail(reason);
}

bool CScmFile::ReadFrameRows(CAnimation& animation, int start, int count, int joints) {
    if (!animation.AllocJointFrames(count, joints)) {
        return Fail("there is not enough memory");
    }
    for (int i = 0; i < count; ++i) {
        // Neighbouring rows can have an animation header between them, so each frame is sought by
        // its own offset.
        Seek(Object(start + i).offset);
        std::span<JointTransform> elements = animation.GetJointFrame(i);
        for (int j = 0; j < joints; ++j) {
            elements[static_cast<std::size_t>(j)] = ReadPackedTransform();
            if (HitEnd()) {
                return Fail("the file ends inside a frame");
            }
        }
    }
    return true;
}

bool CScmFile::ReadFrames(CAnimation& animation, bool skeletonGiven, int sequence, int frame) {
    if (!skeletonGiven) {
        animation.ClearAnimation();
    }
    if (!CheckHeader() || (!skeletonGiven && !ReadSkeleton(animation.Skeleton()))) {
        return RefuseFrames(animation, skeletonGiven, m_error);
    }
    const int joints = animation.Skeleton().UsedJoints();
    const int stored = ReadJointCount();
    if (stored < 0) {
        return RefuseFrames(animation, skeletonGiven, m_error);
    }
    // Each frame holds one transform per stored joint; another count would stop short of the
    // frame's end or run into the next frame.
    if (stored != joints) {
        return RefuseFrames(animation, skeletonGiven,
                            "the file's joints are not those of the skeleton");
    }
    animation.RefreshJointColumns();
    EnsureScanned();
    int count = 0;
    std::vector<std::string> names;
    ListFrameNames(count, names, 0);
    if (names.empty()) {
        return RefuseFrames(animation, skeletonGiven,
                            m_scanFailure.empty() ? "the file holds no animation frames"
                                                  : m_scanFailure);
    }
    int start = 0;
    // The sum check keeps every row read inside the table: start 4 with count 3 is refused when
    // there are 6 objects.
    if (!CAnimation::SelectFrames(start, count, names, sequence, frame) || count < 1 ||
        start + count > ObjectCount()) {
        return RefuseFrames(animation, skeletonGiven, "the file has no such frame or sequence");
    }
    if (!ReadFrameRows(animation, start, count, joints)) {
        return RefuseFrames(animation, skeletonGiven, m_error);
    }
    // The frames read belong to the animation of the first of them, whose rate and name they
    // take: two animations of one name stay apart.
    const StoredAnimation& source =
        m_animations[static_cast<std::size_t>(m_rowAnimation[static_cast<std::size_t>(start)])];
    animation.SetKind(ANIMATION_KIND_SCM);
    animation.SetFrameRate(source.rate);
    animation.SetName(source.name);
    return true;
}
