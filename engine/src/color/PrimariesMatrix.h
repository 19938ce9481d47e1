#pragma once

#include "color/ColorRecords.h"

namespace tintor {

// The RGB-to-XYZ matrix of a colour information: the primaries' matrix scaled
// so that RGB (1, 1, 1) maps to the white's X, Y, Z. False, matrix zeroed, when
// the primaries give no matrix (a zero determinant, a zero y, or NaN).
bool buildPrimariesMatrix(const _SMCClrInform& information, Matrix3x3& matrix);

// Inverse of a row-major 3×3 matrix by its adjugate; all zeros when singular.
Matrix3x3& CalculateInverseMatrix3x3(Matrix3x3& inverse, const Matrix3x3& matrix);

// matrix · (a, b, c).
ColorTriple multiply(const Matrix3x3& matrix, double a, double b, double c);

}  // namespace tintor
