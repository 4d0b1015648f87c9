/*
 * Maps between world space and the pixels of a view, and finds the shapes under a pixel.
 * CameraWorld and Scale feed both directions, so projecting and picking agree on one camera. For a
 * pick, RayThrough unprojects the pixel at depths 0 and 1, PickTree walks the frames, PickGroups
 * intersects the triangles, and Pick sorts the hits along the ray.
 */
#include "kit/C3dViewport.h"

#include "kit/C3dScene.h"
#include "kit/C3dShape.h"

#include <algorithm>
#include <cmath>

namespace {

struct DVec {
    double x, y, z;
    DVec operator-(const DVec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    DVec Cross(const DVec& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double Dot(const DVec& o) const { return x * o.x + y * o.y + z * o.z; }
};

DVec ToD(const C3dVector& v) {
    return {v.x, v.y, v.z};
}

// Column 3 holds the translation. The fourth row is ignored, so this fits affine maps, not the
// projection matrix.
DVec TransformD(const C3dMatrix& m, const DVec& p) {
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
            m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
            m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

// Ray parameter where origin + t·direction meets triangle a, b, c from either side
// (Möller and Trumbore, "Fast, minimum storage ray/triangle intersection", 1997); none when the
// ray misses or runs in the triangle's plane.
std::optional<double> RayTriangle(const DVec& origin, const DVec& direction, const DVec& a,
                                  const DVec& b, const DVec& c) {
    DVec e1 = b - a;
    DVec e2 = c - a;
    DVec p = direction.Cross(e2);
    double determinant = e1.Dot(p);
    // Either sign passes, which is what accepts hits from behind; only an exact 0 is turned away,
    // before the division.
    if (determinant == 0.0) {
        return std::nullopt;
    }
    double inverse = 1.0 / determinant;
    DVec s = origin - a;
    double u = s.Dot(p) * inverse;
    if (u < 0.0 || u > 1.0) {
        return std::nullopt;
    }
    DVec q = s.Cross(e1);
    double v = direction.Dot(q) * inverse;
    if (v < 0.0 || u + v > 1.0) {
        return std::nullopt;
    }
    return e2.Dot(q) * inverse;
}

} // namespace

C3dViewport::C3dViewport(int width, int height) {
    SetSize(width, height);
}

void C3dViewport::SetSize(int width, int height) {
    // At least 1 pixel each way keeps Scale above 0 and the divisions by width and height defined.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

bool C3dViewport::SetClipping(double front, double back) {
    // Negated as a whole so that NaN is refused too.
    if (!(front > 0.0 && back > front)) {
        return false;
    }
    m_front = front;
    m_back = back;
    return true;
}

bool C3dViewport::SetField(double field) {
    if (!(field > 0.0)) {
        return false;
    }
    m_field = field;
    return true;
}

C3dMatrix C3dViewport::CameraWorld() const {
    return m_scene != nullptr ? m_scene->GetCamera().GetWorldTransform() : C3dMatrix{};
}

// Pixels per unit of x or y at camera depth 1. The field is the half-extent of the shorter side at
// the front plane: 640 × 480 with front 1 and field 0.5 gives 480, so x = 0.5 there lies 240
// pixels from the centre.
double C3dViewport::Scale() const {
    return m_front * std::min(m_width, m_height) / (2.0 * m_field);
}

C3dMatrix C3dViewport::GetViewMatrix() const {
    return CameraWorld().Inverse().value_or(C3dMatrix{});
}

C3dMatrix C3dViewport::GetProjectionMatrix() const {
    C3dMatrix p;
    p.m[0][0] = 2.0 * Scale() / m_width;
    p.m[1][1] = 2.0 * Scale() / m_height;
    // After division by w, which the last row sets to camera z, the front plane lands at -1 and
    // the back plane at 1; Project uses 0 to 1 instead.
    p.m[2][2] = (m_back + m_front) / (m_back - m_front);
    p.m[2][3] = -2.0 * m_back * m_front / (m_back - m_front);
    p.m[3][2] = 1.0;
    p.m[3][3] = 0.0;
    return p;
}

// The first three values still have to be divided by the last, camera z, to give pixels (y
// downward) and depth. With front 1 and back 3, z = 1.5 gives 0.75 / 1.5 = 0.5 as depth.
C3dProjection C3dViewport::Project(const C3dVector& world) const {
    DVec c = TransformD(GetViewMatrix(), ToD(world));
    double k = Scale();
    return {m_width / 2.0 * c.z + k * c.x, m_height / 2.0 * c.z - k * c.y,
            m_back / (m_back - m_front) * (c.z - m_front), c.z};
}

C3dVector C3dViewport::Unproject(double x, double y, double depth) const {
    // Inverts the depth formula of Project: front 1, back 3 and depth 0.5 give 3 / 2 = 1.5. A
    // depth too large for a positive denominator falls back to the back plane.
    double denominator = m_back - depth * (m_back - m_front);
    double z = denominator > 0.0 ? m_front * m_back / denominator : m_back;
    double k = Scale();
    DVec c{(x - m_width / 2.0) * z / k, (m_height / 2.0 - y) * z / k, z};
    DVec w = TransformD(CameraWorld(), c);
    return {float(w.x), float(w.y), float(w.z)};
}

C3dViewport::Ray C3dViewport::RayThrough(int x, int y) const {
    return {Unproject(x, y, 0.0), Unproject(x, y, 1.0)};
}

void C3dViewport::PickGroups(C3dShape& shape, const Ray& ray, std::vector<C3dPick>& picks,
                             std::vector<double>& t) const {
    auto inverse = shape.GetWorldTransform().Inverse();
    if (!inverse) {
        return;
    }
    // The ray parameter is the same in the shape's coordinates, as the map is affine.
    DVec origin = TransformD(*inverse, ToD(ray.origin));
    // Left unnormalised, so that t stays 0 at the front plane and 1 at the back.
    DVec direction = TransformD(*inverse, ToD(ray.end)) - origin;
    const auto& groups = shape.GetFaceGroups();
    for (int g = 0; g < int(groups.size()); ++g) {
        const C3dFaceGroup& group = groups[g];
        int bestTriangle = -1;
        double best = 0.0;
        for (int i = 0; i < group.TriangleCount(); ++i) {
            const auto& v = group.vertices;
            auto hit = RayTriangle(origin, direction, ToD(v[group.indices[3 * i]].position),
                                   ToD(v[group.indices[3 * i + 1]].position),
                                   ToD(v[group.indices[3 * i + 2]].position));
            // Strictly nearer only, so that at equal depth the earlier face stays.
            if (hit && *hit >= 0.0 && *hit <= 1.0 && (bestTriangle < 0 || *hit < best)) {
                best = *hit;
                bestTriangle = i;
            }
        }
        if (bestTriangle >= 0) {
            // Applying best to the world-space ray avoids transforming the local hit back.
            // Distance is measured from the camera, not from the ray's start on the front plane.
            DVec a = ToD(ray.origin), b = ToD(ray.end);
            C3dVector point{float(a.x + best * (b.x - a.x)), float(a.y + best * (b.y - a.y)),
                            float(a.z + best * (b.z - a.z))};
            C3dVector eye = CameraWorld().GetTranslation();
            picks.push_back({&shape, &shape, g, group.FaceOfTriangle(bestTriangle), point,
                             (point - eye).Length()});
            t.push_back(best);
        }
    }
}

void C3dViewport::PickTree(C3dFrame& frame, const Ray& ray, std::vector<C3dPick>& picks,
                           std::vector<double>& t) const {
    // Other frames add no hits themselves, but their children are still visited. A parent's hits
    // come before its children's, the order Pick keeps for ties.
    if (auto* shape = dynamic_cast<C3dShape*>(&frame)) {
        PickGroups(*shape, ray, picks, t);
    }
    for (C3dFrame* child : frame.GetChildren()) {
        PickTree(*child, ray, picks, t);
    }
}

std::vector<C3dPick> C3dViewport::Pick(int x, int y) const {
    std::vector<C3dPick> picks;
    std::vector<double> t;
    if (m_scene == nullptr) {
        return picks;
    }
    PickTree(*m_scene, RayThrough(x, y), picks, t);
    // picks and t run in parallel, so positions are sorted rather than either list: t of 0.5, 0.2,
    // 0.5 gives the order 1, 0, 2.
    std::vector<std::size_t> order(picks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&t](std::size_t a, std::size_t b) { return t[a] < t[b]; });
    std::vector<C3dPick> sorted;
    sorted.reserve(picks.size());
    for (std::size_t i : order) {
        sorted.push_back(picks[i]);
    }
    return sorted;
}

std::optional<C3dPick> C3dViewport::PickShape(C3dShape& shape, int x, int y) const {
    std::vector<C3dPick> picks;
    std::vector<double> t;
    PickGroups(shape, RayThrough(x, y), picks, t);
    if (picks.empty()) {
        return std::nullopt;
    }
    // The first smallest value is returned, so on a tie the earlier group wins.
    auto nearest = std::min_element(t.begin(), t.end()) - t.begin();
    return picks[nearest];
}
