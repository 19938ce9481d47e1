/*
 * Provides the small matrix operations of the gamut mapping on row-major arrays. The inverse and
 * the plain products are handed to the colour helpers, while both A · Bᵀ forms share one template
 * that differs in row width alone.
 */
#include "lut3d/MatrixArithmetic.h"

#include "color/PrimariesMatrix.h"

namespace tintor {

namespace {

// Element (row, column) of A · Bᵀ for matrices of three rows of `width` columns.
template <std::size_t Width, std::size_t Size>
S_MATRIX3X3 timesTransposed(const std::array<double, Size>& left, const std::array<double, Size>& right) {
    static_assert(Size == 3 * Width);
    S_MATRIX3X3 product;
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            double sum = 0.0;
            // Both operands are walked along a row, which gives the transpose without building it:
            // for width 4, element (0, 1) sums left[0..3] times right[4..7].
            for (std::size_t k = 0; k < Width; ++k) sum += left[row * Width + k] * right[column * Width + k];
            product.m[row * 3 + column] = sum;
        }
    }
    return product;
}

}  // namespace

S_MATRIX3X3 InverseMatrix3x3(S_MATRIX3X3 matrix) {
    S_MATRIX3X3 inverse;
    // The success flag is dropped here, so a caller that must tell a singular matrix from a real
    // result needs the checked form.
    InverseMatrix3x3Checked(matrix, inverse);
    return inverse;
}

bool InverseMatrix3x3Checked(const S_MATRIX3X3& matrix, S_MATRIX3X3& inverse) {
    const auto result = invertMatrix(matrix.m);
    // Written on failure too, so old contents of `inverse` do not survive.
    inverse.m = result.value_or(Matrix3x3{});
    return result.has_value();
}

S_MATRIX1X3 MultiMatrix3x3_1x3(S_MATRIX3X3 matrix, S_MATRIX1X3 vector) {
    const ColorTriple product = multiply(matrix.m, vector.e[0], vector.e[1], vector.e[2]);
    return {{product.dFirst, product.dSecond, product.dThird}};
}

S_MATRIX3X3 TranslateMatrix1x3To3x3(S_MATRIX1X3 vector) {
    S_MATRIX3X3 diagonal;
    // In a row-major 3x3 matrix the diagonal lies at indices 0, 4 and 8, the multiples of 4.
    for (std::size_t i = 0; i < 3; ++i) diagonal.m[i * 4] = vector.e[i];
    return diagonal;
}

S_MATRIX3X3 MultiMatrix3x3(S_MATRIX3X3 left, S_MATRIX3X3 right) {
    return {multiply(left.m, right.m)};
}

S_MATRIX3X3 ReduceMultiMatrix3x3(S_MATRIX3X3 matrix, double factor) {
    // `matrix` is a by-value parameter, so scaling it in place leaves the caller's matrix as it
    // was.
    for (double& element : matrix.m) element *= factor;
    return matrix;
}

S_MATRIX3X3 ReduceMultiMatrix3x3WithoutDiagonalPoints(S_MATRIX3X3 matrix, double factor) {
    for (std::size_t i = 0; i < matrix.m.size(); ++i) {
        if (i % 4 != 0) matrix.m[i] *= factor;
    }
    return matrix;
}

S_MATRIX3X3 MultiMatrix3x3trans3x3(S_MATRIX3X3 left, S_MATRIX3X3 right) {
    return timesTransposed<3>(left.m, right.m);
}

S_MATRIX3X3 MultiMatrix3x4trans3x4(S_MATRIX3X4 left, S_MATRIX3X4 right) {
    return timesTransposed<4>(left.m, right.m);
}

}  // namespace tintor
