/*
 * Builds and combines the kit's transforms. The factories start from the identity written by the
 * constructor and overwrite only the elements they need, so the last row stays (0, 0, 0, 1) in
 * what they return. The per-axis rotations share PlaneRotation, and AxisRotation matches their
 * sense by negating its angle. Matrix arithmetic is in doubles; values narrow to float when they
 * leave as vectors or as the column-major array.
 */
#include "kit/C3dMatrix.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The kit's rotation in the plane of axes a and b: Kx is the (y, z) plane, Ky the (z, x) plane
// and Kz the (x, y) plane, each with the same sense.
C3dMatrix PlaneRotation(int a, int b, double degrees) {
    double c = std::cos(Radians(degrees));
    double s = std::sin(Radians(degrees));
    // The remaining axis and the translation keep their identity values; only the four elements of
    // the plane change.
    C3dMatrix result;
    result.m[a][a] = c;
    result.m[a][b] = s;
    result.m[b][a] = -s;
    result.m[b][b] = c;
    return result;
}

} // namespace

C3dMatrix::C3dMatrix() {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            m[row][column] = row == column ? 1.0 : 0.0;
        }
    }
}

C3dMatrix C3dMatrix::Translation(const C3dVector& offset) {
    C3dMatrix result;
    result.SetTranslation(offset);
    return result;
}

C3dMatrix C3dMatrix::Scaling(double sx, double sy, double sz) {
    C3dMatrix result;
    result.m[0][0] = sx;
    result.m[1][1] = sy;
    result.m[2][2] = sz;
    return result;
}

C3dMatrix C3dMatrix::RotationX(double degrees) {
    return PlaneRotation(1, 2, degrees);
}

// The axes are given as (2, 0), not (0, 2): this puts +sin at m[2][0] and -sin at m[0][2], as Ky
// requires. Swapping them would reverse the turn.
C3dMatrix C3dMatrix::RotationY(double degrees) {
    return PlaneRotation(2, 0, degrees);
}

C3dMatrix C3dMatrix::RotationZ(double degrees) {
    return PlaneRotation(0, 1, degrees);
}

C3dMatrix C3dMatrix::AxisRotation(const C3dVector& axis, double degrees) {
    double length =
        std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    C3dMatrix result;
    // A zero axis has no direction and would divide by zero below.
    if (length == 0.0) {
        return result;
    }
    double x = axis.x / length;
    double y = axis.y / length;
    double z = axis.z / length;
    // Rodrigues' formula for the right-handed rotation by the negated angle, which is the sense
    // of the kit's K matrices.
    double c = std::cos(Radians(-degrees));
    // For the axis (0, 0, 1) and 90 degrees, s is -1 and c is 0, so m[0][1] becomes 1 and m[1][0]
    // becomes -1, the same as Kz(90).
    double s = std::sin(Radians(-degrees));
    double t = 1.0 - c;
    result.m[0][0] = t * x * x + c;
    result.m[0][1] = t * x * y - s * z;
    result.m[0][2] = t * x * z + s * y;
    result.m[1][0] = t * x * y + s * z;
    result.m[1][1] = t * y * y + c;
    result.m[1][2] = t * y * z - s * x;
    result.m[2][0] = t * x * z - s * y;
    result.m[2][1] = t * y * z + s * x;
    result.m[2][2] = t * z * z + c;
    return result;
}

C3dMatrix C3dMatrix::FromAxes(const C3dVector& xAxis, const C3dVector& yAxis,
                              const C3dVector& zAxis, const C3dVector& origin) {
    C3dMatrix result;
    const C3dVector* columns[4] = {&xAxis, &yAxis, &zAxis, &origin};
    for (int column = 0; column < 4; ++column) {
        result.m[0][column] = columns[column]->x;
        result.m[1][column] = columns[column]->y;
        result.m[2][column] = columns[column]->z;
    }
    return result;
}

C3dMatrix C3dMatrix::operator*(const C3dMatrix& o) const {
    // The product is built in a separate matrix, so operator*= and Rotate can assign it to one of
    // their operands.
    C3dMatrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += m[row][k] * o.m[k][column];
            }
            result.m[row][column] = sum;
        }
    }
    return result;
}

bool C3dMatrix::operator==(const C3dMatrix& o) const {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // An exact comparison without tolerance: matrices that reach the same transform by
            // different calculations may differ in the last bits.
            if (m[row][column] != o.m[row][column]) {
                return false;
            }
        }
    }
    return true;
}

void C3dMatrix::Rotate(double rx, double ry, double rz) {
    *this = *this * RotationX(rx) * RotationY(ry) * RotationZ(rz);
}

C3dVector C3dMatrix::Transform(const C3dVector& v) const {
    return {float(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z),
            float(m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z),
            float(m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z)};
}

C3dVector C3dMatrix::TransformPoint(const C3dVector& p) const {
    return {float(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3]),
            float(m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3]),
            float(m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3])};
}

void C3dMatrix::SetTranslation(const C3dVector& offset) {
    m[0][3] = offset.x;
    m[1][3] = offset.y;
    m[2][3] = offset.z;
}

C3dMatrix C3dMatrix::Transposed() const {
    C3dMatrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.m[row][column] = m[column][row];
        }
    }
    return result;
}

std::optional<C3dMatrix> C3dMatrix::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [M | I].
    C3dMatrix a = *this;
    // Starts as the identity and receives every row operation done on a; once a has become the
    // identity, this holds the inverse.
    C3dMatrix inverse;
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            // Takes the largest candidate on or below the diagonal, which keeps the division
            // accurate and finds a usable row when the diagonal element is 0.
            if (std::fabs(a.m[row][column]) > std::fabs(a.m[pivot][column])) {
                pivot = row;
            }
        }
        // The largest candidate being 0 means that the whole rest of the column is 0, so the
        // matrix is singular. The test is exact; a nearly singular matrix still gets an inverse,
        // with large elements.
        if (a.m[pivot][column] == 0.0) {
            return std::nullopt;
        }
        // Both halves swap the same rows, or the two sides would no longer belong together.
        std::swap(a.m[pivot], a.m[column]);
        std::swap(inverse.m[pivot], inverse.m[column]);
        // Taken before the loop, which overwrites the pivot element with 1.
        double scale = 1.0 / a.m[column][column];
        for (int k = 0; k < 4; ++k) {
            a.m[column][k] *= scale;
            inverse.m[column][k] *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == column || a.m[row][column] == 0.0) {
                continue;
            }
            // Copied first because the loop clears this very element when k reaches column, while
            // later columns still need the factor.
            double factor = a.m[row][column];
            for (int k = 0; k < 4; ++k) {
                a.m[row][k] -= factor * a.m[column][k];
                inverse.m[row][k] -= factor * inverse.m[column][k];
            }
        }
    }
    return inverse;
}

void C3dMatrix::ToColumnMajor(float out[16]) const {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // The translation m[0][3], m[1][3], m[2][3] lands in out[12], out[13] and out[14].
            out[column * 4 + row] = float(m[row][column]);
        }
    }
}
