/*
 * Runs the dynamically sized matrix functions on small matrices and compares them with Eigen, with
 * the fixed-size 3x3 inverse and with hand-worked numbers. A Made copies an Eigen matrix into an
 * S_MATRIX, the function under test works on that record, and values() copies the outcome back for
 * the comparison. Results made from a size alone start out filled with -7, so an element that is
 * left unwritten, or written by a refused call, shows up. Later tests cover singular input,
 * results stored over an argument, and empty or mismatched records.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include "MatrixCases.h"
#include "lut3d/DynamicMatrix.h"
#include "lut3d/MatrixArithmetic.h"

namespace {

using namespace tintor;
using Dynamic = Eigen::MatrixXd;

// A made matrix that frees its rows at the end of the scope.
class Made {
public:
    // The row count alone sets the size, so the values must be square. Fatal gtest assertions
    // can't be used in a constructor, hence EXPECT.
    explicit Made(const Dynamic& values) {
        EXPECT_TRUE(MakeMatrix(&m_matrix, static_cast<std::int32_t>(values.rows())));
        for (int row = 0; row < values.rows(); ++row) {
            for (int column = 0; column < values.cols(); ++column) m_matrix.pRows[row][column] = values(row, column);
        }
    }
    explicit Made(std::int32_t size) : Made(Dynamic::Constant(size, size, -7.0)) {}
    ~Made() { DeleteMatrix(&m_matrix); }
    // A copy would hold the same row pointers and free them a second time in its destructor.
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;

    S_MATRIX& operator*() { return m_matrix; }
    S_MATRIX* operator->() { return &m_matrix; }
    S_MATRIX* get() { return &m_matrix; }
    Dynamic values() const {
        Dynamic values(m_matrix.nSize, m_matrix.nSize);
        for (int row = 0; row < m_matrix.nSize; ++row) {
            for (int column = 0; column < m_matrix.nSize; ++column) values(row, column) = m_matrix.pRows[row][column];
        }
        return values;
    }

private:
    S_MATRIX m_matrix;
};

// A regular matrix of any size with entries of both signs.
Dynamic regular(int size) {
    Dynamic values(size, size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Adding the size makes the diagonal entry outweigh the sum of the others in its row,
            // since a sine stays between -1 and 1: for size 5, more than 4 against less than 4.
            // Such a matrix can't be singular.
            values(row, column) = std::sin(7.0 * row + 3.0 * column + 1.0) + (row == column ? size : 0.0);
        }
    }
    return values;
}

// Eigen's matrix without one row and one column.
Dynamic withoutRowAndColumn(const Dynamic& values, int row, int column) {
    Dynamic minor(values.rows() - 1, values.cols() - 1);
    for (int r = 0, to = 0; r < values.rows(); ++r) {
        if (r == row) continue;
        for (int c = 0, toColumn = 0; c < values.cols(); ++c) {
            // toColumn advances for kept columns alone, which closes the gap: without column 2,
            // source columns 0, 1 and 3 land in 0, 1 and 2.
            if (c != column) minor(to, toColumn++) = values(r, c);
        }
        ++to;
    }
    return minor;
}

void expectNearDynamic(const Dynamic& actual, const Dynamic& expected, double tolerance) {
    ASSERT_EQ(actual.rows(), expected.rows());
    // The tolerance grows with the largest expected magnitude but doesn't drop below its plain
    // value: entries up to 50 with 1e-12 allow 5e-11, and an all-zero expectation still allows
    // 1e-12.
    const double scale = std::max(1.0, expected.cwiseAbs().maxCoeff());
    EXPECT_LE((actual - expected).cwiseAbs().maxCoeff(), tolerance * scale) << "actual\n"
                                                                            << actual << "\nexpected\n"
                                                                            << expected;
}

TEST(DynamicMatrix, EveryOperationAgreesWithEigenForSizesOneToFive) {
    for (int size = 1; size <= 5; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Dynamic a = regular(size);
        const Dynamic b = regular(size).transpose() * 0.5 + Dynamic::Identity(size, size);
        Made source(a);
        Made other(b);
        EXPECT_NEAR(GetDeterminent(*source), a.determinant(), 1e-12 * std::fabs(a.determinant()));

        Made result(size);
        ASSERT_TRUE(GetInverseMatrix(*source, result.get()));
        expectNearDynamic(result.values(), a.inverse(), 1e-12);
        ASSERT_TRUE(GetAdjointMatrix(*source, result.get()));
        // The adjoint satisfies a · adj(a) = det(a) · I, so for a regular matrix it is the inverse
        // times the determinant.
        expectNearDynamic(result.values(), a.determinant() * a.inverse(), 1e-12);
        ASSERT_TRUE(GetTransposeMatrix(size, source->pRows, result.get()));
        // Compared exactly, because transposing moves entries without arithmetic.
        EXPECT_EQ(result.values(), a.transpose());
        ASSERT_TRUE(MulTwoMatrix(*source, *other, result.get()));
        expectNearDynamic(result.values(), a * b, 1e-14);

        ASSERT_TRUE(GetConfactorMatrix(*source, result.get()));
        Dynamic minors(size, size);
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                // The expected entries are plain minors, without the (-1)^(row+column) sign. For
                // size 1 nothing is left after the removal, and the determinant of an empty matrix
                // counts as 1.
                minors(row, column) = size == 1 ? 1.0 : withoutRowAndColumn(a, row, column).determinant();
            }
        }
        expectNearDynamic(result.values(), minors, 1e-12);
    }
}

TEST(DynamicMatrix, MinorLeavesOutTheNamedRowAndColumn) {
    Dynamic values(4, 4);
    // An entry spells its own row and column, counted from 1, so the result shows what was
    // dropped: column index 2 removes 13 to 43, row index 0 removes 11 to 14.
    values << 11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44;
    Made source(values);
    Made minor(3);
    // Column first, then row.
    ASSERT_TRUE(GetMinorMatrix(4, source->pRows, 2, 0, minor.get()));
    Dynamic expected(3, 3);
    expected << 21, 22, 24, 31, 32, 34, 41, 42, 44;
    EXPECT_EQ(minor.values(), expected);
}

TEST(DynamicMatrix, ThreeByThreeAgreesWithTheFixedSizeFamily) {
    for (const matrix_cases::Case& c : matrix_cases::cases()) {
        SCOPED_TRACE(c.why);
        const Dynamic values = matrix_cases::toEigen(c.matrix);
        Made source(values);
        Made inverse(3);
        S_MATRIX3X3 fixed;
        const bool fixedInverted = InverseMatrix3x3Checked(c.matrix, fixed);
        EXPECT_EQ(GetInverseMatrix(*source, inverse.get()), fixedInverted);
        // Compared even when the inversion reports failure, so both families have to leave the
        // same values behind in that case too.
        expectNearDynamic(inverse.values(), matrix_cases::toEigen(fixed), 1e-12);
        EXPECT_TRUE(inverse.values().allFinite());
        if (!values.hasNaN()) {
            const double closedForm = c.matrix.m[2] * (c.matrix.m[3] * c.matrix.m[7] - c.matrix.m[4] * c.matrix.m[6]) +
                                      c.matrix.m[0] * (c.matrix.m[4] * c.matrix.m[8] - c.matrix.m[5] * c.matrix.m[7]) -
                                      c.matrix.m[1] * (c.matrix.m[3] * c.matrix.m[8] - c.matrix.m[5] * c.matrix.m[6]);
            // A term multiplies three entries, so rounding grows with the cube of the largest:
            // entries up to 100 allow 1e-8. A bound relative to the determinant would shrink to
            // nothing where the terms cancel.
            EXPECT_NEAR(GetDeterminent(*source), closedForm, 1e-14 * std::pow(values.cwiseAbs().maxCoeff(), 3));
        }
    }
}

TEST(DynamicMatrix, SingularMatricesGiveZerosAndFailure) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* why;
        Dynamic values;
    };
    // The determinants are zero or not finite. For the 2x2 case it is 1.5 · 1.0 − (−3.0) · (−0.5)
    // = 0, without rounding.
    const Case cases[] = {
        {"1x1 zero", Dynamic::Zero(1, 1)},
        {"2x2 with parallel rows", (Dynamic(2, 2) << 1.5, -3.0, -0.5, 1.0).finished()},
        {"4x4 with two equal rows", (Dynamic(4, 4) << 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 0, 1, 0, 1).finished()},
        {"4x4 with a NaN", (Dynamic(4, 4) << 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1).finished()},
        {"3x3 with an infinity", (Dynamic(3, 3) << 1, 0, 0, 0, infinity, 0, 0, 0, 1).finished()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Made source(c.values);
        Made inverse(static_cast<std::int32_t>(c.values.rows()));
        EXPECT_FALSE(GetInverseMatrix(*source, inverse.get()));
        // The destination held -7 before the call, so zeros here mean that the failing call wrote
        // them.
        EXPECT_EQ(inverse.values(), Dynamic::Zero(c.values.rows(), c.values.cols()));
    }
}

TEST(DynamicMatrix, SmallSizesHaveTheirOwnResults) {
    Made single(Dynamic::Constant(1, 1, -4.0));
    EXPECT_EQ(GetDeterminent(*single), -4.0);
    Made singleInverse(1);
    ASSERT_TRUE(GetInverseMatrix(*single, singleInverse.get()));
    EXPECT_EQ(singleInverse->pRows[0][0], -0.25);

    // The determinant is 4 · 6 − 7 · 2 = 10, so the inverse is (6, −7, −2, 4) / 10.
    const Dynamic pair = (Dynamic(2, 2) << 4.0, 7.0, 2.0, 6.0).finished();
    Made source(pair);
    Made inverse(2);
    ASSERT_TRUE(GetInverseMatrix(*source, inverse.get()));
    expectNearDynamic(inverse.values(), (Dynamic(2, 2) << 0.6, -0.7, -0.2, 0.4).finished(), 1e-15);
}

TEST(DynamicMatrix, ResultsMayOverwriteAnArgument) {
    const Dynamic a = regular(3);
    const Dynamic b = regular(3).transpose();
    Made inverted(a);
    // Source and destination are one record, so an element written early must not be read as input
    // for a later one.
    ASSERT_TRUE(GetInverseMatrix(*inverted, inverted.get()));
    expectNearDynamic(inverted.values(), a.inverse(), 1e-12);
    Made product(a);
    Made right(b);
    ASSERT_TRUE(MulTwoMatrix(*product, *right, product.get()));
    expectNearDynamic(product.values(), a * b, 1e-14);
    Made transposed(a);
    ASSERT_TRUE(GetTransposeMatrix(3, transposed->pRows, transposed.get()));
    EXPECT_EQ(transposed.values(), a.transpose());
}

TEST(DynamicMatrix, SizesBelowOneAreRefusedAndEmptyRecordsAreSafe) {
    // The smallest int32 is included because its magnitude doesn't fit into an int32.
    for (std::int32_t size : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(size);
        S_MATRIX matrix;
        EXPECT_FALSE(MakeMatrix(&matrix, size));
        EXPECT_EQ(matrix.nSize, 0);
        EXPECT_EQ(matrix.pRows, nullptr);
        DeleteMatrix(&matrix);
        EXPECT_TRUE(std::isnan(GetDeterminent(matrix)));
        S_MATRIX destination;
        EXPECT_FALSE(GetInverseMatrix(matrix, &destination));
    }
    S_MATRIX made;
    ASSERT_TRUE(MakeMatrix(&made, 2));
    DeleteMatrix(&made);
    EXPECT_EQ(made.pRows, nullptr);
    // The first deletion left pRows null, so the repeated one has nothing to free.
    DeleteMatrix(&made);
    DeleteMatrix(nullptr);
}

TEST(DynamicMatrix, MismatchedSizesWriteNothing) {
    Made three(regular(3));
    Made two(2);
    const Dynamic untouched = two.values();
    EXPECT_FALSE(GetInverseMatrix(*three, two.get()));
    EXPECT_FALSE(GetAdjointMatrix(*three, two.get()));
    EXPECT_FALSE(GetConfactorMatrix(*three, two.get()));
    EXPECT_FALSE(GetTransposeMatrix(3, three->pRows, two.get()));
    EXPECT_FALSE(MulTwoMatrix(*three, *two, three.get()));
    // Valid indices are 0 to 2, and the 2x2 destination has the right size for a minor, so the
    // index alone causes the refusal.
    EXPECT_FALSE(GetMinorMatrix(3, three->pRows, 3, 0, two.get())) << "column outside the matrix";
    EXPECT_FALSE(GetMinorMatrix(3, three->pRows, 0, -1, two.get())) << "row outside the matrix";
    EXPECT_EQ(two.values(), untouched);
}

}  // namespace
