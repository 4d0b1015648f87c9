// CMainFrame: the current animation played on the working model and skeleton by the playback
// timer, the posed shape that stands in for the model shape meanwhile, and the frame slider's
// scrubbing.
#include "app/CMainFrame.h"

#include "app/CSkeletonCommands.h"
#include "app/PlaybackTime.h"
#include "kit/C3dScene.h"
#include "skeleton/CBodyShape.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The 66 ms timer ticks about 15 times a second; a frame rate of R frames per second advances
// the playback time by R / 15 frames per tick.
constexpr float TICKS_PER_SECOND = 15.0f;

// Whether both skeletons use the same joint and bone slots, joined the same way.
bool SameTree(const CSkeleton& a, const CSkeleton& b) {
    if (a.Root() != b.Root()) {
        return false;
    }
    for (int joint = 0; joint < SKELETON_MAX_JOINTS; ++joint) {
        if (a.IsJoint(joint) != b.IsJoint(joint) ||
            a.Joint(joint).m_incomingBone != b.Joint(joint).m_incomingBone) {
            return false;
        }
    }
    for (int bone = 0; bone < SKELETON_MAX_BONES; ++bone) {
        if (a.Bone(bone).m_parentJoint != b.Bone(bone).m_parentJoint ||
            a.Bone(bone).m_childJoint != b.Bone(bone).m_childJoint) {
            return false;
        }
    }
    return true;
}

} // namespace

void CMainFrame::PlaybackTick() {
    const int frames = m_animation.FrameCount();
    if (!m_playing || frames == 0) {
        return;
    }
    if (!m_loop && ((m_playSpeed > 0.0f && m_animTime >= frames) ||
                    (m_playSpeed < 0.0f && m_animTime < 0.0f))) {
        StopPosedDisplay();
        m_playing = false;
        m_stepping = false;
        m_animTime = 0.0f;
        m_playSpeed = 0.0f;
        RequestRedraw();
        return;
    }
    m_animTime = WrapPlaybackTime(m_animTime, frames);
    const int frame = PlaybackShownFrame(m_animTime, m_playSpeed, m_stepping, frames);
    const bool changed = m_rebuildPosed || frame != m_shownFrame;
    if (m_posedModel.VertexCount() > 0 && changed) {
        ShowPosedFrame(frame);
    }
    // The markers already stand in the pose of a frame shown again.
    if (frame != m_shownFrame) {
        PoseSkeletonMarkers(frame);
    }
    m_shownFrame = frame;
    // Written once the frame shows, so that the line names it rather than the one before.
    ShowFrameStatus();
    if (!m_stepping) {
        m_animTime += m_playSpeed * m_animation.FrameRate() / TICKS_PER_SECOND;
    }
}

void CMainFrame::ShowPosedFrame(int frame) {
    const bool reselect =
        m_pPosedShape != nullptr && m_pSelected != nullptr && m_pSelected->IsInside(m_pPosedShape);
    if (reselect) {
        SetSelection(nullptr);
    }
    if (m_rebuildPosed) {
        // Deleting the shape takes it out of the scene and the scene's owned objects; the new
        // one takes its place (m_posedPlacement, kept when playback started or the model was
        // edited).
        delete m_pPosedShape;
        m_pPosedShape = nullptr;
        m_rebuildPosed = false;
    }
    if (!m_showModel || !m_pScene) {
        return;
    }
    m_animation.ApplyPose(&m_posedModel, &m_model, frame, m_solid, PoseRestSkeleton());
    if (m_pPosedShape != nullptr) {
        m_pPosedShape->UpdateFromMesh(m_posedModel);
    } else {
        PlacePosedShape();
    }
    if (m_pPosedShape == nullptr) {
        return;
    }
    if (reselect) {
        SetSelection(m_pPosedShape);
    }
    RequestRedraw();
}

void CMainFrame::PlacePosedShape() {
    auto shape = std::unique_ptr<CBodyShape>(new (std::nothrow) CBodyShape(ShapeTextures()));
    if (!shape || !shape->BuildFromMesh(m_posedModel) || !m_pScene->Own(shape.get())) {
        return;
    }
    shape->SetName(m_model.MeshName());
    shape->SetSolid(m_solid);
    m_pPosedShape = shape.release();
    m_pScene->AddChild(m_pPosedShape);
    if (m_posedPlacement) {
        RestorePlacement(*m_pPosedShape, *m_posedPlacement, m_pScene.get());
    }
    ApplyTextures();
}

const CSkeleton* CMainFrame::PoseRestSkeleton() const {
    if (m_model.IsJointRelative()) {
        return nullptr;
    }
    return &RestSkeleton();
}

const CSkeleton& CMainFrame::RestSkeleton() const {
    return m_restKept ? m_restSkeleton : m_skeletonAnim.Skeleton();
}

// Playback shows the animation's pose on the working skeleton's markers; the skeleton itself
// is put back when playback ends. A vertex animation carries no skeleton and leaves it alone.
void CMainFrame::PoseSkeletonMarkers(int frame) {
    if (!m_showSkeleton || m_skeletonAnim.Skeleton().IsEmpty() ||
        m_animation.Skeleton().IsEmpty()) {
        return;
    }
    m_animation.ApplyPose(static_cast<CSectionedMesh*>(nullptr), nullptr, frame, false);
    const CSkeleton& posed = m_animation.Skeleton();
    CSkeleton& working = m_skeletonAnim.Skeleton();
    // Once the working skeleton is a copy of the animation's, a new frame only moves its joints,
    // and its markers follow in place (keeping a selected one selected).
    if (m_skeletonPosed && SameTree(working, posed)) {
        for (int joint = 0; joint < SKELETON_MAX_JOINTS; ++joint) {
            working.Joint(joint).m_position = posed.Joint(joint).m_position;
        }
        working.MoveJoint(working.Root(), C3dVector{0.0f, 0.0f, 0.0f});
        if (working.PlaceMarkers()) {
            RequestRedraw();
            return;
        }
    }
    RebuildSkeletonMarkers([&posed](CSkeleton& skeleton) {
        skeleton.CopySkeleton(posed);
        // The copy's bone lengths follow the posed joint positions.
        skeleton.MoveJoint(skeleton.Root(), C3dVector{0.0f, 0.0f, 0.0f});
    });
    m_skeletonPosed = true;
    RequestRedraw();
}

void CMainFrame::StartPosedModel() {
    if (!m_restKept) {
        m_restSkeleton.CopySkeleton(m_skeletonAnim.Skeleton());
        m_restKept = true;
    }
    // A posed shape made again (after an edit while playing) stands where the last one stood.
    if (m_pModelShape != nullptr) {
        m_posedPlacement = PlacementOf(*m_pModelShape, m_pScene.get());
    } else if (m_pPosedShape != nullptr) {
        m_posedPlacement = PlacementOf(*m_pPosedShape, m_pScene.get());
    }
    RemoveModelShape();
    m_posedModel.Clear();
    if (m_model.VertexCount() == 0) {
        return;
    }
    if (m_model.NormalCount() == 0 && m_solid) {
        m_model.ComputeNormals(false);
    }
    m_displayModel.Clear();
    if (BuildDisplayModel() && m_posedModel.CopyFromSectioned(m_displayModel)) {
        m_rebuildPosed = true;
    } else {
        m_posedModel.Clear();
    }
}

void CMainFrame::StopPosedDisplay() {
    std::optional<ShapePlacement> placement = m_posedPlacement;
    if (m_pPosedShape != nullptr) {
        placement = PlacementOf(*m_pPosedShape, m_pScene.get());
        if (m_pSelected != nullptr && m_pSelected->IsInside(m_pPosedShape)) {
            SetSelection(nullptr);
        }
        delete m_pPosedShape;
        m_pPosedShape = nullptr;
    }
    RestoreWorkingSkeleton();
    if (m_pModelShape == nullptr) {
        ShowModelAtRest();
        if (m_pModelShape != nullptr && placement) {
            RestorePlacement(*m_pModelShape, *placement, m_pScene.get());
        }
    }
    m_posedPlacement.reset();
    RequestRedraw();
}

void CMainFrame::StopPlayback() {
    if (!m_playing && m_pPosedShape == nullptr && !m_skeletonPosed) {
        return;
    }
    m_playSpeed = 0.0f;
    m_playing = false;
    StopPosedDisplay();
}

void CMainFrame::RestoreWorkingSkeleton() {
    const bool posed = m_skeletonPosed;
    m_restKept = false;
    m_skeletonPosed = false;
    if (!posed) {
        m_restSkeleton.ResetSkeleton();
        return;
    }
    RebuildSkeletonMarkers([this](CSkeleton& skeleton) { skeleton.CopySkeleton(m_restSkeleton); });
    m_restSkeleton.ResetSkeleton();
}

int CMainFrame::CurrentFrame() const {
    const int frames = m_animation.FrameCount();
    if (frames == 0) {
        return 0;
    }
    if (m_playing && m_shownFrame >= 0 && m_shownFrame < frames) {
        return m_shownFrame;
    }
    return PlaybackFrameAt(m_animTime, frames);
}

void CMainFrame::ScrubToFrame(int frame) {
    const int frames = m_animation.FrameCount();
    if (frames == 0) {
        return;
    }
    m_stepping = true;
    m_playSpeed = 0.0f;
    m_animTime = static_cast<float>(std::clamp(frame, 0, frames - 1));
    if (!m_playing) {
        m_playing = true;
        m_shownFrame = -1;
        StartPosedModel();
    }
    PlaybackTick();
}
