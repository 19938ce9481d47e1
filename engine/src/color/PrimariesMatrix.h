#pragma once

#include <optional>

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

namespace tintor {

// |det| at or below this share of the product of the row lengths (Hadamard's
// bound) is taken as singular: the rows are parallel within rounding.
inline constexpr double kSingularDeterminantShare = 1e-6;

// The RGB-to-XYZ matrix of a colour information: the primaries' matrix scaled
// so that RGB (1, 1, 1) maps to the white's X, Y, Z. False, matrix zeroed, when
// the primaries give no matrix (a singular matrix, a zero y, or NaN).
bool buildPrimariesMatrix(const _SMCClrInform& information, Matrix3x3& matrix);

// Inverse of a row-major 3×3 matrix by its adjugate. Nothing when an entry is
// not finite or the matrix is singular: its determinant is zero or negligible
// against the product of its row lengths (the largest it could be), so rows that
// are parallel up to rounding count as singular whatever the matrix's scale.
std::optional<Matrix3x3> invertMatrix(const Matrix3x3& matrix);

// invertMatrix, all zeros when there is no inverse.
extern "C" TINTOR_EXPORT Matrix3x3& CalculateInverseMatrix3x3(Matrix3x3& inverse, const Matrix3x3& matrix);

// matrix · (a, b, c).
ColorTriple multiply(const Matrix3x3& matrix, double a, double b, double c);

// left · right.
Matrix3x3 multiply(const Matrix3x3& left, const Matrix3x3& right);

}  // namespace tintor
