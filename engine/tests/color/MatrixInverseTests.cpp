/*
 * Checks the inversion of row-major 3x3 matrices: regular ones must give the identity when
 * multiplied by their inverse, singular or non-finite ones must be refused. A refusal shows as an
 * empty optional from invertMatrix and as an all-zero matrix from CalculateInverseMatrix3x3, and
 * the refused cases are put through both.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "color/PrimariesMatrix.h"

using namespace tintor;

namespace {

// IEC 61966-2-1 RGB-to-XYZ matrix, row-major.
constexpr Matrix3x3 kSrgbToXyz = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};

Matrix3x3 scaled(const Matrix3x3& matrix, double factor) {
    Matrix3x3 result = matrix;
    for (double& value : result) value *= factor;
    return result;
}

// A well-conditioned matrix inverts whatever its scale; an absolute bound on
// the determinant would refuse the small one.
TEST(MatrixInverse, InvertsRegularMatricesOfAnyScale) {
    struct Case {
        const char* why;
        Matrix3x3 matrix;
    };
    // The determinant of the sRGB matrix is about 0.207; in units of 1e-9 it shrinks to about
    // 2e-28, although the matrix is no closer to singular.
    const Case cases[] = {
        {"sRGB to XYZ", kSrgbToXyz},
        {"sRGB to XYZ in units of 1e-9", scaled(kSrgbToXyz, 1e-9)},
        {"sRGB to XYZ in cd/m² of a bright panel", scaled(kSrgbToXyz, 4000.0)},
        {"rows of very different lengths", {1e-4, 0, 0, 0, 1, 0, 0, 0, 1e4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto inverse = invertMatrix(c.matrix);
        ASSERT_TRUE(inverse.has_value());
        const Matrix3x3 identity = multiply(c.matrix, *inverse);
        // In row-major order the diagonal sits at 0, 4 and 8, the indices divisible by 4.
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(identity[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12) << i;
    }
    // The published XYZ-to-sRGB matrix.
    const auto inverse = invertMatrix(kSrgbToXyz);
    EXPECT_NEAR((*inverse)[0], 3.2406, 2e-4);
    EXPECT_NEAR((*inverse)[4], 1.8758, 2e-4);
    EXPECT_NEAR((*inverse)[8], 1.0570, 2e-4);
}

TEST(MatrixInverse, RefusesSingularAndNonFiniteMatrices) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* why;
        Matrix3x3 matrix;
    };
    // 0.1 + 0.7 = 0.8 holds on paper, but rounding in doubles can leave a tiny determinant, so a
    // comparison with zero would not be enough. The rows 1, 2, 3 and 2, 4, 6.000000001 are nearly
    // parallel: the determinant is −1e-9 before scaling, and the matrix still has to be refused.
    const Case cases[] = {
        {"second row twice the first", {1, 2, 3, 2, 4, 6, 0, 1, 1}},
        {"a zero row", {1, 2, 3, 0, 0, 0, 4, 5, 6}},
        {"third row the sum of the others, up to rounding", {0.1, 0.2, 0.3, 0.7, 0.11, 0.13, 0.8, 0.31, 0.43}},
        {"parallel rows in units of 1e-9", scaled({1, 2, 3, 2, 4, 6.000000001, 0, 1, 1}, 1e-9)},
        {"three equal columns", {0.4, 0.4, 0.4, 0.2, 0.2, 0.2, 0.02, 0.02, 0.02}},
        {"NaN entry", {1, 0, 0, 0, nan, 0, 0, 0, 1}},
        {"infinite entry", {infinity, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(invertMatrix(c.matrix).has_value());
        Matrix3x3 inverse;
        // The 7s show that a refusal overwrites the output instead of leaving it as it was.
        inverse.fill(7.0);
        CalculateInverseMatrix3x3(inverse, c.matrix);
        EXPECT_EQ(inverse, Matrix3x3{});
    }
}

}  // namespace
