#include "KitTestUtil.h"

#include "kit/C3dMatrix.h"

#include <gtest/gtest.h>

namespace {

struct TurnCase {
    const char* name;
    C3dMatrix matrix;
    C3dVector in;
    C3dVector out;
};

// The kit's per-axis rotations turn the basis vectors the left-handed way.
TEST(C3dMatrix, AxisRotationsTurnBasisVectorsTheKitWay) {
    const TurnCase cases[] = {
        {"Kx(90) y", C3dMatrix::RotationX(90), {0, 1, 0}, {0, 0, -1}},
        {"Kx(90) z", C3dMatrix::RotationX(90), {0, 0, 1}, {0, 1, 0}},
        {"Ky(90) x", C3dMatrix::RotationY(90), {1, 0, 0}, {0, 0, 1}},
        {"Ky(90) z", C3dMatrix::RotationY(90), {0, 0, 1}, {-1, 0, 0}},
        {"Kz(90) x", C3dMatrix::RotationZ(90), {1, 0, 0}, {0, -1, 0}},
        {"Kz(90) y", C3dMatrix::RotationZ(90), {0, 1, 0}, {1, 0, 0}},
        {"Kz(30) x", C3dMatrix::RotationZ(30), {1, 0, 0}, {0.8660254f, -0.5f, 0}},
        // K of the negated angle is the right-handed rotation the pose code needs: a vertex
        // (0, 1, 0) turned by x = 90 ends at (0, 0, 1).
        {"Kx(-90) y", C3dMatrix::RotationX(-90), {0, 1, 0}, {0, 0, 1}},
        {"Ky(-90) z", C3dMatrix::RotationY(-90), {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(VectorNear(c.matrix.Transform(c.in), c.out)) << c.name;
    }
}

struct RotateCase {
    const char* name;
    C3dMatrix start;
    double rx, ry, rz;
    C3dVector in;
    C3dVector out;
};

// Rotate post-multiplies by Kx·Ky·Kz, so Kz acts first on the vector and the old matrix last.
TEST(C3dMatrix, RotatePostMultipliesKxKyKz) {
    const RotateCase cases[] = {
        // Ky(90) takes x to z, then Kx(90) takes z to y; the reverse order would give z.
        {"x then y order", C3dMatrix{}, 90, 90, 0, {1, 0, 0}, {0, 1, 0}},
        // Kz(90) takes x to -y, then Kx(90) takes -y to z.
        {"z acts first", C3dMatrix{}, 90, 0, 90, {1, 0, 0}, {0, 0, 1}},
        // Start Kz(90): Kz(90)·Kx(90) takes y to -z, a pre-multiplication would keep x.
        {"after the start", C3dMatrix::RotationZ(90), 90, 0, 0, {0, 1, 0}, {0, 0, -1}},
        {"no angles", C3dMatrix::RotationY(45), 0, 0, 0, {0, 0, 1}, {-0.70710678f, 0, 0.70710678f}},
    };
    for (const auto& c : cases) {
        C3dMatrix m = c.start;
        m.Rotate(c.rx, c.ry, c.rz);
        EXPECT_TRUE(VectorNear(m.Transform(c.in), c.out)) << c.name;
    }
}

// The pose rotation for kind 3, Sy(y)·Sx(x)·Sz(z), is built by pre-multiplying K of each negated
// angle starting with the right-most factor; the animation code relies on that identity.
TEST(C3dMatrix, NegatedKitRotationsComposeThePoseRotation) {
    const double x = 30, y = -50, z = 70;
    C3dMatrix built = C3dMatrix::RotationY(-y) *
                      (C3dMatrix::RotationX(-x) * (C3dMatrix::RotationZ(-z) * C3dMatrix{}));
    C3dMatrix viaRotate;
    viaRotate.Rotate(0, -y, 0);
    viaRotate.Rotate(-x, 0, 0);
    viaRotate.Rotate(0, 0, -z);
    EXPECT_TRUE(MatrixNear(built, viaRotate));
    // Sz(70) turns x towards +y (right-handed), then Sx(30) and Sy(-50).
    C3dVector v = built.Transform({1, 0, 0});
    C3dVector afterZ{0.34202014f, 0.93969262f, 0};
    C3dVector afterX{afterZ.x, afterZ.y * 0.8660254f, afterZ.y * 0.5f};
    C3dVector afterY{afterX.x * 0.64278761f + afterX.z * -0.76604444f, afterX.y,
                     -afterX.x * -0.76604444f + afterX.z * 0.64278761f};
    EXPECT_TRUE(VectorNear(v, afterY));
}

TEST(C3dMatrix, ProductIsRowByColumnAndPointsTakeTheTranslation) {
    C3dMatrix moveThenTurn = C3dMatrix::Translation({10, 0, 0}) * C3dMatrix::RotationZ(90);
    // The right factor acts first: turn (1, 0, 0) to (0, -1, 0), then move.
    EXPECT_TRUE(VectorNear(moveThenTurn.TransformPoint({1, 0, 0}), {10, -1, 0}));
    EXPECT_TRUE(VectorNear(moveThenTurn.Transform({1, 0, 0}), {0, -1, 0}));
    C3dMatrix turnThenMove = C3dMatrix::RotationZ(90) * C3dMatrix::Translation({10, 0, 0});
    EXPECT_TRUE(VectorNear(turnThenMove.TransformPoint({1, 0, 0}), {0, -11, 0}));

    C3dMatrix a = C3dMatrix::RotationX(20) * C3dMatrix::Translation({1, 2, 3});
    C3dMatrix b = C3dMatrix::RotationY(-35) * C3dMatrix::Scaling(2, 3, 4);
    C3dVector p{0.5f, -1.5f, 2.0f};
    EXPECT_TRUE(VectorNear((a * b).TransformPoint(p), a.TransformPoint(b.TransformPoint(p))));
}

TEST(C3dMatrix, AxisRotationTurnsInTheKitSense) {
    const struct {
        C3dVector axis;
        C3dMatrix expected;
    } cases[] = {
        {{1, 0, 0}, C3dMatrix::RotationX(37)},
        {{0, 1, 0}, C3dMatrix::RotationY(37)},
        {{0, 0, 1}, C3dMatrix::RotationZ(37)},
        {{0, 0, 5}, C3dMatrix::RotationZ(37)}, // length does not matter
        {{0, 0, 0}, C3dMatrix{}},              // no axis, no turn
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(MatrixNear(C3dMatrix::AxisRotation(c.axis, 37), c.expected))
            << c.axis.x << " " << c.axis.y << " " << c.axis.z;
    }
    C3dVector axis{1, 2, -2};
    C3dMatrix turn = C3dMatrix::AxisRotation(axis, 123);
    EXPECT_TRUE(VectorNear(turn.Transform(axis), axis));
    EXPECT_TRUE(VectorNear(C3dMatrix::AxisRotation(axis, 30).Transform(
                               C3dMatrix::AxisRotation(axis, 93).Transform({3, 1, 4})),
                           turn.Transform({3, 1, 4})));
}

TEST(C3dMatrix, InverseUndoesAndSingularIsRefused) {
    C3dMatrix m = C3dMatrix::Translation({4, -5, 6}) * C3dMatrix::RotationY(33) *
                  C3dMatrix::RotationX(-71) * C3dMatrix::Scaling(2, 0.5, 3);
    auto inverse = m.Inverse();
    ASSERT_TRUE(inverse.has_value());
    EXPECT_TRUE(MatrixNear(m * *inverse, C3dMatrix{}, 1e-12));
    EXPECT_TRUE(MatrixNear(*inverse * m, C3dMatrix{}, 1e-12));
    // A rotation's inverse is its transpose.
    C3dMatrix r = C3dMatrix::RotationZ(12) * C3dMatrix::RotationX(80);
    EXPECT_TRUE(MatrixNear(*r.Inverse(), r.Transposed(), 1e-12));

    EXPECT_FALSE(C3dMatrix::Scaling(1, 0, 1).Inverse().has_value());
}

TEST(C3dMatrix, ColumnMajorPutsTheTranslationLast) {
    C3dMatrix m = C3dMatrix::Translation({7, 8, 9}) * C3dMatrix::RotationZ(90);
    float out[16];
    m.ToColumnMajor(out);
    EXPECT_FLOAT_EQ(out[12], 7);
    EXPECT_FLOAT_EQ(out[13], 8);
    EXPECT_FLOAT_EQ(out[14], 9);
    EXPECT_FLOAT_EQ(out[15], 1);
    // First column is where x goes: Kz(90) sends it to -y.
    EXPECT_NEAR(out[0], 0, 1e-7);
    EXPECT_FLOAT_EQ(out[1], -1);
    EXPECT_FLOAT_EQ(out[4], 1); // m[0][1]
}

} // namespace
