/*
 * Applies the motion of an input device to a scene frame, which may be a plain object or a joint
 * or bone marker of the skeleton. Apply maps the raw state to the camera's view, asks the skeleton
 * which marker the frame is, if any, and lets the host's edit mode veto the change. Translate and
 * Rotate then keep the skeleton's data and its markers in step.
 */
#include "view/C3dKvrCtlr.h"

#include "kit/C3dFrame.h"
#include "kit/C3dMatrix.h"
#include "kit/C3dShape.h"
#include "skeleton/CSkeleton.h"
#include "view/CControlHost.h"
#include "view/CViewMapping.h"

namespace {

enum EditMode { OBJECT_MODE = 0, SKELETON_MODE = 1, CAMERA_MODE = 4 };

} // namespace

C3dKvrCtlr::C3dKvrCtlr(const C3dInputEnvironment& environment, CControlHost* host)
    : C3dController(environment), m_host(host) {}

bool C3dKvrCtlr::SelectDevice(int number) {
    if (number == GAME_KEYBOARD_DEVICE) {
        SetCurrentDevice(m_gameKeyboard, number);
        return true;
    }
    return C3dController::SelectDevice(number);
}

std::string C3dKvrCtlr::DeviceName(int number) const {
    return number == GAME_KEYBOARD_DEVICE ? m_gameKeyboard.Name()
                                          : C3dController::DeviceName(number);
}

bool C3dKvrCtlr::ModeAllows(bool isMarker) const {
    const int mode = m_host->EditMode();
    if (mode >= CAMERA_MODE) {
        return true;
    }
    // Modes 2 and 3 match neither value, so nothing moves in them.
    return mode == (isMarker ? SKELETON_MODE : OBJECT_MODE);
}

bool C3dKvrCtlr::Apply(C3dFrame& frame, const C3dDeviceState& raw) {
    if (m_host == nullptr || m_host->SceneFrame() == nullptr) {
        return false;
    }
    m_cameraView = m_host->CameraView();
    const C3dDeviceState s = MapToView(raw, m_cameraView);
    CSkeleton& skeleton = m_host->WorkingSkeleton();
    // A frame that is no shape gives null, for which both searches return -1, so it counts as an
    // object.
    const auto* shape = dynamic_cast<const C3dShape*>(&frame);
    const int joint = skeleton.FindJointByShape(shape);
    const int bone = skeleton.FindBoneByShape(shape);
    if (!ModeAllows(joint >= 0 || bone >= 0)) {
        return false;
    }
    const C3dFrame* scene = m_host->SceneFrame();
    const C3dVector t{float(s.x), float(s.y), float(s.z)};
    const C3dVector w{float(s.r), float(s.u), float(s.v)};
    bool moved = false;
    // A bone lies where its joints put it, so a push on its marker is ignored.
    if (t.Length() > 0.0f && bone < 0) {
        Translate(frame, skeleton, joint, t, scene);
        moved = true;
    }
    if (w.Length() > 0.0f) {
        Rotate(frame, skeleton, joint, bone, w, scene);
        moved = true;
    }
    return moved;
}

void C3dKvrCtlr::Translate(C3dFrame& frame, CSkeleton& skeleton, int joint, const C3dVector& t,
                           const C3dFrame* scene) {
    if (joint < 0) {
        frame.SetPosition(frame.GetPosition(scene) + t, scene);
        return;
    }
    C3dVector delta = t;
    skeleton.ConstrainMove(joint, delta);
    skeleton.MoveJoint(joint, delta);
    // This comes after MoveJoint because the marker is placed from the joint's stored position.
    skeleton.UpdateJointMarker(joint);
}

void C3dKvrCtlr::Rotate(C3dFrame& frame, CSkeleton& skeleton, int joint, int bone,
                        const C3dVector& w, const C3dFrame* scene) {
    C3dVector direction;
    C3dVector up;
    frame.GetOrientation(direction, up, scene);
    C3dMatrix turn;
    turn.Rotate(DEGREES_PER_UNIT * w.x, DEGREES_PER_UNIT * w.y, DEGREES_PER_UNIT * w.z);
    if (bone >= 0) {
        // A bone marker keeps pointing at its child joint; only its roll changes.
        const C3dVector rolledUp = turn.Transform(up).Normalized();
        // An up vector along the bone gives no roll and is refused; the bone then keeps its old
        // one.
        if (frame.SetOrientation(direction, rolledUp, scene)) {
            skeleton.Bone(bone).m_up = rolledUp;
        }
        return;
    }
    frame.SetOrientation(turn.Transform(direction), turn.Transform(up), scene);
    if (joint >= 0) {
        // Here the marker turns first and the skeleton follows: the markers below are carried
        // along, and their new places are read back into the joints.
        skeleton.ReadBackMarkers(joint);
    }
}
