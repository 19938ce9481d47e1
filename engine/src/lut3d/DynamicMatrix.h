#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Square matrices of any size on the heap, with minors, determinant, cofactors,
// adjoint and inverse. The functions that produce a matrix write into rows the
// caller has made with MakeMatrix; they compute into a scratch copy first, so
// the destination may share rows with an argument. A call whose arguments are
// empty or of mismatched sizes returns false and writes nothing.
namespace tintor {

// nSize rows of nSize doubles; the row-pointer array and every row are
// separate heap blocks owned by whoever called MakeMatrix on the record.
// Copies share the rows.
struct S_MATRIX {
    std::int32_t nSize = 0;
    double** pRows = nullptr;
};

// Allocates `size` rows of `size` zeros and sets nSize. A size below 1 or a
// failed allocation leaves the record empty (nSize 0, no rows) and returns
// false. Rows the record held before are not freed: DeleteMatrix them first.
extern "C" TINTOR_EXPORT bool MakeMatrix(S_MATRIX* matrix, std::int32_t size);

// Frees every row and the row-pointer array and leaves the record empty; an
// empty record is left as it is.
extern "C" TINTOR_EXPORT void DeleteMatrix(S_MATRIX* matrix);

// Copies the `size` × `size` source without row `excludedRow` and column
// `excludedColumn`, in order, into the destination of size − 1.
extern "C" TINTOR_EXPORT bool GetMinorMatrix(std::int32_t size, double** rows, std::int32_t excludedColumn,
                                             std::int32_t excludedRow, S_MATRIX* destination);

// destination (i, j) = source (j, i).
extern "C" TINTOR_EXPORT bool GetTransposeMatrix(std::int32_t size, double** rows, S_MATRIX* destination);

// Expansion along the first column, recursively down to 2x2 (a00 a11 − a10 a01);
// a 1x1 matrix gives a00. NaN for an empty record or a failed allocation.
extern "C" TINTOR_EXPORT double GetDeterminent(S_MATRIX matrix);

// destination (r, c) = determinant of the minor without row r and column c,
// unsigned; 1 for a 1x1 matrix.
extern "C" TINTOR_EXPORT bool GetConfactorMatrix(S_MATRIX matrix, S_MATRIX* destination);

// destination (i, j) = (−1)^(i+j) · minor (j, i).
extern "C" TINTOR_EXPORT bool GetAdjointMatrix(S_MATRIX matrix, S_MATRIX* destination);

// destination = adjoint / determinant. False, destination all zeros, when the
// determinant is zero, not finite or negligible against the product of the row
// lengths (the rule of InverseMatrix3x3), or an element of the result is not
// finite.
extern "C" TINTOR_EXPORT bool GetInverseMatrix(S_MATRIX matrix, S_MATRIX* destination);

// destination (i, j) = Σk A(i, k) · B(k, j); A, B and the destination of one size.
extern "C" TINTOR_EXPORT bool MulTwoMatrix(S_MATRIX left, S_MATRIX right, S_MATRIX* destination);

}  // namespace tintor
