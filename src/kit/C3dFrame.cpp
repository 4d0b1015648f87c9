/*
 * Keeps a tree of frames in which each stores only its transform to its parent; world transforms
 * are worked out on demand by walking up the parents. Operations that work in world or reference
 * coordinates compute a world transform and convert it back through SetWorldTransform. The parent
 * pointer and the parent's child list are two views of one link and must change together, which
 * AddChild and Detach see to. Tick walks the tree downwards and applies each frame's spin.
 */
#include "kit/C3dFrame.h"

#include <algorithm>

C3dFrame::~C3dFrame() {
    // Each child's place in the world is our world transform times its own.
    C3dMatrix world = GetWorldTransform();
    // Children are unlinked by hand because RemoveChild would erase from m_children during this
    // loop. The world transform was taken above, while this frame still had its parent.
    for (C3dFrame* child : m_children) {
        child->m_transform = world * child->m_transform;
        child->m_parent = nullptr;
    }
    m_children.clear();
    if (m_parent != nullptr) {
        m_parent->RemoveChild(this);
    }
}

bool C3dFrame::AddChild(C3dFrame* child) {
    // Refusing this frame and its ancestors keeps the tree free of cycles; in a cycle the walks up
    // the parents would not end.
    if (child == nullptr || IsInside(child)) {
        return false;
    }
    if (child->m_parent == this) {
        return true;
    }
    // The order matters: the world transform must be read under the old parent, and m_parent must
    // be set before SetWorldTransform, which converts against the new one.
    C3dMatrix world = child->GetWorldTransform();
    child->Detach();
    child->m_parent = this;
    m_children.push_back(child);
    child->SetWorldTransform(world);
    return true;
}

bool C3dFrame::RemoveChild(C3dFrame* child) {
    if (child == nullptr || child->m_parent != this) {
        return false;
    }
    C3dMatrix world = child->GetWorldTransform();
    child->Detach();
    child->m_transform = world;
    return true;
}

// Leaves m_transform as it was, still relative to the old parent, so callers that want to keep the
// place in the world must save the world transform first.
void C3dFrame::Detach() {
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        m_parent = nullptr;
    }
}

bool C3dFrame::IsInside(const C3dFrame* other) const {
    for (const C3dFrame* frame = this; frame != nullptr; frame = frame->m_parent) {
        if (frame == other) {
            return true;
        }
    }
    return false;
}

C3dMatrix C3dFrame::WorldOf(const C3dFrame* frame) {
    return frame != nullptr ? frame->GetWorldTransform() : C3dMatrix{};
}

C3dMatrix C3dFrame::ParentWorld() const {
    return WorldOf(m_parent);
}

C3dMatrix C3dFrame::GetWorldTransform() const {
    C3dMatrix world = m_transform;
    for (const C3dFrame* frame = m_parent; frame != nullptr; frame = frame->m_parent) {
        // Ancestors multiply on the left, since a point passes through the frame's own transform
        // first and the root's last.
        world = frame->m_transform * world;
    }
    return world;
}

C3dMatrix C3dFrame::InverseOrIdentity(const C3dMatrix& matrix) {
    return matrix.Inverse().value_or(C3dMatrix{});
}

void C3dFrame::SetWorldTransform(const C3dMatrix& world) {
    // Solves parent * own = world for own. If the parent's world transform has no inverse, the
    // identity stands in and world is stored unchanged.
    m_transform = InverseOrIdentity(ParentWorld()) * world;
}

C3dVector C3dFrame::GetPosition(const C3dFrame* reference) const {
    if (reference == nullptr) {
        return m_transform.GetTranslation();
    }
    return reference->WorldToLocal(GetWorldTransform().GetTranslation());
}

void C3dFrame::SetPosition(const C3dVector& position, const C3dFrame* reference) {
    if (reference == nullptr) {
        m_transform.SetTranslation(position);
        return;
    }
    C3dMatrix world = GetWorldTransform();
    world.SetTranslation(reference->LocalToWorld(position));
    SetWorldTransform(world);
}

void C3dFrame::GetOrientation(C3dVector& direction, C3dVector& up,
                              const C3dFrame* reference) const {
    const C3dFrame* base = reference != nullptr ? reference : m_parent;
    C3dMatrix toBase = InverseOrIdentity(WorldOf(base)) * GetWorldTransform();
    direction = toBase.Column(2).Normalized();
    up = toBase.Column(1).Normalized();
}

bool C3dFrame::SetOrientation(const C3dVector& direction, const C3dVector& up,
                              const C3dFrame* reference) {
    const C3dFrame* base = reference != nullptr ? reference : m_parent;
    C3dMatrix baseWorld = WorldOf(base);
    C3dVector z = baseWorld.Transform(direction).Normalized();
    // In left-handed coordinates y × z is x, just as in right-handed ones.
    C3dVector x = baseWorld.Transform(up).Cross(z).Normalized();
    if (z.Length() == 0.0f || x.Length() == 0.0f) {
        return false;
    }
    C3dVector y = z.Cross(x);
    C3dVector origin = GetWorldTransform().GetTranslation();
    SetWorldTransform(C3dMatrix::FromAxes(x, y, z, origin));
    return true;
}

void C3dFrame::AddRotation(const C3dVector& axis, double degrees, C3dCombine combine) {
    AddTransform(C3dMatrix::AxisRotation(axis, degrees), combine);
}

void C3dFrame::AddTranslation(const C3dVector& offset, C3dCombine combine) {
    AddTransform(C3dMatrix::Translation(offset), combine);
}

// With column vectors the right-hand factor acts first. For a frame turned a quarter about y, a
// translation along x moves it along its own turned x axis with Before, and along the parent's x
// axis with After.
void C3dFrame::AddTransform(const C3dMatrix& transform, C3dCombine combine) {
    switch (combine) {
    case C3dCombine::Replace:
        m_transform = transform;
        break;
    case C3dCombine::Before:
        m_transform = m_transform * transform;
        break;
    case C3dCombine::After:
        m_transform = transform * m_transform;
        break;
    }
}

C3dVector C3dFrame::LocalToWorld(const C3dVector& point) const {
    return GetWorldTransform().TransformPoint(point);
}

C3dVector C3dFrame::WorldToLocal(const C3dVector& point) const {
    auto inverse = GetWorldTransform().Inverse();
    return inverse ? inverse->TransformPoint(point) : C3dVector{};
}

void C3dFrame::SetSpin(const C3dVector& axis, double degreesPerTick, const C3dFrame* reference) {
    if (reference != nullptr) {
        // Keep the axis in the parent's coordinates, where Tick applies it.
        C3dMatrix toParent = InverseOrIdentity(ParentWorld()) * reference->GetWorldTransform();
        // Converted once, here: if the reference turns later, the spin axis does not follow it.
        m_spinAxis = toParent.Transform(axis);
    } else {
        m_spinAxis = axis;
    }
    m_spinDegrees = degreesPerTick;
}

void C3dFrame::Tick(double step) {
    if (m_spinDegrees != 0.0 && step != 0.0) {
        // The frame turns in place: about the axis through its own origin.
        C3dVector origin = m_transform.GetTranslation();
        // With the translation left in, a rotation applied After would also swing the origin
        // around the parent's origin.
        m_transform.SetTranslation({});
        AddRotation(m_spinAxis, m_spinDegrees * step, C3dCombine::After);
        m_transform.SetTranslation(origin);
    }
    // Children are visited even when this frame has no spin, as they may have their own.
    for (C3dFrame* child : m_children) {
        child->Tick(step);
    }
}
