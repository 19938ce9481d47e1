#include "color/PrimariesMatrix.h"

#include <cmath>

namespace tintor {

namespace {

double determinantOf(const Matrix3x3& m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Matrix3x3 adjugateOf(const Matrix3x3& m) {
    return {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
}

bool isUsableDeterminant(double determinant) {
    return determinant != 0.0 && std::isfinite(determinant);
}

}  // namespace

ColorTriple multiply(const Matrix3x3& m, double a, double b, double c) {
    return {m[0] * a + m[1] * b + m[2] * c, m[3] * a + m[4] * b + m[5] * c, m[6] * a + m[7] * b + m[8] * c};
}

Matrix3x3& CalculateInverseMatrix3x3(Matrix3x3& inverse, const Matrix3x3& matrix) {
    const double determinant = determinantOf(matrix);
    if (!isUsableDeterminant(determinant)) {
        inverse.fill(0.0);
        return inverse;
    }
    inverse = adjugateOf(matrix);
    for (double& value : inverse) {
        value /= determinant;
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
        unscaled[p] = x / y;
        unscaled[3 + p] = 1.0;
        unscaled[6 + p] = (1.0 - x - y) / y;
    }
    const double determinant = determinantOf(unscaled);
    if (!isUsableDeterminant(determinant)) {
        return false;
    }
    const Matrix3x3 adjugate = adjugateOf(unscaled);
    const _sMCColorXYZ& white = information.stWhite;
    const ColorTriple scale = multiply(adjugate, white.X / determinant, white.Y / determinant,
                                       white.Z / determinant);
    const double scales[3] = {scale.dFirst, scale.dSecond, scale.dThird};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix[row * 3 + column] = unscaled[row * 3 + column] * scales[column];
        }
    }
    return true;
}

}  // namespace tintor
