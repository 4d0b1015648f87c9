#include "skeleton/CSkeleton.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double JOINT_MARKER_RADIUS = 1.0;
constexpr int JOINT_MARKER_BANDS = 4;
constexpr double BONE_MARKER_RADIUS = 0.3;
constexpr int BONE_MARKER_SIDES = 8;
// A bone of length 0 has no direction; its child is nudged this far along +z first.
constexpr float ZERO_BONE_NUDGE = 0.0001f;
// The share of a bone's length by which a tube may differ from its bone before it is made again.
constexpr double MARKER_LENGTH_TOLERANCE = 0.001;

// A body shape of the given kind that measures its place against the scene frame.
CBodyShape* NewMarker(BodyShapeKind kind, C3dFrame* sceneFrame) {
    auto* marker = new CBodyShape();
    marker->SetKind(kind);
    marker->SetReferenceFrame(sceneFrame);
    return marker;
}

} // namespace

bool CSkeleton::BuildMarkers() {
    if (m_pSceneFrame == nullptr) {
        return false;
    }
    DestroyMarkers();
    m_pMarkerRoot = NewMarker(BodyShapeKind::Plain, m_pSceneFrame);
    m_pSceneFrame->AddChild(m_pMarkerRoot);
    if (IsJoint(m_root)) {
        BuildJointMarker(m_root, m_pMarkerRoot, 0);
    }
    return true;
}

void CSkeleton::BuildJointMarker(int joint, C3dFrame* parentMarker, int level) {
    if (level >= SKELETON_MAX_JOINTS) {
        return;
    }
    CJoint& j = m_joints[joint];
    DestroyJointMarker(joint, 0);
    j.m_pMarker = NewMarker(BodyShapeKind::JointMarker, m_pSceneFrame);
    j.m_pMarker->CreateSphere(JOINT_MARKER_RADIUS, JOINT_MARKER_BANDS);
    j.m_pMarker->SetName(j.m_name);
    parentMarker->AddChild(j.m_pMarker);
    j.m_pMarker->SetPosition(j.m_position, m_pSceneFrame);
    for (auto bone : j.m_childBones) {
        if (IsBone(bone)) {
            BuildBoneMarker(bone, level);
        }
    }
}

void CSkeleton::BuildBoneMarker(int bone, int level) {
    CBone& b = m_bones[bone];
    const int child = b.m_childJoint;
    if (!IsJoint(b.m_parentJoint) || !IsJoint(child)) {
        return;
    }
    RemakeBoneMarker(bone);
    BuildJointMarker(child, m_joints[b.m_parentJoint].m_pMarker, level + 1);
}

void CSkeleton::RemakeBoneMarker(int bone) {
    if (m_bones[bone].m_length == 0.0) {
        MoveJoint(m_bones[bone].m_childJoint, {0.0f, 0.0f, ZERO_BONE_NUDGE});
    }
    MakeBoneMarker(bone);
    PlaceBoneMarker(bone);
}

void CSkeleton::UpdateJointMarker(int joint) {
    if (m_pMarkerRoot == nullptr || !IsJoint(joint) || m_joints[joint].m_pMarker == nullptr) {
        return;
    }
    const int incoming = m_joints[joint].m_incomingBone;
    if (IsBone(incoming) && m_bones[incoming].m_pMarker != nullptr &&
        IsJoint(m_bones[incoming].m_parentJoint) &&
        m_joints[m_bones[incoming].m_parentJoint].m_pMarker != nullptr) {
        RemakeBoneMarker(incoming);
    }
    // Placed after the tube, which nudges a joint that came to lie on its parent. The markers
    // below hang from this one and follow it.
    m_joints[joint].m_pMarker->SetPosition(m_joints[joint].m_position, m_pSceneFrame);
}

// The tube runs along the marker's own z axis, as long as the bone is now.
void CSkeleton::MakeBoneMarker(int bone) {
    CBone& b = m_bones[bone];
    delete b.m_pMarker;
    b.m_pMarker = NewMarker(BodyShapeKind::BoneMarker, m_pSceneFrame);
    b.m_pMarker->CreateCone({0, 0, 0}, BONE_MARKER_RADIUS, true,
                            {0, 0, static_cast<float>(b.m_length)}, BONE_MARKER_RADIUS, true,
                            BONE_MARKER_SIDES);
    b.m_pMarker->SetName(b.m_name);
    m_markerLengths[bone] = b.m_length;
    m_joints[b.m_parentJoint].m_pMarker->AddChild(b.m_pMarker);
}

// The tube starts at the parent joint and is turned towards the child.
void CSkeleton::PlaceBoneMarker(int bone) {
    CBone& b = m_bones[bone];
    const CJoint& parent = m_joints[b.m_parentJoint];
    b.m_pMarker->SetPosition(parent.m_position, m_pSceneFrame);
    const C3dVector direction = m_joints[b.m_childJoint].m_position - parent.m_position;
    // An up vector along the bone gives no roll; any other axis then does.
    if (!b.m_pMarker->SetOrientation(direction, b.m_up, m_pSceneFrame) &&
        !b.m_pMarker->SetOrientation(direction, {0, 0, 1}, m_pSceneFrame)) {
        b.m_pMarker->SetOrientation(direction, {1, 0, 0}, m_pSceneFrame);
    }
}

bool CSkeleton::PlaceMarkers() {
    if (m_pMarkerRoot == nullptr) {
        return false;
    }
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        if (IsJoint(j) != (m_joints[j].m_pMarker != nullptr)) {
            return false;
        }
    }
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        const bool drawn =
            IsBone(b) && IsJoint(m_bones[b].m_parentJoint) && IsJoint(m_bones[b].m_childJoint);
        if (drawn != (m_bones[b].m_pMarker != nullptr)) {
            return false;
        }
    }
    // Parents first: a marker hangs below its parent's, which carries it along when it moves.
    int joint = -1;
    while (NextByDepth(joint)) {
        m_joints[joint].m_pMarker->SetPosition(m_joints[joint].m_position, m_pSceneFrame);
        for (auto bone : m_joints[joint].m_childBones) {
            if (!IsBone(bone) || m_bones[bone].m_pMarker == nullptr) {
                continue;
            }
            // Lengths recomputed from posed positions wobble in their last digits; only a
            // change that shows makes a new tube.
            if (std::abs(m_bones[bone].m_length - m_markerLengths[bone]) >
                MARKER_LENGTH_TOLERANCE * std::max(1.0, std::abs(m_markerLengths[bone]))) {
                MakeBoneMarker(bone);
            }
            PlaceBoneMarker(bone);
        }
    }
    return true;
}

void CSkeleton::DestroyMarkers() {
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        DestroyJointMarker(j, SKELETON_MAX_JOINTS);
    }
    for (auto& bone : m_bones) {
        delete bone.m_pMarker;
        bone.m_pMarker = nullptr;
    }
    delete m_pMarkerRoot;
    m_pMarkerRoot = nullptr;
}

// Deletes the joint's marker and, down to the given depth of recursion, the markers below it.
void CSkeleton::DestroyJointMarker(int joint, int level) {
    CJoint& j = m_joints[joint];
    if (level < SKELETON_MAX_JOINTS) {
        for (auto bone : j.m_childBones) {
            if (IsBone(bone)) {
                int child = m_bones[bone].m_childJoint;
                if (child >= 0 && child < SKELETON_MAX_JOINTS) {
                    DestroyJointMarker(child, level + 1);
                }
                delete m_bones[bone].m_pMarker;
                m_bones[bone].m_pMarker = nullptr;
            }
        }
    }
    delete j.m_pMarker;
    j.m_pMarker = nullptr;
}

void CSkeleton::ReadBackMarkers(int joint) {
    if (m_pMarkerRoot != nullptr && IsJoint(joint)) {
        ReadBackBelow(joint, 0);
    }
}

void CSkeleton::ReadBackBelow(int joint, int level) {
    CJoint& j = m_joints[joint];
    if (level >= SKELETON_MAX_JOINTS || j.m_pMarker == nullptr) {
        return;
    }
    j.m_position = j.m_pMarker->GetPosition(m_pSceneFrame);
    for (auto bone : j.m_childBones) {
        if (!IsBone(bone) || m_bones[bone].m_pMarker == nullptr) {
            continue;
        }
        C3dVector direction;
        m_bones[bone].m_pMarker->GetOrientation(direction, m_bones[bone].m_up, m_pSceneFrame);
        int child = m_bones[bone].m_childJoint;
        if (IsJoint(child)) {
            ReadBackBelow(child, level + 1);
        }
    }
}

int CSkeleton::FindJointByShape(const C3dShape* shape) const {
    if (m_pMarkerRoot == nullptr || shape == nullptr) {
        return -1;
    }
    for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
        if (m_joints[j].m_pMarker == shape) {
            return j;
        }
    }
    return -1;
}

int CSkeleton::FindBoneByShape(const C3dShape* shape) const {
    if (m_pMarkerRoot == nullptr || shape == nullptr) {
        return -1;
    }
    for (int b = 0; b < SKELETON_MAX_BONES; ++b) {
        if (m_bones[b].m_pMarker == shape) {
            return b;
        }
    }
    return -1;
}
