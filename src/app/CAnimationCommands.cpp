#include "app/CAnimationCommands.h"

#include "app/CGroupCommands.h"
#include "app/CMainFrame.h"
#include "app/CSkeletonCommands.h"
#include "formats/CAnimationDispatch.h"
#include "mesh/MakeUniqueName.h"
#include "platform/CPrompter.h"
#include "platform/PathNames.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

void OnImportAnimation(CMainFrame& frame) {
    // The file is chosen here rather than by the import so that a refusal can name it.
    std::optional<std::string> path =
        AskAnimationPath(frame.m_prompter, AnimationImportKind::Frames);
    if (!path) {
        return;
    }
    MeshIoFailure failure;
    std::optional<std::string> opened =
        ImportAnimation(frame.m_animation, *path, frame.m_prompter, failure);
    if (!opened) {
        if (!failure.Cancelled()) {
            frame.ShowStatus("Could not read '%s': %s", FileName(*path).c_str(),
                             failure.reason.c_str());
        }
        return;
    }
    // A refused file keeps the animation that plays, at the frame it shows; a new one starts
    // from its first frame.
    frame.m_animTime = 0.0f;
    frame.m_shownFrame = -1;
    frame.ShowStatus("Opened animation: %s", opened->c_str());
}

void OnImportSkeleton(CMainFrame& frame) {
    std::optional<std::string> path =
        AskAnimationPath(frame.m_prompter, AnimationImportKind::Skeleton);
    if (!path) {
        return;
    }
    // Taking the imported skeleton replaces the working one, which deletes its markers.
    HideSkeletonMarkers(frame);
    MeshIoFailure failure;
    std::optional<std::string> imported =
        ImportSkeleton(frame.m_skeletonAnim, *path, frame.m_prompter, failure);
    if (imported) {
        frame.ShowStatus("Imported skeleton: %s", imported->c_str());
    } else if (!failure.Cancelled()) {
        frame.ShowStatus("Could not import a skeleton from '%s': %s", FileName(*path).c_str(),
                         failure.reason.c_str());
    }
    ShowSkeletonMarkers(frame);
}

// The name of the group that stands in for a free joint slot: free among the joints, so that
// no joint's own group has to give way to it, and among the groups made so far.
std::string PlaceholderName(const CSkeleton& skeleton, const CMesh& model, int slot) {
    std::optional<std::string> name =
        FreeName("unused_" + std::to_string(slot), [&](const std::string& candidate) {
            return skeleton.FindJoint(candidate) != -1 ||
                   model.FindVertexGroup(candidate) != MESH_NONE;
        });
    return name.value_or("unused");
}

// Posing binds vertex group k to joint slot k, so the groups follow the slots, gaps included.
int MakeGroupsForSlots(const CSkeleton& skeleton, CMesh& model) {
    JointList used;
    const int count = skeleton.UsedJoints(&used);
    const int slots = count > 0 ? used[count - 1] + 1 : 0;
    int created = 0;
    for (int slot = 0; slot < slots; ++slot) {
        const std::string name = skeleton.IsJoint(slot) ? skeleton.Joint(slot).m_name
                                                        : PlaceholderName(skeleton, model, slot);
        if (model.CreateVertexGroup(name) != MESH_NONE) {
            ++created;
        }
    }
    return created;
}

void OnMakeVertexGroups(CMainFrame& frame) {
    CMesh& model = frame.m_model;
    if (model.VertexGroupCount() > 0 &&
        !frame.m_prompter.MessageOkCancel("All existing vertex groups will be deleted.")) {
        return;
    }
    model.DeleteAllVertexGroups();
    frame.m_curVertexGroup = MESH_NONE;
    const int created = MakeGroupsForSlots(frame.m_skeletonAnim.Skeleton(), model);
    FinishModelEdit(frame, true);
    char text[64];
    std::snprintf(text, sizeof text, "Created %d empty vertex groups.", created);
    frame.ShowStatus("%s", text);
    frame.m_prompter.Information(text);
}

} // namespace

void BindAnimationCommands(CMainFrame& frame) {
    CCommandTable& commands = frame.m_commands;
    CMainFrame* f = &frame;
    commands.Bind(ID_IMPORT_ANIMATION, [f] { OnImportAnimation(*f); });
    commands.Bind(ID_IMPORT_SKELETON, [f] {
        f->StopPlayback();
        OnImportSkeleton(*f);
    });
    commands.Bind(
        ID_MODEL_MAKE_VERTEX_GROUPS, [f] { OnMakeVertexGroups(*f); }, {},
        [f] { return !f->m_skeletonAnim.Skeleton().IsEmpty(); });
}
