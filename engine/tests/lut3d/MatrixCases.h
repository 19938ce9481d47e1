/*
 * Provides the matrices for the inverse and product tests, together with the helpers that compare
 * a result with Eigen's. Each case names its reason and says whether an inverse exists, so one
 * loop can check regular and singular input alike.
 */
#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include "lut3d/MatrixArithmetic.h"

// 3x3 matrices the inverses are checked on, regular and singular, with Eigen
// as the independent computation.
namespace matrix_cases {

using tintor::S_MATRIX3X3;
using Matrix = Eigen::Matrix<double, 3, 3, Eigen::RowMajor>;

// The map only views the record's numbers, but the return type makes a copy, so the result does
// not depend on the argument's lifetime.
inline Matrix toEigen(const S_MATRIX3X3& matrix) {
    return Eigen::Map<const Matrix>(matrix.m.data());
}

inline void expectNear(const S_MATRIX3X3& actual, const Matrix& expected, double tolerance) {
    // The tolerance grows with the largest expected element but never shrinks below the given one:
    // 1e-9 becomes 5e-7 when that element is 500.
    const double scale = std::max(1.0, expected.cwiseAbs().maxCoeff());
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(actual.m[i], expected(i / 3, i % 3), tolerance * scale) << "element " << i;
    }
}

struct Case {
    const char* why;
    S_MATRIX3X3 matrix;
    bool hasInverse;
};

inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// IEC 61966-2-1 RGB-to-XYZ matrix, row-major.
inline const S_MATRIX3X3 kSrgbToXyz{{0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505}};

inline const std::vector<Case>& cases() {
    // The tiny-scale matrix has a determinant of only 2.5e-26 and must still count as invertible.
    static const std::vector<Case> table = {
        {"sRGB to XYZ", kSrgbToXyz, true},
        {"mixed signs", {{2.0, -1.5, 0.25, -0.75, 3.0, 1.0, 0.5, 0.125, -4.0}}, true},
        {"tiny scale", {{1e-9, 2e-9, 0.0, 0.0, 1e-9, 3e-9, 4e-9, 0.0, 1e-9}}, true},
        {"rows of very different lengths", {{1e-4, 2e-5, 0.0, 0.0, 1.0, 0.5, 3e3, 0.0, 1e4}}, true},
        {"ill-conditioned but invertible", {{1.0, 2.0, 3.0, 2.0, 4.0001, 6.0, 1.0, 0.0, 1.0}}, true},
        {"rows 0 and 1 equal", {{0.3, 0.7, 0.1, 0.3, 0.7, 0.1, 0.2, 0.9, 0.4}}, false},
        {"rows 1 and 2 equal", {{0.1, 0.2, 0.3, 0.7, 0.11, 0.13, 0.7, 0.11, 0.13}}, false},
        {"rows 0 and 2 equal", {{0.41, 0.36, 0.18, 0.21, 0.72, 0.07, 0.41, 0.36, 0.18}}, false},
        {"a zero row", {{1.0, 2.0, 3.0, 0.0, 0.0, 0.0, 4.0, 5.0, 6.0}}, false},
        {"third row the sum of the others, up to rounding", {{0.1, 0.2, 0.3, 0.7, 0.11, 0.13, 0.8, 0.31, 0.43}}, false},
        {"the zero matrix", {}, false},
        {"a NaN element", {{1.0, 0.0, 0.0, 0.0, kNan, 0.0, 0.0, 0.0, 1.0}}, false},
    };
    return table;
}

}  // namespace matrix_cases
