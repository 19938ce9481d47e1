/*
 * Describes a tabulated tone curve by a single exponent. toneCurveExponent fits the table entries
 * directly and turns to estimateToneCurveGamma when they leave nothing to fit. The estimate
 * samples the curve through evaluate and interpolateCurve, so it also serves tables too short for
 * the fit. Nothing is kept between calls, and an empty table gives no value.
 */
#include "icc/ToneCurveGamma.h"

#include <algorithm>
#include <cmath>

namespace tintor {
namespace {

constexpr int kEstimateNodes = 4097;
constexpr double kEstimateLowerEnd = 0.07;

// The curve at a 16-bit input, interpolated linearly in 16.16 fixed point.
std::uint16_t interpolateCurve(std::span<const std::uint16_t> entries, std::uint16_t input) {
    const std::int64_t domain = static_cast<std::int64_t>(entries.size()) - 1;
    // The table must not be empty, which estimateToneCurveGamma checks first. A single entry is a
    // constant curve, and full scale returns the last entry exactly.
    if (input == 0xFFFF || domain == 0) return entries[static_cast<std::size_t>(domain)];
    std::int64_t position = domain * input;
    // Rescales from units of 1/65535 to 1/65536. For the two entries 0 and 65535, input 32768
    // becomes 32769, and the step below comes out as 32768, the input again.
    position += (position + 0x7FFF) / 0xFFFF;  // to the fixed-point domain
    const std::int64_t cell = std::min(position >> 16, domain - 1);
    const std::int64_t rest = position & 0xFFFF;
    const std::int64_t low = entries[static_cast<std::size_t>(cell)];
    const std::int64_t high = entries[static_cast<std::size_t>(cell) + 1];
    const std::int64_t step = ((high - low) * rest + 0x8000) >> 16;  // arithmetic shift: floor
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(low + step, 0, 0xFFFF));
}

// The curve at x in 0..1, as a single-precision fraction of full scale.
double evaluate(std::span<const std::uint16_t> entries, float x) {
    const double scaled = static_cast<double>(x) * 65535.0 + 0.5;
    const auto input = static_cast<std::uint16_t>(std::clamp(std::floor(scaled), 0.0, 65535.0));
    return static_cast<float>(interpolateCurve(entries, input) / 65535.0);
}

}  // namespace

std::optional<double> estimateToneCurveGamma(std::span<const std::uint16_t> entries, double precision) {
    if (entries.empty()) return std::nullopt;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    double count = 0.0;
    // Both ends are left out, since ln 0 is infinite and ln 1 = 0 would be the divisor. The lower
    // bound makes i = 287 the first node that can count (0.07 · 4096 = 286.72).
    for (int i = 1; i < kEstimateNodes - 1; ++i) {
        const double x = static_cast<double>(i) / (kEstimateNodes - 1);
        const double y = evaluate(entries, static_cast<float>(x));
        if (y > 0.0 && y < 1.0 && x > kEstimateLowerEnd) {
            const double gamma = std::log(y) / std::log(x);
            sum += gamma;
            sumOfSquares += gamma * gamma;
            count += 1.0;
        }
    }
    if (count < 2.0) return std::nullopt;
    // Sample variance from the running sums. Rounding can push the difference just below zero for
    // a near-perfect power law, and its square root would be NaN, hence the floor at 0.
    const double variance = std::max(0.0, (count * sumOfSquares - sum * sum) / (count * (count - 1.0)));
    if (std::sqrt(variance) > precision) return std::nullopt;
    return sum / count;
}

std::optional<float> toneCurveExponent(std::span<const std::uint16_t> entries) {
    if (entries.size() < 2) return std::nullopt;
    const bool full = entries.size() == 256;
    const std::size_t first = full ? 25 : 100;
    const float last = static_cast<float>(entries.size() - 1);
    // The start is capped because a subspan may not begin past the end. A 2-entry table gives an
    // empty range here and reaches the estimate through the zero denominator.
    const auto fitted = entries.subspan(std::min(first, entries.size()));
    const bool holdsZero = std::find(fitted.begin(), fitted.end(), std::uint16_t{0}) != fitted.end();
    float numerator = 0.0F;
    float denominator = 0.0F;
    for (std::size_t i = first; i < entries.size() && !holdsZero; ++i) {
        const float value = static_cast<float>(entries[i]) / 65535.0F;
        // The last entry sits at input 1, whose logarithm is 0, so it adds nothing to either sum.
        // A 101-entry table therefore also ends with denominator 0.
        const float input = static_cast<float>(i) / (full ? 255.0F : last);
        numerator += std::log(value) * std::log(input);
        denominator += std::log(input) * std::log(input);
    }
    if (holdsZero || denominator == 0.0F) {
        const auto estimate = estimateToneCurveGamma(entries, kGammaEstimatePrecision);
        if (!estimate) return std::nullopt;
        return static_cast<float>(*estimate);
    }
    const float exponent = numerator / denominator;
    if (!std::isfinite(exponent)) return std::nullopt;
    return exponent;
}

}  // namespace tintor
