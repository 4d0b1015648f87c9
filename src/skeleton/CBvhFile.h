#pragma once
// Biovision hierarchy files (".bvh", text): a joint hierarchy with each joint's rest offset from
// its parent and its channels, then a MOTION section of one line of channel values per frame.
// A file is read as an animation (the frames of a sequence), as a skeleton with one pose, or as
// body parts, one small solid per bone.
//
// The object table lists the frames: "baseframe001" (the rest pose, which has no line in the
// file, offset -1) and one row "motion%03d" per motion line, at the offset where the line starts.
// Keywords are compared exactly and case-sensitively.
//
// Reading opens the file with OpenTextRead; the caller closes it. The first operation that needs
// the file's text loads all of it at once (files larger than BVH_MAX_FILE_BYTES are refused).
// A read that fails leaves its target empty and says why in Error(), with the line number when a
// line is at fault.

#include "platform/CDataFile.h"
#include "platform/CWholeText.h"
#include "skeleton/CSkeleton.h"
#include "skeleton/JointTransform.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CAnimation;
class CMesh;
class CTextLines;

constexpr std::int64_t BVH_MAX_FILE_BYTES = std::int64_t{256} << 20;
// Largest frame block a read allocates: far more motion than a capture session gives, while a
// hostile frame count cannot ask for all of memory.
constexpr std::int64_t BVH_MAX_FRAME_BYTES = std::int64_t{256} << 20;
// What AddBoneSolid returns when it added nothing.
constexpr int BVH_NO_SOLID = 255;

class CBvhFile : public CDataFile {
public:
    // Fills skeleton (reset first) from the hierarchy: joints at their absolute rest positions
    // (the OFFSETs added down from the root), each non-root joint joined to its parent by a bone
    // "<joint>_b" as long as its OFFSET; an End Site is a joint "<parent>_tip" without children.
    // Also keeps each joint's channels for the motion read. False, the skeleton empty, for a
    // ROOT before HIERARCHY or a second ROOT, a file without ROOT, OFFSET, CHANNELS or a joint
    // outside a joint's braces, unbalanced braces, an OFFSET without three numbers, a CHANNELS
    // count that differs from the channels listed, or a joint the skeleton cannot take.
    bool ReadHierarchy(CSkeleton& skeleton);
    // The animation kind of the rotation channels when every joint that has rotation channels
    // lists them in one recognised order (3 Z X Y, 4 Z Y X, 5 X Y Z, 6 X Z Y, 7 Y Z X). False
    // with code 8 when the orders differ, an order is not recognised, no joint has rotation
    // channels, or the hierarchy cannot be read.
    bool ScanChannelOrder(int& code);
    // Reads the run of frames that sequence and frame select (as CAnimation::SelectFrames over
    // the frame names) into animation together with the file's skeleton. Each element takes its
    // joint's OFFSET, or where the joint has position channels (the root, as a rule) their
    // values, and its rotation channels each on its own axis; the rest frame takes every OFFSET
    // with zero rotation. A run that starts with the rest frame is named "baseframe", any other
    // "motion". The kind is the common channel order, ANIMATION_KIND_BVH_MIXED when the joints'
    // orders differ (each column then carries its joint's kind); the rate is 1 / frame time.
    // False, the animation cleared, when the hierarchy or a selected motion line cannot be read
    // (fewer numbers than channels, a value that is not a number), the choice selects nothing,
    // the "Frames:" or "Frame Time:" line is missing or not a number, the frame time is 0, or the
    // file ends before the last frame.
    bool ReadFrames(CAnimation& animation, int sequence, int frame);
    // Empties mesh and adds one bone solid per joint below the root, visited in level order,
    // from its parent's position to its own. False, the mesh empty, when the hierarchy cannot
    // be read.
    bool ReadBoneMeshes(CMesh& mesh);
    // Adds, under the name, a vertex group and a triangle group holding a cube of edge 6 centred
    // on from, a prism of width 4 from from to to and, with end, a second cube centred on to,
    // oriented by the direction from -> to and up (made perpendicular to it). Returns the vertex
    // group's index, or BVH_NO_SOLID (nothing added) when the mesh would exceed 8192 vertices or
    // triangles or a group cannot be created.
    static int AddBoneSolid(CMesh& mesh, const C3dVector& from, const C3dVector& to,
                            const C3dVector& up, const std::string& name, bool end);
    // The part of reference perpendicular to direction, both normalised first; a reference along
    // the direction is replaced by (1, 0, 0), or by (0, 1, 0) for a direction along x.
    static C3dVector Perpendicular(C3dVector reference, C3dVector direction);

    // Why the last read failed.
    const std::string& Error() const { return m_error; }

protected:
    // The frame table above; a file without a usable "Frames:" and "Frame Time:" line, or that
    // ends before its last frame, scans as an empty table and its reads are refused with the
    // reason.
    void ScanObjects() override;

private:
    // One joint's CHANNELS line: what each value of the joint's part of a motion line sets.
    struct JointChannels {
        int joint = -1;
        std::vector<std::uint8_t> targets; // BvhChannel of each value, in file order
        int kind = 8;                      // rotation order as an animation kind
        bool rotates = false;              // the joint has a rotation channel
    };

    // The steps of the scan; each sets m_scanFailure when it fails.
    bool FindFramesLine(CTextLines& lines, int& number, int& frames);
    bool FindFrameTimeLine(CTextLines& lines, int& number);
    bool AddMotionRows(CTextLines& lines, int& number, int frames);
    bool Fail(const std::string& reason);
    bool ParseHierarchy(CSkeleton& skeleton);
    bool ReadChannels(int line, int joint, const std::vector<std::string_view>& tokens);
    int CommonKind() const;
    void FillRestFrame(std::vector<JointTransform>& rest, int joints) const;
    bool ReadMotionLine(int row, std::span<JointTransform> elements,
                        const std::vector<JointTransform>& rest);
    bool RefuseFrames(CAnimation& animation, const std::string& reason);

    CWholeText m_text{BVH_MAX_FILE_BYTES};
    std::string m_error;
    // From the scan: the line number of each table row (0 for the rest frame), the frame time
    // and why the table is empty.
    std::vector<int> m_rowLines;
    float m_frameTime = 0.0f;
    std::string m_scanFailure;
    // From the last hierarchy read: every joint's OFFSET and the CHANNELS lines in file order,
    // which is the order of the values on a motion line.
    std::array<C3dVector, SKELETON_MAX_JOINTS> m_offsets{};
    std::vector<JointChannels> m_channels;
    int m_valueCount = 0;
};
