/*
 * Compares the hand-written 3x3 and 3x4 matrix functions with Eigen, which computes the same
 * results independently. The inverses and products run over the shared table of regular and
 * singular matrices, and the products take every pair from it. Small matrices with results known
 * by hand cover the scaling functions and the cases that must be exact.
 */
#include <string>

#include <gtest/gtest.h>

#include "MatrixCases.h"
#include "lut3d/MatrixArithmetic.h"

namespace {

using namespace tintor;
using namespace matrix_cases;

TEST(MatrixArithmetic, InverseAgreesWithEigenOrReportsSingular) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.why);
        S_MATRIX3X3 checked;
        // The marker shows that a failed inversion writes the nine zeros itself instead of leaving
        // the output as it was.
        checked.m.fill(-1.0);
        const bool inverted = InverseMatrix3x3Checked(c.matrix, checked);
        const S_MATRIX3X3 plain = InverseMatrix3x3(c.matrix);
        ASSERT_EQ(inverted, c.hasInverse);
        EXPECT_EQ(plain.m, checked.m) << "the plain and the checked inverse agree";
        const Matrix source = toEigen(c.matrix);
        Eigen::FullPivLU<Matrix> lu(source);
        if (c.hasInverse) {
            ASSERT_TRUE(lu.isInvertible());
            const Matrix expected = lu.inverse();
            expectNear(checked, expected, 1e-9);
        } else {
            // A rank means nothing for a matrix with NaN, so Eigen is asked only about the others.
            if (!source.hasNaN()) {
                EXPECT_LT(lu.rank(), 3) << "singular by Eigen's rank as well";
            }
            EXPECT_EQ(checked.m, Matrix3x3{}) << "nine zeros";
        }
    }
}

TEST(MatrixArithmetic, IdentityInvertsToItselfExactly) {
    const S_MATRIX3X3 identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_EQ(InverseMatrix3x3(identity).m, identity.m);
}

TEST(MatrixArithmetic, ProductsAgreeWithEigen) {
    for (const Case& a : cases()) {
        for (const Case& b : cases()) {
            const Matrix left = toEigen(a.matrix);
            const Matrix right = toEigen(b.matrix);
            // NaN never compares as near, so these pairs are left out.
            if (left.hasNaN() || right.hasNaN()) continue;
            SCOPED_TRACE(std::string(a.why) + " with " + b.why);
            expectNear(MultiMatrix3x3(a.matrix, b.matrix), left * right, 1e-12);
            expectNear(MultiMatrix3x3trans3x3(a.matrix, b.matrix), left * right.transpose(), 1e-12);
            // The column is the diagonal of b, which gives varied vectors without a table of their
            // own.
            const S_MATRIX1X3 column{{b.matrix.m[0], b.matrix.m[4], b.matrix.m[8]}};
            const Eigen::Vector3d expected = left * Eigen::Vector3d(column.e[0], column.e[1], column.e[2]);
            const S_MATRIX1X3 product = MultiMatrix3x3_1x3(a.matrix, column);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(product.e[i], expected(i), 1e-12 * (1.0 + expected.norm()));
        }
    }
}

TEST(MatrixArithmetic, ThreeByFourTimesTransposedAgreesWithEigen) {
    using Matrix34 = Eigen::Matrix<double, 3, 4, Eigen::RowMajor>;
    const S_MATRIX3X4 a{{1.5, -2.0, 0.25, 4.0, 0.0, 3.0, -1.0, 0.5, 2.0, 2.0, 7.0, -0.125}};
    const S_MATRIX3X4 b{{0.2, 0.4, -0.6, 0.8, 1.0, -1.0, 1.0, -1.0, 3.0, 0.0, 0.5, 9.0}};
    // Eigen stores by column unless told otherwise; the row-major type makes it read the twelve
    // numbers in the order of the records.
    const Matrix expected = Eigen::Map<const Matrix34>(a.m.data()) * Eigen::Map<const Matrix34>(b.m.data()).transpose();
    expectNear(MultiMatrix3x4trans3x4(a, b), expected, 1e-12);
}

TEST(MatrixArithmetic, ScalingTouchesTheElementsItNames) {
    // The first function keeps the diagonal 1, 5, 9 and halves the rest; the second halves all
    // nine.
    const S_MATRIX3X3 source{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    EXPECT_EQ(ReduceMultiMatrix3x3WithoutDiagonalPoints(source, 0.5).m,
              (Matrix3x3{1, 1, 1.5, 2, 5, 3, 3.5, 4, 9}));
    EXPECT_EQ(ReduceMultiMatrix3x3(source, 0.5).m, (Matrix3x3{0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5}));
    EXPECT_EQ(TranslateMatrix1x3To3x3({{2, -3, 0.5}}).m, (Matrix3x3{2, 0, 0, 0, -3, 0, 0, 0, 0.5}));
}

TEST(MatrixArithmetic, TimesTransposedIdentityIsTheMatrixItself) {
    const S_MATRIX3X3 identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    for (const Case& c : cases()) {
        if (toEigen(c.matrix).hasNaN()) continue;
        SCOPED_TRACE(c.why);
        // Exact equality is fair here, since multiplying by 1 and adding zeros does not round.
        EXPECT_EQ(MultiMatrix3x3trans3x3(c.matrix, identity).m, c.matrix.m);
    }
}

}  // namespace
