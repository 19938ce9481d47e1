/*
 * Builds the matrix that takes linear RGB to XYZ from primary chromaticities and a white point,
 * and supplies the 3×3 product and inverse it needs. Matrices are row-major, with one primary per
 * column. Inversion passes through a scale-independent singularity test, and failure reaches
 * callers as an empty optional, false or a zeroed matrix, depending on the entry point.
 */
#include "color/PrimariesMatrix.h"

#include <algorithm>
#include <cmath>

namespace tintor {

namespace {

bool isFiniteMatrix3x3(const Matrix3x3& m) {
    return std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); });
}

double determinant3x3(const Matrix3x3& m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Cofactors are written already transposed, so dividing by the determinant gives the inverse
// directly.
Matrix3x3 adjugateOf(const Matrix3x3& m) {
    return {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
}

// The determinant when the matrix can be inverted.
std::optional<double> usableDeterminant(const Matrix3x3& m) {
    if (!isFiniteMatrix3x3(m)) return std::nullopt;
    double bound = 1.0;
    for (int row = 0; row < 3; ++row) {
        // Row lengths make the test independent of scale: multiplying the matrix by 1e-3 shrinks
        // both determinant and bound by 1e-9. For diag(2, 3, 4) both are 24.
        bound *= std::hypot(m[row * 3], m[row * 3 + 1], m[row * 3 + 2]);
    }
    const double determinant = determinant3x3(m);
    // The negated comparison also refuses a zero matrix, where 0 > 0 is false, and a bound that
    // overflowed to infinity.
    if (!std::isfinite(determinant) || !(std::fabs(determinant) > kSingularDeterminantShare * bound)) {
        return std::nullopt;
    }
    return determinant;
}

}  // namespace

ColorTriple multiply(const Matrix3x3& m, double a, double b, double c) {
    return {m[0] * a + m[1] * b + m[2] * c, m[3] * a + m[4] * b + m[5] * c, m[6] * a + m[7] * b + m[8] * c};
}

Matrix3x3 multiply(const Matrix3x3& left, const Matrix3x3& right) {
    Matrix3x3 result{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            for (int k = 0; k < 3; ++k) result[row * 3 + column] += left[row * 3 + k] * right[k * 3 + column];
        }
    }
    return result;
}

std::optional<Matrix3x3> invertMatrix(const Matrix3x3& matrix) {
    const auto determinant = usableDeterminant(matrix);
    if (!determinant) return std::nullopt;
    Matrix3x3 inverse = adjugateOf(matrix);
    for (double& value : inverse) {
        value /= *determinant;
    }
    // Finite entries can still overflow in the cofactors or the division, so the result is checked
    // as well.
    if (!isFiniteMatrix3x3(inverse)) return std::nullopt;
    return inverse;
}

Matrix3x3& CalculateInverseMatrix3x3(Matrix3x3& inverse, const Matrix3x3& matrix) {
    // The inverse is completed in a separate object before the output is touched, so both
    // arguments may be the same matrix.
    const auto result = invertMatrix(matrix);
    if (result) {
        inverse = *result;
    } else {
        inverse.fill(0.0);
    }
    return inverse;
}

bool buildPrimariesMatrix(const _SMCClrInform& information, Matrix3x3& matrix) {
    matrix.fill(0.0);
    const _sMCColorXYZ* primaries[3] = {&information.stRed, &information.stGreen, &information.stBlue};
    Matrix3x3 unscaled{};
    for (int p = 0; p < 3; ++p) {
        const double x = primaries[p]->x;
        const double y = primaries[p]->y;
        if (y == 0.0 || !std::isfinite(x) || !std::isfinite(y)) {
            return false;
        }
        // Each column is the primary's XYZ at Y = 1. For x = 0.64, y = 0.33 that is (1.939, 1,
        // 0.091).
        unscaled[p] = x / y;
        unscaled[3 + p] = 1.0;
        unscaled[6 + p] = (1.0 - x - y) / y;
    }
    const auto inverse = invertMatrix(unscaled);
    if (!inverse) {
        return false;
    }
    const _sMCColorXYZ& white = information.stWhite;
    // Solves unscaled · s = white, giving how much of each primary adds up to the white. Since the
    // middle row of unscaled is all ones, these scales become the Y row of the result.
    const ColorTriple scale = multiply(*inverse, white.X, white.Y, white.Z);
    const double scales[3] = {scale.dFirst, scale.dSecond, scale.dThird};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix[row * 3 + column] = unscaled[row * 3 + column] * scales[column];
        }
    }
    // The white has not been checked until here; a NaN or infinite component shows up in the
    // scaled matrix.
    if (!isFiniteMatrix3x3(matrix)) {
        matrix.fill(0.0);
        return false;
    }
    return true;
}

}  // namespace tintor
