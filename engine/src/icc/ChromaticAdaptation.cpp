/*
 * Computes the matrix that adapts colours from a given white to D50, and inverts 3×3 matrices, for
 * C++ callers and through C entry points. The entry points check their input pointers, turn the
 * arguments into arrays and pass the optional result to one helper, which writes either nine
 * floats or nine zeros with the error code. The matrix arithmetic runs in double and is narrowed
 * to float at the end.
 */
#include "icc/ChromaticAdaptation.h"

#include <algorithm>
#include <cmath>

#include "color/ColorTemperature.h"
#include "color/PrimariesMatrix.h"

namespace tintor {
namespace {

// The published Bradford cone-response matrix and its published inverse.
constexpr Matrix3x3 kBradford = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
// Rounded to seven decimals, so a source white equal to D50 gives the identity only very nearly.
constexpr Matrix3x3 kBradfordInverse = {0.9869929, -0.1470543, 0.1599627, 0.4323053, 0.5183603,
                                        0.0492912, -0.0085287, 0.0400428, 0.9684867};

std::array<float, 9> toFloats(const Matrix3x3& matrix) {
    std::array<float, 9> result{};
    std::transform(matrix.begin(), matrix.end(), result.begin(), [](double v) { return static_cast<float>(v); });
    return result;
}

Matrix3x3 toDoubles(const std::array<float, 9>& matrix) {
    Matrix3x3 result{};
    std::copy(matrix.begin(), matrix.end(), result.begin());
    return result;
}

// The matrix (when there is one) into a caller's nine floats, or zeros and kSingularMatrix.
std::int32_t deliver(const std::optional<std::array<float, 9>>& matrix, float* out) {
    // Without an output array even a good matrix is reported as a failure.
    if (out == nullptr) return kSingularMatrix;
    if (!matrix) {
        std::fill_n(out, 9, 0.0F);
        return kSingularMatrix;
    }
    std::copy(matrix->begin(), matrix->end(), out);
    return 0;
}

}  // namespace

std::optional<std::array<float, 9>> bradfordToD50(const std::array<float, 3>& sourceWhite) {
    const ColorTriple source = multiply(kBradford, sourceWhite[0], sourceWhite[1], sourceWhite[2]);
    const ColorTriple destination = multiply(kBradford, kD50White[0], kD50White[1], kD50White[2]);
    // One gain per cone response. A source white of 1, 1, 1 has a first response of 1.0001 against
    // about 0.9963 for D50, so the first gain is about 0.9962.
    const Matrix3x3 scale = {destination.dFirst / source.dFirst, 0, 0, 0, destination.dSecond / source.dSecond, 0,
                             0, 0, destination.dThird / source.dThird};
    // Applied from right to left: XYZ to cone responses, the gains, then back to XYZ.
    const Matrix3x3 adaptation = multiply(kBradfordInverse, multiply(scale, kBradford));
    // A zero or vanishing cone response makes a scale infinite or the others negligible.
    if (!invertMatrix(adaptation)) return std::nullopt;
    return toFloats(adaptation);
}

std::optional<std::array<float, 9>> invertFloatMatrix(const std::array<float, 9>& matrix) {
    const auto inverse = invertMatrix(toDoubles(matrix));
    if (!inverse) return std::nullopt;
    const auto result = toFloats(*inverse);
    // Checked after narrowing, because a finite double beyond about 3.4e38 does not fit a float.
    if (!std::all_of(result.begin(), result.end(), [](float v) { return std::isfinite(v); })) return std::nullopt;
    return result;
}

extern "C" std::int32_t Kest_VEDU_chromAdaptMatrix_wXYZ(const float* sourceWhite, float* matrix) {
    if (sourceWhite == nullptr) return deliver(std::nullopt, matrix);
    return deliver(bradfordToD50({sourceWhite[0], sourceWhite[1], sourceWhite[2]}), matrix);
}

extern "C" std::int32_t Kest_VEDU_chromAdaptMatrix(float* matrix, float colorTemperature) {
    double x = 0.0;
    double y = 0.0;
    if (Kest_VEDU_CCT2xy(&x, &y, static_cast<double>(colorTemperature)) != 0 || y == 0.0) {
        return deliver(std::nullopt, matrix);
    }
    // Chromaticity to XYZ with Y set to 1, hence the test for a zero y above. For x 0.3457 and y
    // 0.3585 this gives X 0.9643 and Z 0.8251.
    return deliver(bradfordToD50({static_cast<float>(x / y), 1.0F, static_cast<float>((1.0 - x - y) / y)}), matrix);
}

extern "C" std::int32_t InverseMatrix(const float* matrix, float* inverse) {
    if (matrix == nullptr) return deliver(std::nullopt, inverse);
    std::array<float, 9> source{};
    // The copy lets a caller pass the same array as input and output.
    std::copy(matrix, matrix + 9, source.begin());
    return deliver(invertFloatMatrix(source), inverse);
}

}  // namespace tintor
