#pragma once
// The position controller: moves its frame in the scene by the device state seen from the
// camera preset (MapToView), keeping to the edit mode (skeleton markers only in the Skeleton
// mode, other shapes only in the Object mode, nothing in the Vertices and Faces modes, anything
// from the Camera mode up). Dragging a joint marker moves the joint and its subtree in the
// working skeleton (a rigid incoming bone keeps its length); turning a bone marker rolls the
// bone; turning a joint marker turns its subtree. Adds the game-style keyboard as device 3.

#include "kit/C3dController.h"
#include "kit/C3dVector.h"
#include "view/C3dKvrKeyInDev.h"

class CControlHost;
class CSkeleton;

class C3dKvrCtlr : public C3dController {
public:
    static constexpr int GAME_KEYBOARD_DEVICE = 3;
    // Degrees of turn per unit of device rotation.
    static constexpr double DEGREES_PER_UNIT = -3.0;

    // host may be none (the flying controller has no use for it); this controller then moves
    // nothing.
    C3dKvrCtlr(const C3dInputEnvironment& environment, CControlHost* host);

    bool SelectDevice(int number) override;
    std::string DeviceName(int number) const override;
    // The preset seen at the last update.
    int LastCameraView() const { return m_cameraView; }

protected:
    bool Apply(C3dFrame& frame, const C3dDeviceState& state) override;

private:
    // Whether the edit mode lets the controller move a marker (or, when not, any other frame).
    bool ModeAllows(bool isMarker) const;
    void Translate(C3dFrame& frame, CSkeleton& skeleton, int joint, const C3dVector& t,
                   const C3dFrame* scene);
    void Rotate(C3dFrame& frame, CSkeleton& skeleton, int joint, int bone, const C3dVector& w,
                const C3dFrame* scene);

    C3dKvrKeyInDev m_gameKeyboard;
    int m_cameraView = 0;
    CControlHost* m_host;
};
