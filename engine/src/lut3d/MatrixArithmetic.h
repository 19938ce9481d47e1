#pragma once

#include <array>

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

// Fixed-size matrix arithmetic of the gamut mapping: 3x3 matrices, column
// vectors of three and 3x4 matrices, passed and returned by value.
namespace tintor {

// Row-major: m[0] m[1] m[2] is row 0, m[3] m[4] m[5] row 1, m[6] m[7] m[8] row 2.
struct S_MATRIX3X3 {
    Matrix3x3 m{};
};

// A column vector.
struct S_MATRIX1X3 {
    std::array<double, 3> e{};
};

// Row-major, three rows of four.
struct S_MATRIX3X4 {
    std::array<double, 12> m{};
};

// M⁻¹ by the adjugate over the determinant; the zero matrix when M is singular
// (see InverseMatrix3x3Checked).
extern "C" TINTOR_EXPORT S_MATRIX3X3 InverseMatrix3x3(S_MATRIX3X3 matrix);

// As InverseMatrix3x3, telling whether M had an inverse: false, inverse zero,
// when an element is not finite or the determinant is zero or negligible
// against the product of the row lengths (rows parallel within rounding).
bool InverseMatrix3x3Checked(const S_MATRIX3X3& matrix, S_MATRIX3X3& inverse);

// M · v.
extern "C" TINTOR_EXPORT S_MATRIX1X3 MultiMatrix3x3_1x3(S_MATRIX3X3 matrix, S_MATRIX1X3 vector);

// diag(e0, e1, e2).
extern "C" TINTOR_EXPORT S_MATRIX3X3 TranslateMatrix1x3To3x3(S_MATRIX1X3 vector);

// A · B.
extern "C" TINTOR_EXPORT S_MATRIX3X3 MultiMatrix3x3(S_MATRIX3X3 left, S_MATRIX3X3 right);

// k · M.
extern "C" TINTOR_EXPORT S_MATRIX3X3 ReduceMultiMatrix3x3(S_MATRIX3X3 matrix, double factor);

// M with its six off-diagonal elements times k; the diagonal unchanged.
extern "C" TINTOR_EXPORT S_MATRIX3X3 ReduceMultiMatrix3x3WithoutDiagonalPoints(S_MATRIX3X3 matrix, double factor);

// A · Bᵀ: element (i, j) is row i of A dotted with row j of B.
extern "C" TINTOR_EXPORT S_MATRIX3X3 MultiMatrix3x3trans3x3(S_MATRIX3X3 left, S_MATRIX3X3 right);

// The 3x3 matrix A · Bᵀ of two 3x4 matrices.
extern "C" TINTOR_EXPORT S_MATRIX3X3 MultiMatrix3x4trans3x4(S_MATRIX3X4 left, S_MATRIX3X4 right);

}  // namespace tintor
