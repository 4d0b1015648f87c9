#pragma once
// A frame of reference in the kit's left-handed world (x right, y up, z away from a camera that
// looks along +z). A frame has a transform that takes its own coordinates to its parent's
// (column vectors: p_parent = T·p_own); a frame without a parent is placed in world coordinates.
// Orientation is a direction (the frame's own z axis) and an up vector (its own y axis).
//
// Parents do not own their children. Deleting a frame takes it out of its parent and leaves its
// children without a parent, where they keep their place in the world.

#include "kit/C3dMatrix.h"
#include "kit/C3dObject.h"
#include "kit/C3dVector.h"

#include <vector>

// How AddRotation and AddTransform combine the new transform T with the frame's transform F.
enum class C3dCombine {
    Replace, // F := T
    Before,  // F := F·T: T acts in the frame's own coordinates
    After,   // F := T·F: T acts in the parent's coordinates
};

class C3dFrame : public C3dObject {
public:
    C3dFrame() = default;
    ~C3dFrame() override;

    // Makes child a child of this frame, taking it from its old parent first. The child keeps its
    // place and orientation in the world; its transform is recomputed against this frame.
    // Refused (false) for none, for this frame and for any frame that this frame lies inside.
    bool AddChild(C3dFrame* child);
    // Detaches a child of this frame; it keeps its place in the world. False if not a child.
    bool RemoveChild(C3dFrame* child);
    C3dFrame* GetParent() const { return m_parent; }
    const std::vector<C3dFrame*>& GetChildren() const { return m_children; }
    // True when this frame is other or lies anywhere below it.
    bool IsInside(const C3dFrame* other) const;

    // Position of the frame's origin in the coordinates of reference (none: the parent).
    C3dVector GetPosition(const C3dFrame* reference = nullptr) const;
    void SetPosition(const C3dVector& position, const C3dFrame* reference = nullptr);
    // Unit direction and up vectors in the coordinates of reference (none: the parent).
    void GetOrientation(C3dVector& direction, C3dVector& up,
                        const C3dFrame* reference = nullptr) const;
    // Turns the frame so that its z axis points along direction and its y axis lies in the plane
    // of direction and up, towards up; the position stays and any scale is dropped. Refused
    // (false, nothing changed) when direction is zero or up is parallel to it.
    bool SetOrientation(const C3dVector& direction, const C3dVector& up,
                        const C3dFrame* reference = nullptr);

    // Rotation about axis (through the origin) in the sense of the kit's matrices, in degrees.
    void AddRotation(const C3dVector& axis, double degrees,
                     C3dCombine combine = C3dCombine::Before);
    void AddTranslation(const C3dVector& offset, C3dCombine combine = C3dCombine::Before);
    void AddTransform(const C3dMatrix& transform, C3dCombine combine = C3dCombine::Before);
    // The transform from this frame's coordinates to its parent's.
    const C3dMatrix& GetTransform() const { return m_transform; }
    // The transform from this frame's coordinates to world coordinates.
    C3dMatrix GetWorldTransform() const;

    C3dVector LocalToWorld(const C3dVector& point) const;
    // Undefined transforms (a frame scaled to nothing) map every point to the frame's origin.
    C3dVector WorldToLocal(const C3dVector& point) const;

    // A steady turn about axis (in reference's coordinates, none: the parent's) of degrees per
    // unit of time, applied by Tick. Zero degrees stops it.
    void SetSpin(const C3dVector& axis, double degreesPerTick, const C3dFrame* reference = nullptr);
    // Advances this frame and every frame below it by time step.
    void Tick(double step);

private:
    // World transform of the frame that positions of this frame are measured against.
    C3dMatrix ParentWorld() const;
    static C3dMatrix WorldOf(const C3dFrame* frame);
    static C3dMatrix InverseOrIdentity(const C3dMatrix& matrix);
    void SetWorldTransform(const C3dMatrix& world);
    void Detach();

    C3dFrame* m_parent = nullptr;
    std::vector<C3dFrame*> m_children;
    C3dMatrix m_transform;
    C3dVector m_spinAxis{0, 1, 0};
    double m_spinDegrees = 0.0;
};
