#pragma once
// The joint hierarchy that animations drive and body parts are bound to: 64 joint slots and 64
// bone slots held by value, addressed by index everywhere (frames, vertex groups, files).
//
// Invariants kept by every operation: a joint slot is used exactly when its depth is not -1, a
// bone slot exactly when its parent joint is not -1; each used bone sits in exactly one child slot,
// that of its parent joint; a used non-root joint's incoming bone has that joint as child joint;
// the joints and bones form one tree below the root. Operations that fail return -1 (or false)
// and change nothing.
//
// Markers: while the skeleton is shown, every used joint has a sphere marker (a body shape of the
// joint-marker kind) and every used bone a tube marker (bone-marker kind), built under a marker
// root attached to the scene frame and measured against it.
// The skeleton owns them. Operations that change the tree's shape delete them first, so callers
// hide them beforehand (and drop any selection of them) and build them again afterwards.

#include "kit/C3dVector.h"
#include "mesh/MakeUniqueName.h"
#include "skeleton/CBodyShape.h"
#include "skeleton/CBone.h"
#include "skeleton/CJoint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int SKELETON_MAX_JOINTS = 64;
constexpr int SKELETON_MAX_BONES = 64;

using JointList = std::array<int, SKELETON_MAX_JOINTS>;

class C3dFrame;

class CSkeleton {
public:
    CSkeleton();
    ~CSkeleton();
    CSkeleton(const CSkeleton&) = delete;
    CSkeleton& operator=(const CSkeleton&) = delete;

    int Root() const { return m_root; }
    int MaxDepth() const { return m_maxDepth; }
    bool IsEmpty() const { return m_root == -1; }
    // Slot access; the index must lie in 0..63.
    CJoint& Joint(int joint) { return m_joints[joint]; }
    const CJoint& Joint(int joint) const { return m_joints[joint]; }
    CBone& Bone(int bone) { return m_bones[bone]; }
    const CBone& Bone(int bone) const { return m_bones[bone]; }
    // True for an index in range whose slot is used.
    bool IsJoint(int joint) const;
    bool IsBone(int bone) const;

    // Where the random letters of new names come from (std::rand by default).
    void SetRandomSource(NameRandom random) { m_random = std::move(random); }

    // Every slot back to its reset values, root -1, max depth 0.
    void ResetSkeleton();
    // The existing root unchanged, or joint 0 of a reset skeleton named name (cut to 31).
    int CreateRoot(const std::string& name);
    // A new joint 10 units along +X of parent, joined by a new bone of length 10. Both names are
    // cut to 31 characters and made unique. -1 when parent is not a used joint or no free joint,
    // bone or child slot of parent is left.
    int AddJoint(int parent, const std::string& boneName, const std::string& jointName);
    // Re-roots the tree at joint by reversing the bones on its path to the old root; positions
    // and lengths stay. -1 when joint is not used or has no empty child slot.
    int MakeRoot(int joint);
    // Hangs joint, with its subtree and incoming bone, under newParent, keeping its offset from its
    // parent. The root is first re-rooted at newParent. -1 (nothing changed) when either is not a
    // used joint, newParent is joint itself or lies below it, or newParent has no child slot left.
    int SetParent(int joint, int newParent);
    // Removes bone and its child joint, merging the child's bones into the bone's parent joint,
    // whose index is returned. -1 for an unused bone or when the two joints hold more than 7 child
    // bones together.
    int CollapseBone(int bone);
    // Moves joint and its subtree by delta, then sets the incoming bone length of every joint
    // moved to its distance from its parent (so a zero delta at the root recomputes all lengths).
    void MoveJoint(int joint, const C3dVector& delta);
    // For a joint whose incoming bone is rigid, bends delta so that the joint stays on the sphere
    // of the bone's length around its parent; otherwise delta stays.
    void ConstrainMove(int joint, C3dVector& delta) const;
    // -1 for the root (or a joint without incoming bone), else the parent joint.
    int ParentOf(int joint) const;
    // Sets the depths of joint's subtree starting from depth; returns the deepest depth reached.
    int ComputeDepths(int joint, int depth);
    // Writes the used joint indices in ascending order (the rest -1) when list is given; returns
    // their count.
    int UsedJoints(JointList* list = nullptr) const;
    // Lowest used joint (bone) with exactly this name; -1 when none or the skeleton is empty.
    int FindJoint(const std::string& name) const;
    int FindBone(const std::string& name) const;
    // Gives joint the name (cut to 31). False when another used joint bears it already.
    bool RenameJoint(int joint, const std::string& name);
    // Renumbers the joints so that joint i is the one named names[i]; bone indices stay. False,
    // nothing changed, unless names holds every used joint's name exactly once.
    bool ReorderJoints(const std::vector<std::string>& names);
    // Renumbers the joints so that the root is 0 and the others follow in ascending index order.
    // Works by index, so repeated names are harmless. False for an empty skeleton.
    bool RootFirst();
    // This skeleton becomes a copy of other's records, root and max depth, without markers; its
    // scene frame stays.
    void CopySkeleton(const CSkeleton& other);
    // Level-order walk: from -1 the root; from j the next higher index at j's depth, else the
    // lowest index one level deeper, else -1. Returns false when the walk has ended.
    bool NextByDepth(int& joint) const;

    // The frame of the scene that markers are shown in and measured against.
    void SetSceneFrame(C3dFrame* frame) { m_pSceneFrame = frame; }
    C3dFrame* SceneFrame() const { return m_pSceneFrame; }
    // The frame that carries the markers; none while they are not built.
    CBodyShape* MarkerRoot() const { return m_pMarkerRoot; }
    // Builds a marker root under the scene frame (after deleting old markers) and, when there is
    // a root joint, the markers of the whole tree. Needs a scene frame: false without one.
    bool BuildMarkers();
    // Deletes every marker and the marker root, which leaves the scene frame.
    void DestroyMarkers();
    // After the joints moved (a pose), the built markers are moved onto them in place; a tube
    // whose bone changed length is made again. False, nothing moved, when the markers were not
    // built for this tree (none built, or joints and bones added or removed since).
    bool PlaceMarkers();
    // After the user moved markers: joint's position and, below it, every bone's up vector and
    // joint's position are read back from the markers, in the scene frame. Nothing happens
    // without markers or for an unused joint.
    void ReadBackMarkers(int joint);
    // The slot whose marker is shape; -1 when there is none or no markers exist.
    int FindJointByShape(const C3dShape* shape) const;
    int FindBoneByShape(const C3dShape* shape) const;
    // After joint was moved with its subtree (MoveJoint): its marker, and with it the markers
    // below, goes to the joint's place and the incoming bone's tube is made again for the
    // bone's new direction and length. The joint's marker itself stays, so a selection of it
    // holds. Nothing happens without markers.
    void UpdateJointMarker(int joint);

private:
    int FirstFreeJoint() const;
    int FirstFreeBone() const;
    // Index of the child joint reached through the given child slot, -1 when the slot is empty
    // or broken.
    int ChildThroughSlot(int joint, int slot) const;
    bool IsInSubtree(int joint, int top) const;
    void Renumber(const std::vector<int>& order);
    // The joint and bone records, root and max depth of other; this skeleton's markers stay.
    void CopyRecords(const CSkeleton& other);
    void MoveSubtree(int joint, const C3dVector& delta, int level);
    int ComputeDepthsBelow(int joint, int depth, int level);
    void BuildJointMarker(int joint, C3dFrame* parentMarker, int level);
    void BuildBoneMarker(int bone, int level);
    // The bone's tube marker, made anew under its parent joint's marker (a bone of length 0
    // first nudges its child off the parent), then placed.
    void RemakeBoneMarker(int bone);
    void MakeBoneMarker(int bone);
    void PlaceBoneMarker(int bone);
    void DestroyJointMarker(int joint, int level);
    void ReadBackBelow(int joint, int level);

    int m_root = -1;
    int m_maxDepth = 0;
    CJoint m_joints[SKELETON_MAX_JOINTS];
    CBone m_bones[SKELETON_MAX_BONES];
    NameRandom m_random = NameRandom(std::rand);
    CBodyShape* m_pMarkerRoot = nullptr;
    // The length each bone's tube was made for.
    std::array<double, SKELETON_MAX_BONES> m_markerLengths{};
    C3dFrame* m_pSceneFrame = nullptr;
};
