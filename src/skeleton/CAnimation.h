#pragma once
// One animation: a run of frames, either joint transforms that drive the embedded skeleton (a
// joint animation) or packed vertex positions (a vertex animation), with its kind, frame rate,
// name and source path. The animation owns its frame block.
//
// A reader allocates the frames, fills them, then sets the kind, the frame rate and, for joint
// animations, the skeleton and the joint columns.

#include "kit/C3dMatrix.h"
#include "mesh/MeshLimits.h"
#include "skeleton/CSkeleton.h"
#include "skeleton/JointTransform.h"
#include "skeleton/VertexFrame.h"

#include <array>
#include <span>
#include <string>
#include <vector>

// What the frames hold and, for joint animations, the order of the three axis rotations.
// Sx, Sy, Sz are the right-handed rotations of the angles about x, y and z.
constexpr int ANIMATION_KIND_SCM = 0;     // joint transforms, R = Sz·Sy·Sx
constexpr int ANIMATION_KIND_POSES = 1;   // joint transforms, not posed
constexpr int ANIMATION_KIND_VERTEX = 2;  // vertex frames
constexpr int ANIMATION_KIND_BVH_ZXY = 3; // joint transforms, channels Z X Y: R = Sz·Sx·Sy
constexpr int ANIMATION_KIND_BVH_ZYX = 4; // joint transforms, channels Z Y X: R = Sz·Sy·Sx
constexpr int ANIMATION_KIND_BVH_XYZ = 5; // joint transforms, channels X Y Z: R = Sx·Sy·Sz
constexpr int ANIMATION_KIND_BVH_XZY = 6; // joint transforms, channels X Z Y: R = Sx·Sz·Sy
constexpr int ANIMATION_KIND_BVH_YZX = 7; // joint transforms, channels Y Z X: R = Sy·Sz·Sx
constexpr int ANIMATION_KIND_NONE = 8;    // cleared: no frames; also an unrecognised order
// Joint transforms whose joints do not share one channel order: each column is turned by the
// kind of its own order (ColumnKind), a column without one not at all.
constexpr int ANIMATION_KIND_BVH_MIXED = 9;

constexpr float ANIMATION_DEFAULT_RATE = 30.0f;
// The highest frame rate an animation keeps; files may claim any rate at all.
constexpr float ANIMATION_MAX_RATE = 1000.0f;

class CMesh;
class CSectionedMesh;

class CAnimation {
public:
    // A cleared animation.
    CAnimation();
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;

    // Frees the frames, returns every field to its cleared value (kind 8, rate 30, no name or
    // path), empties the skeleton and refreshes the joint columns.
    void ClearAnimation();
    // Frees any frames (fields cleared as above; the skeleton and joint columns stay) and
    // allocates count frames of `joints` identity elements. False, nothing allocated, for a
    // negative count, joints outside 0..64, or when memory runs out. Readers check the count
    // against their file before asking.
    bool AllocJointFrames(int count, int joints);
    // The same for count vertex frames of `vertices` packed vertices (0..8192), all zero.
    bool AllocVertexFrames(int count, int vertices);
    // The elements of frame f (joints per frame of them); empty when f is out of range or the
    // animation holds no joint frames.
    std::span<JointTransform> GetJointFrame(int frame);
    std::span<const JointTransform> GetJointFrame(int frame) const;
    // Frame f; none when f is out of range or the animation holds no vertex frames.
    VertexFrame* GetVertexFrame(int frame);
    const VertexFrame* GetVertexFrame(int frame) const;

    // Turns a choice of sequence and frame into a run of frame names. A sequence is a maximal
    // run of consecutive names with equal base names (the name without its trailing digits,
    // never shorter than one character). -1 and -2 both mean "all". False when the sequence or
    // the frame lies outside the list.
    static bool SelectFrames(int& start, int& count, const std::vector<std::string>& frameNames,
                             int sequence, int frame);

    // The rotation of a joint element for this kind (identity for kinds that are not posed, and
    // for the mixed kind, whose columns carry kinds of their own).
    static C3dMatrix PoseRotation(int kind, const C3dVector& angles);

    // Poses frame f. Joint animations (kinds 0, 3 to 7 and 9) set every joint of the skeleton to
    // its posed absolute position P_j (the element offsets turned by the rotations above it, added
    // down from the root) and, when posed and model are given, move each posed vertex whose
    // model vertex v has joint j as its first vertex group to M_j·v + P_j, M_j being the product
    // of the rotations from the root down to j. Vertices of no joint keep the model's position.
    // A vertex animation (kind 2) gives each posed vertex the frame's decoded position of its
    // model vertex (and, withNormals, the table normal); vertices the frame does not cover keep
    // the model's position. Other kinds copy the model's positions (and normals) into a posed
    // mesh that is a plain copy.
    //
    // posed must hold the model's vertices: a plain copy (origin empty: posed vertex i comes
    // from model vertex i) or a sectioned copy (posed vertex i from model vertex origin[i]).
    // restSkeleton: for a model stored in absolute positions, the skeleton at rest that its
    // vertex groups are bound to; its vertices then go to M_j·(v - rest_j) + P_j, so that a
    // model at rest stays where it is. None for a model stored relative to its joints.
    // withNormals recomputes the posed normals of a joint pose. False, nothing changed, for a
    // frame outside the animation; false when the normals cannot be computed.
    bool ApplyPose(CMesh* posed, std::span<const int> origin, const CMesh* model, int frame,
                   bool withNormals, const CSkeleton* restSkeleton = nullptr);
    // The same for the posed copy the display keeps: built from model with BuildSections (each
    // vertex posed from its origin) or a plain copy of it.
    bool ApplyPose(CSectionedMesh* posed, const CMesh* model, int frame, bool withNormals,
                   const CSkeleton* restSkeleton = nullptr);

    // Packs the mesh's vertices (as many as the frame holds) into frame: per axis the range of
    // the positions maps onto 0..255 (scale = range / 255, translate = minimum; a flat axis gets
    // scale 0 and stores 0), and each vertex's normal becomes the nearest table entry (0 for a
    // vertex without triangles).
    static void EncodeVertexFrame(const CMesh& mesh, VertexFrame& frame);

    int FrameCount() const { return m_frameCount; }
    int JointsPerFrame() const { return m_jointsPerFrame; }
    int VerticesPerFrame() const { return m_verticesPerFrame; }
    float FrameRate() const { return m_frameRate; }
    // Keeps a rate that is finite and within (0, ANIMATION_MAX_RATE]; any other (a zero frame
    // time, a huge or NaN rate from a file) becomes ANIMATION_DEFAULT_RATE, so that playback
    // and saving never divide by it or step through time by it without end.
    void SetFrameRate(float rate);
    int Kind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Path() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }
    CSkeleton& Skeleton() { return m_skeleton; }
    const CSkeleton& Skeleton() const { return m_skeleton; }
    // Column k of a frame holds the element of joint JointColumns()[k]: the used joints of the
    // skeleton in ascending order, -1 after the last.
    const JointList& JointColumns() const { return m_jointColumns; }
    // Takes the columns from the skeleton's used joints.
    void RefreshJointColumns() { m_skeleton.UsedJoints(&m_jointColumns); }
    // The kind whose rotation turns the elements of a column: its own when one was set,
    // otherwise the animation's. Column kinds are cleared with the frames.
    int ColumnKind(int column) const;
    // Gives a column its own kind; columns outside 0..63 are ignored.
    void SetColumnKind(int column, int kind);

private:
    struct JointPose {
        C3dMatrix m_rotation;
        C3dVector m_position;
        bool m_posed = false;
    };
    using JointPoses = std::array<JointPose, SKELETON_MAX_JOINTS>;

    void FreeFrames();
    bool IsJointKind() const;
    void PoseJoints(int frame, JointPoses& poses);
    void PoseBelow(int joint, const C3dMatrix& parentRotation, const C3dVector& parentPosition,
                   std::span<const JointTransform> elements, const JointList& columnOf,
                   JointPoses& poses, int level);
    static void PoseJointVertices(CMesh& posed, std::span<const int> origin, const CMesh& model,
                                  const JointPoses& poses, const CSkeleton* restSkeleton);
    void PoseVertexFrame(CMesh& posed, std::span<const int> origin, const CMesh& model, int frame,
                         bool withNormals) const;

    int m_frameCount = 0;
    int m_jointsPerFrame = 0;
    int m_verticesPerFrame = 0;
    float m_frameRate = ANIMATION_DEFAULT_RATE;
    std::vector<JointTransform> m_jointFrames;
    std::vector<VertexFrame> m_vertexFrames;
    std::vector<PackedVertex> m_packedVertices; // the vertices of every vertex frame, in order
    std::string m_name;
    int m_kind = ANIMATION_KIND_NONE;
    std::string m_path;
    JointList m_jointColumns;
    JointList m_columnKinds; // -1: the animation's kind
    CSkeleton m_skeleton;
};
