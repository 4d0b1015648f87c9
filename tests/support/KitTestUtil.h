/*
 * Compares element by element within an absolute tolerance and returns a gtest AssertionResult, so
 * that EXPECT_TRUE around a call prints the differing values.
 */
#pragma once
// Comparisons of the kit's vectors and matrices that say where they differ, for any test.

#include "kit/C3dMatrix.h"
#include "kit/C3dVector.h"

#include <gtest/gtest.h>

#include <cmath>

// A difference equal to the tolerance still passes. A NaN component fails, since no comparison
// with it holds; the message shows both vectors whole.
inline ::testing::AssertionResult VectorNear(const C3dVector& actual, const C3dVector& expected,
                                             float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Stops at the first element, row by row, that is off by more than the tolerance, so the message
// names that one even if later ones differ too.
inline ::testing::AssertionResult MatrixNear(const C3dMatrix& actual, const C3dMatrix& expected,
                                             double tolerance = 1e-9) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (std::fabs(actual.m[row][column] - expected.m[row][column]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "element [" << row << "][" << column << "] is " << actual.m[row][column]
                       << ", expected " << expected.m[row][column];
            }
        }
    }
    return ::testing::AssertionSuccess();
}
