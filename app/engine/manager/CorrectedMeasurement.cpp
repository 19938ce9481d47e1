/*
 * Turns raw sensor values into XYZ with a 15-value record, and judges records and results. A
 * record holds a 3x3 matrix by rows in elements 0 to 8, followed by two offset triples.
 */
#include "manager/CorrectedMeasurement.h"

#include <cmath>
#include <cstddef>

namespace lumivane::manager {
namespace {

constexpr std::size_t kInterceptStart = 9;
constexpr std::size_t kDarkOffsetStart = 12;

}  // namespace

std::array<double, 3> correctedMeasurement(const S_CORRECTION_MATRIX& matrix, const std::array<double, 3>& adc) {
    const auto& m = matrix.values;
    std::array<double, 3> offsetFree{};
    // With an ADC value of 1000, a dark offset of 20 and an intercept of 5, 975 goes into the
    // matrix.
    for (std::size_t i = 0; i < 3; ++i) offsetFree[i] = adc[i] - m[kDarkOffsetStart + i] - m[kInterceptStart + i];
    std::array<double, 3> xyz{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) xyz[row] += m[3 * row + column] * offsetFree[column];
    }
    return xyz;
}

bool correctsFinitely(const std::array<double, S_CORRECTION_MATRIX::kElementCount>& m) {
    for (std::size_t row = 0; row < 3; ++row) {
        // The largest |X|, |Y| or |Z| a reading of the row can give; infinite or NaN when it overflows.
        double bound = 0.0;
        for (std::size_t column = 0; column < 3; ++column) {
            const double offsetFree = kLargestAdcValue + std::fabs(m[kDarkOffsetStart + column]) +
                                      std::fabs(m[kInterceptStart + column]);
            // Absolute values keep terms from cancelling, so the bound covers every mix of signs.
            // A NaN or infinite element makes it non-finite too.
            bound += std::fabs(m[3 * row + column]) * offsetFree;
        }
        if (!std::isfinite(bound)) return false;
    }
    return true;
}

bool isColorimeterReading(const std::array<double, 3>& xyz) {
    for (const double value : xyz) {
        if (!std::isfinite(value)) return false;
    }
    return xyz[1] >= 0.0;
}

}  // namespace lumivane::manager
