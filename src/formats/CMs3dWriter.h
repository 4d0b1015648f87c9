#pragma once
// Writes "skel.ms3d": the mesh shown (when there is one) and the working skeleton as MilkShape 3D
// joints in their rest pose, version 4, without key frames.
//
// Joints are the skeleton's used slots in index order, each naming its parent, so a skeleton whose
// deletions left free slots loses no joint and writes no free slot. A joint's rotation and offset
// come from its element in frame 0 of the skeleton's animation; a joint that frame does not cover
// (a hand-built skeleton has no frames, a joint added after an import has no column) is written
// with rotation 0 and its rest offset from its parent.

#include <cstdint>

class CAnimation;
class CDataFile;
class CMesh;
struct C3dVector;

inline constexpr const char* MS3D_ID = "MS3D000000";
inline constexpr std::int32_t MS3D_VERSION = 4;
inline constexpr int MS3D_NAME_BYTES = 32;
inline constexpr int MS3D_TEXTURE_BYTES = 128;
// The joint flag of a joint written without keys.
inline constexpr unsigned MS3D_JOINT_FLAGS = 8;
// A reference count is one byte: more triangles than it holds write its largest value.
inline constexpr int MS3D_MAX_REFERENCES = 255;

class CMs3dWriter {
public:
    // mesh may be null: the four mesh counts are then written as 0.
    CMs3dWriter(CDataFile& file, const CMesh* mesh, const CAnimation& skeletonAnim);

    // Writes the whole file; false when the file refused bytes.
    bool Write();

private:
    void WriteVertices();
    void WriteTriangles();
    void WriteTriangle(int triangle);
    void WriteGroups();
    void WriteMaterials();
    void WriteJoints();
    void WriteJoint(int joint);
    // The joint's rotation in degrees and offset from its parent, from frame 0 where it has an
    // element there.
    void JointPose(int joint, C3dVector& rotation, C3dVector& position) const;
    void WriteVector(const C3dVector& vector);

    CDataFile& m_file;
    const CMesh* m_pMesh;
    const CAnimation& m_skeletonAnim;
};
