#pragma once
// What the position controller needs to know of the main window it works for: the camera
// preset it maps motion by, the edit mode whose rules it keeps, the working skeleton whose
// markers it drags, and the scene its positions are measured in.

class C3dFrame;
class CSkeleton;

class CControlHost {
public:
    virtual ~CControlHost() = default;
    virtual int CameraView() const = 0;
    // 0 Object, 1 Skeleton, 2 Vertices, 3 Faces, 4 Camera and higher.
    virtual int EditMode() const = 0;
    virtual CSkeleton& WorkingSkeleton() = 0;
    // None while there is no scene: nothing moves.
    virtual C3dFrame* SceneFrame() = 0;
};
