#pragma once
// The view of a scene through its camera: perspective projection, its inverse and picking.
//
// Screen coordinates are pixels, x to the right from the left edge and y down from the top edge.
// The camera looks along its z axis; a point at camera depth z appears at
//   x = width / 2 + k · xc / zc,   y = height / 2 - k · yc / zc,   k = front · min(w, h) / (2 ·
//   field)
// so that the field is half the height (or width, whichever is smaller) of what shows on the
// front clipping plane. Depth is 0 on the front plane and 1 on the back plane, as z / w with
//   w = zc,   z = back / (back - front) · (zc - front).
//
// The renderer draws exactly this with GetViewMatrix() and GetProjectionMatrix(): the latter
// gives OpenGL clip coordinates for glViewport(0, 0, width, height). Front faces (C3dFaceGroup)
// are clockwise in OpenGL's window coordinates, so cull with glFrontFace(GL_CW).

#include "kit/C3dMatrix.h"
#include "kit/C3dVector.h"

#include <optional>
#include <vector>

class C3dFrame;
class C3dScene;
class C3dShape;

// A projected point: screen x, y and depth, each multiplied by w.
struct C3dProjection {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};

struct C3dPick {
    C3dShape* shape = nullptr;
    C3dFrame* frame = nullptr; // the innermost frame holding the visual: the shape itself
    int group = -1;            // face group of the shape
    int face = -1;             // face within that group
    C3dVector point;           // where the ray meets the face, world coordinates
    double distance = 0.0;     // from the camera to point
};

class C3dViewport {
public:
    static constexpr double DEFAULT_FIELD = 0.5;
    static constexpr double DEFAULT_FRONT = 1.0;
    static constexpr double DEFAULT_BACK = 20000.0;

    // Sizes below 1 pixel are taken as 1.
    C3dViewport(int width, int height);

    void SetSize(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The scene whose camera and shapes the viewport sees; none sees nothing from the origin.
    void SetScene(C3dScene* scene) { m_scene = scene; }
    C3dScene* GetScene() const { return m_scene; }
    // Refused (false, nothing changed) unless 0 < front < back, and field > 0.
    bool SetClipping(double front, double back);
    bool SetField(double field);
    double GetFront() const { return m_front; }
    double GetBack() const { return m_back; }
    double GetField() const { return m_field; }

    // World to camera coordinates.
    C3dMatrix GetViewMatrix() const;
    // Camera coordinates to OpenGL clip coordinates.
    C3dMatrix GetProjectionMatrix() const;

    // The k above: pixels per unit of xc / zc.
    double Scale() const;

    C3dProjection Project(const C3dVector& world) const;
    // The world point at screen (x, y) and the given depth. A depth beyond the point at infinity
    // is taken as the back plane.
    C3dVector Unproject(double x, double y, double depth) const;

    // Every face group of the scene's shapes that the ray through (x, y) meets between the
    // clipping planes, one entry per group with its nearest face, nearest first. At equal depth
    // the lower face index wins inside a group; entries keep scene order.
    std::vector<C3dPick> Pick(int x, int y) const;
    // The hit test of one shape (wherever it is): its nearest face under (x, y), if any.
    std::optional<C3dPick> PickShape(C3dShape& shape, int x, int y) const;

private:
    struct Ray {
        C3dVector origin; // on the front plane
        C3dVector end;    // on the back plane
    };
    Ray RayThrough(int x, int y) const;
    C3dMatrix CameraWorld() const;
    // Appends the picks of one shape's groups; t is the ray parameter 0..1 of each.
    void PickGroups(C3dShape& shape, const Ray& ray, std::vector<C3dPick>& picks,
                    std::vector<double>& t) const;
    void PickTree(C3dFrame& frame, const Ray& ray, std::vector<C3dPick>& picks,
                  std::vector<double>& t) const;

    int m_width = 1;
    int m_height = 1;
    C3dScene* m_scene = nullptr;
    double m_front = DEFAULT_FRONT;
    double m_back = DEFAULT_BACK;
    double m_field = DEFAULT_FIELD;
};
