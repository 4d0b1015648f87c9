/*
 * Creates the controller that moves the camera or the selected object, and feeds it key and mouse
 * input. The frame's control type, object and device numbers hold the choice; the dialog command
 * updates them and rebuilds the controller only when the type changes or none exists. Input goes
 * to the controller's current device and is dropped while there is no controller.
 */
#include "app/CControlCommands.h"

#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/dialogs/CControlDeviceRadios.h"
#include "kit/C3dScene.h"
#include "kit/C3dWnd.h"
#include "platform/CPrompter.h"
#include "view/C3dKvrFlyCtlr.h"
#include "view/CControlHost.h"

namespace {

// The main window as the position controller sees it.
class CMainFrameControlHost : public CControlHost {
public:
    // Keeps only a reference and reads the frame anew on every call, so the frame must outlive
    // this host.
    explicit CMainFrameControlHost(CMainFrame& frame) : m_frame(frame) {}
    int CameraView() const override { return m_frame.m_cameraView; }
    int EditMode() const override { return m_frame.m_editMode; }
    CSkeleton& WorkingSkeleton() override { return m_frame.m_skeletonAnim.Skeleton(); }
    C3dFrame* SceneFrame() override { return m_frame.m_pScene.get(); }

private:
    CMainFrame& m_frame;
};

// The device numbers of the dialog's Keyboard, Mouse and Joystick buttons.
constexpr int kDialogDevices[] = {C3dKvrCtlr::GAME_KEYBOARD_DEVICE, C3dController::MOUSE_DEVICE,
                                  C3dController::JOYSTICK_DEVICE};

} // namespace

void CMainFrame::CreateController() {
    // Made once and kept across controller changes.
    if (!m_controlHost) {
        m_controlHost = std::make_unique<CMainFrameControlHost>(*this);
    }
    const C3dInputEnvironment environment{&m_settings, m_pJoystick};
    // The old controller is destroyed before its successor is constructed, so the two never exist
    // together.
    m_pController.reset();
    if (m_controlType == 0) {
        m_pController = std::make_unique<C3dKvrCtlr>(environment, m_controlHost.get());
    } else {
        m_pController = std::make_unique<C3dKvrFlyCtlr>(environment);
    }
    // A callback instead of a fixed pointer: each call looks up the object afresh, following a
    // changed selection or control object.
    m_pController->Attach([this] { return ControlledObject(); });
    m_pController->SelectDevice(m_controlDevice);
}

C3dFrame* CMainFrame::ControlledObject() {
    // Null when the object is controlled and nothing is selected.
    return m_controlObject == 1 ? m_wnd3d.GetCameraFrame() : m_pSelected;
}

void CMainFrame::ControlKey(int virtualKey, bool pressed) {
    if (!m_pController) {
        return;
    }
    C3dInputDevice& device = m_pController->CurrentDevice();
    pressed ? device.KeyPressed(virtualKey) : device.KeyReleased(virtualKey);
}

void CMainFrame::ControlMouseDrag(int dx, int dy, unsigned modifiers) {
    if (m_pController) {
        m_pController->CurrentDevice().MouseDragged(dx, dy, modifiers);
    }
}

void OnControlDevice(CMainFrame& frame) {
    // The dialog works on copies, so Cancel leaves the frame's values alone.
    int object = frame.m_controlObject;
    int type = frame.m_controlType;
    int device = frame.m_controlDevice;
    // The game-style keyboard (3) and any value out of range show as the group's first button.
    CControlDeviceRadios::ChecksFor(object, type, device);
    if (!frame.m_prompter.ChooseControlDevice(object, type, device)) {
        return;
    }
    frame.m_controlObject = object == 1 ? 1 : 0;
    if (type != frame.m_controlType || !frame.m_pController) {
        // The type is stored first because CreateController reads it. This branch also guarantees
        // a controller for the calls below.
        frame.m_controlType = type;
        frame.CreateController();
    }
    // Choice 2 maps to the joystick; -1 or 3 falls outside the three entries and maps to entry 0,
    // the game keyboard.
    const bool known = device >= 0 && device < int(std::size(kDialogDevices));
    frame.m_pController->SelectDevice(kDialogDevices[known ? device : 0]);
    // Read back from the controller, which may have taken another device than the one requested.
    frame.m_controlDevice = frame.m_pController->CurrentDeviceNumber();
    frame.ShowStatus("Control is now via: %s",
                     frame.m_pController->DeviceName(frame.m_controlDevice).c_str());
}

void BindControlCommands(CMainFrame& frame) {
    frame.m_commands.Bind(ID_CONTROL_DEVICE, [&frame] { OnControlDevice(frame); });
    frame.m_commands.Bind(ID_INPUT_DEVICE_SETUP, [&frame] {
        if (frame.m_pController) {
            frame.m_pController->CurrentDevice().Setup();
        }
    });
}
