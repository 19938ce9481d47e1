/*
 * Decides which 16-bit value a LUT grid entry gets from a computed value and a reference. Overflow
 * is tested first and answered from the neighbouring grid point; otherwise the deviation picks
 * value or reference. The grid is read and not changed, so the caller must store the result, and
 * the neighbour has to be filled in before it is used.
 */
#include "icc/LutValueCorrection.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "icc/IccProfileContent.h"
#include "platform/NumericConversion.h"

namespace tintor {
namespace {

constexpr double kLargestValue = 65535.0;
constexpr double kTolerancePercent = 10.0;

std::uint32_t neighbourValue(const std::uint16_t* grid, std::int32_t axis, std::int32_t i, std::int32_t j,
                             std::int32_t k) {
    std::array<std::int32_t, 3> point = {i, j, k};
    const auto inGrid = [](std::int32_t index) { return index >= 0 && index < icc::kLutGridPoints; };
    if (grid == nullptr || axis < 0 || axis > 2 || !std::all_of(point.begin(), point.end(), inGrid)) return 0;
    if (--point[static_cast<std::size_t>(axis)] < 0) return 0;
    std::size_t node = 0;
    // For axis 0 and point (1, 2, 3) the neighbour is (0, 2, 3): node 2 × 9 + 3 = 21, first value
    // at grid[63].
    for (const std::int32_t index : point) node = node * icc::kLutGridPoints + static_cast<std::size_t>(index);
    return grid[node * icc::kLutChannels];
}

std::uint16_t toEntry(double value) { return platform::truncateClamped<std::uint16_t>(value).value_or(0); }

}  // namespace

extern "C" std::uint16_t correctLUTValue(const std::uint16_t* grid, std::int32_t axis, std::int32_t i,
                                         std::int32_t j, std::int32_t k, float value, double reference) {
    const double candidate = value;
    if (candidate > kLargestValue) {
        // A neighbour of 40001 gives (40001 + 65535) / 2 = 52768; the sum is formed in 32 bits, so
        // it cannot wrap.
        return static_cast<std::uint16_t>((neighbourValue(grid, axis, i, j, k) + 65535U) / 2);
    }
    // |value − reference| / value × 100 > 10; a value of 0 deviates from any other reference.
    const double difference = std::fabs(candidate - reference);
    // NaN needs its own test because comparisons with it are false. For a value of 100, a
    // reference of 89 deviates by 11 % and replaces it, while 91 leaves it.
    const bool deviates = std::isnan(candidate) ||
                          (candidate > 0.0 && difference / candidate * 100.0 > kTolerancePercent) ||
                          (candidate == 0.0 && difference > 0.0);
    return toEntry(deviates ? reference : candidate);
}

}  // namespace tintor
