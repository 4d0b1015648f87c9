#pragma once
// The root frame of what the 3D view shows: its children are the shapes and lights, its list of
// owned objects dies with it, and it carries the ambient light, the background image and the
// camera. The scene itself stays where it is: it is the world, so never move it.
//
// The camera is a frame of its own, not among the children: its position and orientation are
// world coordinates, and it looks along its z axis with its y axis up.

#include "kit/C3dColor.h"
#include "kit/C3dFrame.h"
#include "kit/C3dObjectList.h"

class C3dTexture;

class C3dScene : public C3dFrame {
public:
    C3dScene();
    // Deletes the owned objects (while the scene is still whole), then lets its children go.
    ~C3dScene() override;

    // Takes ownership of object; it is deleted with the scene. See C3dObjectList::Add.
    bool Own(C3dObject* object) { return m_owned.Add(object); }
    const C3dObjectList& GetOwned() const { return m_owned; }

    void SetAmbientLight(const C3dColor& color) { m_ambient = color; }
    const C3dColor& GetAmbientLight() const { return m_ambient; }

    // The image drawn behind everything, stretched over the view; not owned (Own it to tie its
    // life to the scene's). None clears it; the background is black then.
    void SetBackground(C3dTexture* texture) { m_background = texture; }
    void ClearBackground() { m_background = nullptr; }
    C3dTexture* GetBackground() const { return m_background; }

    C3dFrame& GetCamera() { return m_camera; }
    const C3dFrame& GetCamera() const { return m_camera; }
    void SetCameraPosition(const C3dVector& position) { m_camera.SetPosition(position); }
    // False, and the camera unchanged, when direction is zero or up is parallel to it.
    bool SetCameraDirection(const C3dVector& direction, const C3dVector& up) {
        return m_camera.SetOrientation(direction, up);
    }

private:
    C3dObjectList m_owned;
    C3dColor m_ambient{0, 0, 0};
    C3dTexture* m_background = nullptr;
    C3dFrame m_camera;
};
