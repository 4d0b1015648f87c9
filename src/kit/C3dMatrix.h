#pragma once
// The kit's 4x4 matrix of doubles acting on column vectors: a point p becomes M·p, the
// translation sits in the last column, and the product is the ordinary row-by-column product,
// so (A·B)·p applies B first.
//
// The per-axis rotations K are the kit's own, left-handed ones (angles in degrees):
//   Kx(a) rows (1, 0, 0), (0, cos a, sin a), (0, -sin a, cos a)
//   Ky(a) rows (cos a, 0, -sin a), (0, 1, 0), (sin a, 0, cos a)
//   Kz(a) rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1)
// K of the negated angle is the usual right-handed rotation of the angle. The animation code
// builds its pose rotations from these, so they must stay exactly so.

#include "kit/C3dVector.h"

#include <optional>

class C3dMatrix {
public:
    // m[row][column]; starts as the identity.
    double m[4][4];

    C3dMatrix();

    static C3dMatrix Identity() { return {}; }
    static C3dMatrix Translation(const C3dVector& offset);
    static C3dMatrix Scaling(double sx, double sy, double sz);
    static C3dMatrix RotationX(double degrees); // Kx
    static C3dMatrix RotationY(double degrees); // Ky
    static C3dMatrix RotationZ(double degrees); // Kz
    // Rotation about an axis through the origin, in the same sense as the K matrices:
    // AxisRotation((1, 0, 0), a) equals Kx(a), and so on. The axis need not be a unit vector;
    // a zero axis gives the identity.
    static C3dMatrix AxisRotation(const C3dVector& axis, double degrees);
    // The matrix whose columns are the given axes and translation.
    static C3dMatrix FromAxes(const C3dVector& xAxis, const C3dVector& yAxis,
                              const C3dVector& zAxis, const C3dVector& origin);

    C3dMatrix operator*(const C3dMatrix& o) const;
    C3dMatrix& operator*=(const C3dMatrix& o) { return *this = *this * o; }
    bool operator==(const C3dMatrix& o) const;

    // Post-multiplies this matrix by Kx(rx)·Ky(ry)·Kz(rz); angles in degrees.
    void Rotate(double rx, double ry, double rz);

    // M·v with the upper-left 3x3 block only: turns a vector, ignoring the translation.
    C3dVector Transform(const C3dVector& v) const;
    // M·(p, 1) with the translation: moves a point. The last row is taken as (0, 0, 0, 1).
    C3dVector TransformPoint(const C3dVector& p) const;

    C3dVector Column(int column) const {
        return {float(m[0][column]), float(m[1][column]), float(m[2][column])};
    }
    C3dVector GetTranslation() const { return Column(3); }
    void SetTranslation(const C3dVector& offset);

    C3dMatrix Transposed() const;
    // The inverse of the whole 4x4 matrix; empty when it is singular.
    std::optional<C3dMatrix> Inverse() const;

    // The sixteen values column after column, as OpenGL's uniform upload expects.
    void ToColumnMajor(float out[16]) const;
};
