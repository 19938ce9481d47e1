#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace platform {

// Converts a floating-point value to an integer type, rounding to nearest and
// clamping to [low, high]. NaN has no integer value: the answer is empty.
template <class Integer>
std::optional<Integer> roundClamped(double value, Integer low = std::numeric_limits<Integer>::min(),
                                    Integer high = std::numeric_limits<Integer>::max()) {
    static_assert(std::is_integral_v<Integer>);
    if (std::isnan(value)) return std::nullopt;
    const double rounded = std::round(value);
    if (rounded <= static_cast<double>(low)) return low;
    if (rounded >= static_cast<double>(high)) return high;
    return static_cast<Integer>(rounded);
}

// As roundClamped, but truncating toward zero (C conversion semantics, without wrapping).
template <class Integer>
std::optional<Integer> truncateClamped(double value, Integer low = std::numeric_limits<Integer>::min(),
                                       Integer high = std::numeric_limits<Integer>::max()) {
    static_assert(std::is_integral_v<Integer>);
    if (std::isnan(value)) return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(low)) return low;
    if (truncated >= static_cast<double>(high)) return high;
    return static_cast<Integer>(truncated);
}

// A double as a float: NaN and infinities have no float value (the answer is
// empty); finite values beyond the float range clamp to its limits.
inline std::optional<float> narrowClamped(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value <= -kLargest) return -std::numeric_limits<float>::max();
    if (value >= kLargest) return std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

}  // namespace platform
