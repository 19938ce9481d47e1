/*
 * Makes, frees and computes with square matrices held as arrays of row pointers. The calculations
 * check sizes and row pointers first, work in a MatrixValues buffer and copy the result out last,
 * so a destination may share rows with a source. Determinants are expanded recursively through
 * minors; the adjoint is built from the minors, and the inverse from the adjoint and the
 * determinant. The caller must make the destination with MakeMatrix at the right size beforehand
 * and release it with DeleteMatrix.
 */
#include "lut3d/DynamicMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "color/PrimariesMatrix.h"

namespace tintor {

namespace {

// Row-major values of a square matrix being computed.
struct MatrixValues {
    std::int32_t size = 0;
    std::vector<double> elements;

    // The elements start at zero; GetInverseMatrix relies on that for its zero result.
    explicit MatrixValues(std::int32_t n)
        : size(n), elements(static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) {}
    double& at(std::int32_t row, std::int32_t column) {
        // The casts come before the multiplication so that the index is computed in size_t. For
        // size 3, row 1 and column 2 give element 5. Indices are not checked.
        return elements[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                        static_cast<std::size_t>(column)];
    }
};

bool hasRows(std::int32_t size, double** rows) {
    // The size and the outer pointer are tested first, since rows + size is formed only after both
    // hold.
    return size >= 1 && rows != nullptr && std::all_of(rows, rows + size, [](double* row) { return row != nullptr; });
}

bool isMade(const S_MATRIX& matrix) {
    return hasRows(matrix.nSize, matrix.pRows);
}

bool isMadeWithSize(const S_MATRIX* matrix, std::int32_t size) {
    return matrix != nullptr && matrix->nSize == size && isMade(*matrix);
}

void writeInto(S_MATRIX* destination, MatrixValues& values) {
    for (std::int32_t row = 0; row < values.size; ++row) {
        for (std::int32_t column = 0; column < values.size; ++column) {
            destination->pRows[row][column] = values.at(row, column);
        }
    }
}

// A matrix made for the length of a scope.
class ScratchMatrix {
public:
    // A failed MakeMatrix leaves pRows null. isMade reports that, and the destructor's
    // DeleteMatrix then does nothing.
    explicit ScratchMatrix(std::int32_t size) { MakeMatrix(&m_matrix, size); }
    ~ScratchMatrix() { DeleteMatrix(&m_matrix); }
    ScratchMatrix(const ScratchMatrix&) = delete;
    ScratchMatrix& operator=(const ScratchMatrix&) = delete;

    bool isMade() const { return m_matrix.pRows != nullptr; }
    S_MATRIX& matrix() { return m_matrix; }

private:
    S_MATRIX m_matrix;
};

// Expands along column 0 with signs alternating by row. For the rows (2,0,1), (1,3,0), (0,1,1) the
// terms are 2 times 3, minus 1 times -1, and 0, which gives 7. The work grows with the factorial
// of the size.
double determinantOfRows(std::int32_t size, double** rows) {
    if (size == 1) return rows[0][0];
    if (size == 2) return rows[0][0] * rows[1][1] - rows[1][0] * rows[0][1];
    ScratchMatrix minor(size - 1);
    // NaN marks a failed allocation. It carries through the sums of the outer levels, and
    // isInvertible turns it away.
    if (!minor.isMade()) return std::numeric_limits<double>::quiet_NaN();
    double determinant = 0.0;
    double sign = 1.0;
    for (std::int32_t row = 0; row < size; ++row) {
        GetMinorMatrix(size, rows, 0, row, &minor.matrix());
        determinant += sign * rows[row][0] * determinantOfRows(size - 1, minor.matrix().pRows);
        sign = -sign;
    }
    return determinant;
}

// The unsigned minors; nothing when a scratch matrix could not be made.
std::optional<MatrixValues> minorsOf(const S_MATRIX& matrix) {
    const std::int32_t size = matrix.nSize;
    MatrixValues minors(size);
    // GetMinorMatrix refuses sizes below 2. The minor of a single element is taken as 1, so the
    // inverse of a one-by-one matrix comes out as the reciprocal of its element.
    if (size == 1) {
        minors.at(0, 0) = 1.0;
        return minors;
    }
    ScratchMatrix minor(size - 1);
    if (!minor.isMade()) return std::nullopt;
    for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t column = 0; column < size; ++column) {
            // The excluded column is passed before the excluded row.
            GetMinorMatrix(size, matrix.pRows, column, row, &minor.matrix());
            minors.at(row, column) = determinantOfRows(size - 1, minor.matrix().pRows);
        }
    }
    return minors;
}

std::optional<MatrixValues> adjointOf(const S_MATRIX& matrix) {
    auto minors = minorsOf(matrix);
    if (!minors) return std::nullopt;
    MatrixValues adjoint(matrix.nSize);
    for (std::int32_t row = 0; row < matrix.nSize; ++row) {
        for (std::int32_t column = 0; column < matrix.nSize; ++column) {
            const double sign = (row + column) % 2 == 0 ? 1.0 : -1.0;
            // The swapped indices transpose the minors. For the rows (1,2), (3,4) the minors are
            // (4,3), (2,1) and the adjoint is (4,-2), (-3,1).
            adjoint.at(row, column) = sign * minors->at(column, row);
        }
    }
    return adjoint;
}

// Writes what `compute` makes of the matrix into a destination of its size.
template <class Compute>
bool writeComputed(const S_MATRIX& matrix, S_MATRIX* destination, Compute compute) {
    if (!isMade(matrix) || !isMadeWithSize(destination, matrix.nSize)) return false;
    auto values = compute(matrix);
    if (!values) return false;
    writeInto(destination, *values);
    return true;
}

// Compares the determinant with the product of the row lengths, which its magnitude cannot exceed
// (Hadamard's inequality). Scaling the whole matrix scales both sides alike, so the test does not
// depend on units. For the rows (1,2), (3,4) the bound is about 11.18 and the determinant -2, a
// share of about 0.18. A zero row makes both sides 0 and fails the strict comparison.
bool isInvertible(const S_MATRIX& matrix, double determinant) {
    double bound = 1.0;
    for (std::int32_t row = 0; row < matrix.nSize; ++row) {
        double length = 0.0;
        for (std::int32_t column = 0; column < matrix.nSize; ++column) {
            // hypot builds the length without squaring large or tiny elements into overflow or
            // underflow.
            length = std::hypot(length, matrix.pRows[row][column]);
        }
        bound *= length;
    }
    return std::isfinite(determinant) && std::fabs(determinant) > kSingularDeterminantShare * bound;
}

}  // namespace

bool MakeMatrix(S_MATRIX* matrix, std::int32_t size) {
    if (matrix == nullptr) return false;
    // Emptied first, so each failure below leaves an empty matrix. Rows already held are not freed
    // here; a made matrix must go through DeleteMatrix before it is made again.
    matrix->nSize = 0;
    matrix->pRows = nullptr;
    if (size < 1) return false;
    const auto count = static_cast<std::size_t>(size);
    // The trailing parentheses set the row pointers to null. If a later row cannot be allocated,
    // DeleteMatrix can then run over all of them, as delete[] on null does nothing.
    double** rows = new (std::nothrow) double*[count]();
    if (rows == nullptr) return false;
    for (std::size_t row = 0; row < count; ++row) {
        rows[row] = new (std::nothrow) double[count]();
        if (rows[row] == nullptr) {
            S_MATRIX partial{size, rows};
            DeleteMatrix(&partial);
            return false;
        }
    }
    matrix->nSize = size;
    matrix->pRows = rows;
    return true;
}

void DeleteMatrix(S_MATRIX* matrix) {
    if (matrix == nullptr || matrix->pRows == nullptr) return;
    for (std::int32_t row = 0; row < matrix->nSize; ++row) delete[] matrix->pRows[row];
    delete[] matrix->pRows;
    // Resetting the fields makes a second call on this matrix harmless. Copies of the struct that
    // hold the same row pointers are left dangling.
    matrix->nSize = 0;
    matrix->pRows = nullptr;
}

bool GetMinorMatrix(std::int32_t size, double** rows, std::int32_t excludedColumn, std::int32_t excludedRow,
                    S_MATRIX* destination) {
    if (size < 2 || !hasRows(size, rows) || excludedColumn < 0 || excludedColumn >= size || excludedRow < 0 ||
        excludedRow >= size || !isMadeWithSize(destination, size - 1)) {
        return false;
    }
    MatrixValues minor(size - 1);
    std::int32_t to = 0;
    for (std::int32_t row = 0; row < size; ++row) {
        if (row == excludedRow) continue;
        std::int32_t toColumn = 0;
        for (std::int32_t column = 0; column < size; ++column) {
            // toColumn moves on only for a kept column. With size 3 and column 1 excluded, columns
            // 0 and 2 land in 0 and 1.
            if (column != excludedColumn) minor.at(to, toColumn++) = rows[row][column];
        }
        ++to;
    }
    writeInto(destination, minor);
    return true;
}

bool GetTransposeMatrix(std::int32_t size, double** rows, S_MATRIX* destination) {
    if (!hasRows(size, rows) || !isMadeWithSize(destination, size)) return false;
    MatrixValues transpose(size);
    for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t column = 0; column < size; ++column) transpose.at(row, column) = rows[column][row];
    }
    writeInto(destination, transpose);
    return true;
}

double GetDeterminent(S_MATRIX matrix) {
    if (!isMade(matrix)) return std::numeric_limits<double>::quiet_NaN();
    return determinantOfRows(matrix.nSize, matrix.pRows);
}

// The values come without alternating signs; those are applied in adjointOf.
bool GetConfactorMatrix(S_MATRIX matrix, S_MATRIX* destination) {
    return writeComputed(matrix, destination, minorsOf);
}

bool GetAdjointMatrix(S_MATRIX matrix, S_MATRIX* destination) {
    return writeComputed(matrix, destination, adjointOf);
}

bool GetInverseMatrix(S_MATRIX matrix, S_MATRIX* destination) {
    if (!isMade(matrix) || !isMadeWithSize(destination, matrix.nSize)) return false;
    const double determinant = GetDeterminent(matrix);
    // The adjoint is computed only for a matrix that passes the singularity test. It can still be
    // empty when a scratch matrix cannot be made.
    auto inverse = isInvertible(matrix, determinant) ? adjointOf(matrix) : std::nullopt;
    bool isFinite = inverse.has_value();
    if (inverse) {
        for (double& element : inverse->elements) {
            // The reciprocal of a very small determinant can overflow, hence the finite check on
            // each element. For the rows (1,2), (3,4) the factor is -0.5 and the inverse is
            // (-2,1), (1.5,-0.5).
            element = 1.0 / determinant * element;
            isFinite = isFinite && std::isfinite(element);
        }
    }
    // A failed inversion overwrites the destination with zeros, whereas the argument check at the
    // top returns without touching it.
    if (!isFinite) {
        MatrixValues zeros(matrix.nSize);
        writeInto(destination, zeros);
        return false;
    }
    writeInto(destination, *inverse);
    return true;
}

bool MulTwoMatrix(S_MATRIX left, S_MATRIX right, S_MATRIX* destination) {
    const std::int32_t size = left.nSize;
    if (!isMade(left) || !isMadeWithSize(&right, size) || !isMadeWithSize(destination, size)) return false;
    MatrixValues product(size);
    for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t column = 0; column < size; ++column) {
            double sum = 0.0;
            // Row of left times column of right, so exchanging the two arguments generally changes
            // the product.
            for (std::int32_t k = 0; k < size; ++k) sum += left.pRows[row][k] * right.pRows[k][column];
            product.at(row, column) = sum;
        }
    }
    writeInto(destination, product);
    return true;
}

}  // namespace tintor
