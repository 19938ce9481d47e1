#include "icc/ChromaticAdaptation.h"

#include <algorithm>
#include <array>

#include "color/ColorTemperature.h"
#include "color/PrimariesMatrix.h"

namespace tintor {
namespace {

// The published Bradford cone-response matrix and its published inverse.
constexpr Matrix3x3 kBradford = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
constexpr Matrix3x3 kBradfordInverse = {0.9869929, -0.1470543, 0.1599627, 0.4323053, 0.5183603,
                                        0.0492912, -0.0085287, 0.0400428, 0.9684867};
constexpr std::array<double, 3> kD50 = {0.9642, 1.0, 0.82491};

Matrix3x3 product(const Matrix3x3& left, const Matrix3x3& right) {
    Matrix3x3 result{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            for (int k = 0; k < 3; ++k) result[row * 3 + column] += left[row * 3 + k] * right[k * 3 + column];
        }
    }
    return result;
}

}  // namespace

extern "C" void Kest_VEDU_chromAdaptMatrix_wXYZ(const float* sourceWhite, float* matrix) {
    if (sourceWhite == nullptr || matrix == nullptr) return;
    const ColorTriple source = multiply(kBradford, sourceWhite[0], sourceWhite[1], sourceWhite[2]);
    const ColorTriple destination = multiply(kBradford, kD50[0], kD50[1], kD50[2]);
    const Matrix3x3 scale = {destination.dFirst / source.dFirst, 0, 0, 0, destination.dSecond / source.dSecond, 0,
                             0, 0, destination.dThird / source.dThird};
    const Matrix3x3 adaptation = product(kBradfordInverse, product(scale, kBradford));
    std::transform(adaptation.begin(), adaptation.end(), matrix, [](double v) { return static_cast<float>(v); });
}

extern "C" void Kest_VEDU_chromAdaptMatrix(float* matrix, float colorTemperature) {
    double x = 0.0;
    double y = 0.0;
    Kest_VEDU_CCT2xy(&x, &y, static_cast<double>(colorTemperature));
    const float white[3] = {static_cast<float>(x / y), 1.0F, static_cast<float>((1.0 - x - y) / y)};
    Kest_VEDU_chromAdaptMatrix_wXYZ(white, matrix);
}

extern "C" std::int32_t InverseMatrix(const float* matrix, float* inverse) {
    if (matrix == nullptr || inverse == nullptr) return 0;
    Matrix3x3 source{};
    std::copy(matrix, matrix + 9, source.begin());
    Matrix3x3 result{};
    CalculateInverseMatrix3x3(result, source);
    if (std::all_of(result.begin(), result.end(), [](double v) { return v == 0.0; })) {
        result = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    std::transform(result.begin(), result.end(), inverse, [](double v) { return static_cast<float>(v); });
    return 0;
}

}  // namespace tintor
