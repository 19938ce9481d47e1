#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The exponent that describes a tabulated tone curve (a "curv" of two or more entries).
namespace tintor {

// Least-squares fit of v = x^g through the origin in log-log space, over entries
// 25..255 of a 256-entry curve and 100..n−1 of others. Where that range is empty
// or holds a 0 entry (whose logarithm is −∞), the curve's estimated gamma instead.
// Nothing when neither gives a finite exponent.
std::optional<float> toneCurveExponent(std::span<const std::uint16_t> entries);

// The mean of ln y / ln x over the inputs i/4096 past 7 % of the range,
// with y read from the curve by linear interpolation in 16-bit fixed point and
// only 0 < y < 1 counted (the estimate colour-management modules report). Nothing
// for fewer than two such points or a spread of the ratios above `precision`:
// the curve is then no power law.
std::optional<double> estimateToneCurveGamma(std::span<const std::uint16_t> entries, double precision);

// The spread the reader accepts: standard tone curves (sRGB, L*, BT.1886, short
// tables) stay well below it.
inline constexpr double kGammaEstimatePrecision = 0.5;

}  // namespace tintor
