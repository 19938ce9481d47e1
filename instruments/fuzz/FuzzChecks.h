#pragma once

#include <cmath>

// What every instrument fuzzer asserts of what a parser produced; a failed
// check ends the run as a crash, so libFuzzer keeps the input.
namespace metrova::fuzz {

inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

// A finite number within [low, high].
inline void requireWithin(double value, double low, double high) {
    require(std::isfinite(value) && value >= low && value <= high);
}

}  // namespace metrova::fuzz
