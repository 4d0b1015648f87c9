/*
 * Edits the skeleton inside m_skeletonAnim from menu handlers. Most edits take one path: find the
 * joint from the selected marker or the chooser, ask for the rest, hide the markers, change the
 * skeleton, then show the markers again and select the result. The questions come before the
 * hiding, so a cancelled dialog leaves markers and selection as they were. PickJoint must also run
 * before HideSkeletonMarkers, which drops the very selection PickJoint reads. A joint index of -1
 * means "none" throughout.
 */
#include "app/CSkeletonCommands.h"

#include "app/CMainFrame.h"
#include "app/dialogs/CNameChoosers.h"
#include "kit/C3dScene.h"
#include "kit/C3dShape.h"
#include "platform/CPrompter.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* DEFAULT_JOINT_NAME = "joint";

CSkeleton& WorkingSkeleton(CMainFrame& frame) {
    return frame.m_skeletonAnim.Skeleton();
}

void ReportNameTaken(CMainFrame& frame, const std::string& name) {
    frame.m_prompter.MessageOk("Joint '" + name + "' already defined!");
}

// Selects the joint's marker when the skeleton is shown.
void SelectJoint(CMainFrame& frame, int joint) {
    const CSkeleton& skeleton = WorkingSkeleton(frame);
    if (skeleton.IsJoint(joint) && skeleton.Joint(joint).m_pMarker != nullptr) {
        frame.SetSelection(skeleton.Joint(joint).m_pMarker);
    }
}

// Fills used and returns the names in step with it: the name at position k belongs to joint
// used[k]. With used joints 0, 2 and 5, position 1 in the list means joint 2, so a chosen position
// must go through used to become a joint index.
std::vector<std::string> UsedJointNames(const CSkeleton& skeleton, JointList& used) {
    std::vector<std::string> names;
    for (int k = 0, count = skeleton.UsedJoints(&used); k < count; ++k) {
        names.push_back(skeleton.Joint(used[k]).m_name);
    }
    return names;
}

// The joint chooser, whatever is selected.
int ChooseJointFromList(CMainFrame& frame, const std::string& prompt) {
    const CSkeleton& skeleton = WorkingSkeleton(frame);
    JointList used;
    NameListRequest request;
    request.names = UsedJointNames(skeleton, used);
    CNameChoosers::Apply(NameChooser::Joint, request);
    if (!prompt.empty()) {
        request.caption = prompt;
    }
    NameListAnswer answer = frame.m_prompter.ChooseName(request);
    // An OK answer can still carry no valid position, so the index is checked before it is used on
    // the list. Callers see the same -1 as for a cancel.
    if (answer.code != PROMPT_OK || answer.index < 0 ||
        answer.index >= static_cast<int>(request.names.size())) {
        return -1;
    }
    return used[answer.index];
}

// The name typed for a new or renamed joint, as it will be stored.
std::optional<std::string> AskJointName(CMainFrame& frame, const std::string& caption,
                                        const std::string& initial) {
    auto typed = frame.m_prompter.AskName(caption, initial);
    if (!typed) {
        return std::nullopt;
    }
    // Cutting happens here, before the callers search for duplicates, so that they compare the
    // text that will be stored and not the longer one that was typed.
    return CutName(*typed);
}

void OnVisible(CMainFrame& frame) {
    // The flag is flipped first because ShowSkeletonMarkers returns at once while it is false.
    frame.m_showSkeleton = !frame.m_showSkeleton;
    if (frame.m_showSkeleton) {
        ShowSkeletonMarkers(frame);
    } else {
        HideSkeletonMarkers(frame);
        // HideSkeletonMarkers asks for no redraw itself, unlike ShowSkeletonMarkers.
        frame.RequestRedraw();
    }
}

void OnNew(CMainFrame& frame) {
    // The markers are found and destroyed through the skeleton, so they go before the animation is
    // cleared.
    HideSkeletonMarkers(frame);
    frame.m_skeletonAnim.ClearAnimation();
    frame.RequestRedraw();
}

void OnCreate(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    int created = -1;
    // A root has no parent to pick and no other joint whose name it could repeat, so both steps
    // are left out for it.
    if (skeleton.IsEmpty()) {
        auto name = AskJointName(frame, "Enter name for root joint:", DEFAULT_JOINT_NAME);
        if (!name) {
            return;
        }
        created = skeleton.CreateRoot(*name);
    } else {
        const int parent = PickJoint(frame, "Please select a parent joint:");
        if (parent == -1) {
            return;
        }
        auto name = AskJointName(frame, "Enter name for new joint:", DEFAULT_JOINT_NAME);
        if (!name) {
            return;
        }
        if (skeleton.FindJoint(*name) != -1) {
            ReportNameTaken(frame, *name);
            return;
        }
        HideSkeletonMarkers(frame);
        // The middle argument is derived from the joint's name: "knee" gives "knee_b". Only the
        // joint's name was checked for duplicates above.
        created = skeleton.AddJoint(parent, *name + "_b", *name);
        if (created == -1) {
            frame.ReportFailure();
        }
    }
    // This also runs after a refused AddJoint, because the markers were already hidden.
    // SelectJoint tests the index, so -1 selects nothing.
    ShowSkeletonMarkers(frame);
    SelectJoint(frame, created);
}

void OnSelect(CMainFrame& frame) {
    if (WorkingSkeleton(frame).IsEmpty()) {
        return;
    }
    // The list is asked directly, since PickJoint would just return the joint whose marker is
    // already selected.
    SelectJoint(frame, ChooseJointFromList(frame, ""));
}

void OnSetParent(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    if (skeleton.IsEmpty()) {
        return;
    }
    const int joint = PickJoint(frame, "Please select a joint to move:");
    if (joint == -1) {
        return;
    }
    // The parent comes from the list even when a marker is selected: PickJoint would answer with
    // that same marker again and make the joint its own parent.
    const int parent = ChooseJointFromList(frame, "New parent of joint:");
    if (parent == -1) {
        return;
    }
    HideSkeletonMarkers(frame);
    if (skeleton.SetParent(joint, parent) == -1) {
        frame.ReportFailure();
    }
    ShowSkeletonMarkers(frame);
    SelectJoint(frame, joint);
}

void OnRename(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    if (skeleton.IsEmpty()) {
        return;
    }
    const int joint = PickJoint(frame, "Please select a joint to rename:");
    if (joint == -1) {
        return;
    }
    auto name = AskJointName(frame, "Enter new name for joint:", skeleton.Joint(joint).m_name);
    if (!name) {
        return;
    }
    const int other = skeleton.FindJoint(*name);
    // Finding the joint itself is no clash. Renaming joint 3 to the name it already has gives
    // other == 3 and passes, while other == 5 is refused.
    if (other != -1 && other != joint) {
        ReportNameTaken(frame, *name);
        return;
    }
    HideSkeletonMarkers(frame);
    skeleton.RenameJoint(joint, *name);
    ShowSkeletonMarkers(frame);
    SelectJoint(frame, joint);
}

void OnReorder(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    if (skeleton.IsEmpty()) {
        return;
    }
    JointList used;
    std::vector<std::string> names = UsedJointNames(skeleton, used);
    // The dialog rearranges names in place, and the skeleton takes its new order from that list of
    // names, not from indices.
    if (!frame.m_prompter.Reorder("Reorder the joints:", names, 0)) {
        return;
    }
    HideSkeletonMarkers(frame);
    // Joints of one name cannot be told apart in the list, so such a skeleton is refused.
    if (!skeleton.ReorderJoints(names)) {
        frame.ReportFailure();
    }
    ShowSkeletonMarkers(frame);
}

void OnDelete(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    if (skeleton.IsEmpty()) {
        return;
    }
    const int joint = PickJoint(frame, "Please select a joint to delete:");
    if (joint == -1) {
        return;
    }
    HideSkeletonMarkers(frame);
    // The root has no incoming bone to collapse, so it is refused with the rest.
    const int absorbing =
        joint == skeleton.Root() ? -1 : skeleton.CollapseBone(skeleton.Joint(joint).m_incomingBone);
    if (absorbing == -1) {
        frame.ReportFailure();
    }
    ShowSkeletonMarkers(frame);
    // The deleted joint has no marker any more, so the selection moves to the joint CollapseBone
    // returned.
    SelectJoint(frame, absorbing);
}

void OnRigid(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    if (skeleton.IsEmpty()) {
        return;
    }
    std::vector<std::string> stretch;
    std::vector<std::string> rigid;
    JointList used;
    // Bones are gathered as the incoming bones of the used joints. A joint without one, such as
    // the root, adds nothing.
    for (int k = 0, count = skeleton.UsedJoints(&used); k < count; ++k) {
        const int bone = skeleton.Joint(used[k]).m_incomingBone;
        if (skeleton.IsBone(bone)) {
            (skeleton.Bone(bone).m_rigid ? rigid : stretch).push_back(skeleton.Bone(bone).m_name);
        }
    }
    if (!frame.m_prompter.AdjustRigidBones(stretch, rigid)) {
        return;
    }
    // Both lists are written back, because a bone may have moved either way between them. The list
    // a name ends up in decides its flag.
    for (const auto& [names, isRigid] : {std::pair{&stretch, false}, std::pair{&rigid, true}}) {
        for (const auto& name : *names) {
            const int bone = skeleton.FindBone(name);
            if (bone != -1) {
                skeleton.Bone(bone).m_rigid = isRigid;
            }
        }
    }
}

void OnProperties(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    // Besides a skeleton, this command needs built markers, so it does nothing while the skeleton
    // is hidden.
    if (skeleton.IsEmpty() || skeleton.MarkerRoot() == nullptr) {
        return;
    }
    const int joint = PickJoint(frame, "Please select a joint:");
    if (joint == -1) {
        return;
    }
    CJoint& j = skeleton.Joint(joint);
    // The dialog works on copies, so cancelling leaves the joint's group and attributes unchanged.
    int group = j.m_group;
    std::uint32_t attributes = j.m_attributes;
    if (frame.m_prompter.EditJointProperties(group, attributes)) {
        j.m_group = group;
        j.m_attributes = attributes;
    }
}

} // namespace

void HideSkeletonMarkers(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    C3dShape* selected = frame.m_pSelected;
    // The selection is tested and dropped while the markers still exist. After DestroyMarkers the
    // shape could no longer be matched to a joint or bone, and m_pSelected would be left pointing
    // at a deleted shape.
    if (selected != nullptr &&
        (selected == skeleton.MarkerRoot() || skeleton.FindJointByShape(selected) != -1 ||
         skeleton.FindBoneByShape(selected) != -1)) {
        frame.SetSelection(nullptr);
    }
    skeleton.DestroyMarkers();
}

void ShowSkeletonMarkers(CMainFrame& frame) {
    CSkeleton& skeleton = WorkingSkeleton(frame);
    // Returning quietly here lets the edit handlers call this after each change without checking
    // whether the skeleton is shown.
    if (!frame.m_showSkeleton || skeleton.IsEmpty() || !frame.m_pScene) {
        return;
    }
    skeleton.SetSceneFrame(frame.m_pScene.get());
    skeleton.BuildMarkers();
    frame.RequestRedraw();
}

int PickJoint(CMainFrame& frame, const std::string& prompt) {
    const int marked = WorkingSkeleton(frame).FindJointByShape(frame.m_pSelected);
    return marked != -1 ? marked : ChooseJointFromList(frame, prompt);
}

void BindSkeletonCommands(CMainFrame& frame) {
    CCommandTable& commands = frame.m_commands;
    CMainFrame* f = &frame;
    commands.Bind(
        ID_SKELETON_VISIBLE, [f] { OnVisible(*f); }, [f] { return f->m_showSkeleton; },
        [f] { return !WorkingSkeleton(*f).IsEmpty(); });
    // Selecting changes no joint or bone, so it is bound apart from the edits and leaves playback
    // running.
    commands.Bind(ID_JOINTS_SELECT, [f] { OnSelect(*f); });
    // While an animation plays the working skeleton stands in its pose and is put back when
    // playback stops: an edit made then would be lost, so editing stops playback first.
    const std::pair<CommandId, void (*)(CMainFrame&)> edits[] = {
        {ID_SKELETON_NEW, OnNew},
        {ID_JOINTS_CREATE, OnCreate},
        {ID_JOINTS_SET_PARENT, OnSetParent},
        {ID_JOINTS_RENAME, OnRename},
        {ID_JOINTS_REORDER, OnReorder},
        {ID_JOINTS_DELETE, OnDelete},
        {ID_JOINTS_PROPERTIES, OnProperties},
        {ID_BONES_RIGID, OnRigid}};
    for (const auto& edit : edits) {
        // The function pointer is copied out so that the stored command does not refer to edits,
        // which is gone once this function returns.
        auto handler = edit.second;
        commands.Bind(edit.first, [f, handler] {
            f->StopPlayback();
            handler(*f);
        });
    }
}
