#pragma once

#include <cmath>

#include "platform/Logger.h"

// What every libFuzzer target checks of what a reader produced. A failed check
// stops the run, so libFuzzer keeps the input as a finding.
namespace fuzz {

inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

// Every number finite.
template <class... Numbers>
void requireFinite(Numbers... numbers) {
    require((std::isfinite(static_cast<double>(numbers)) && ...));
}

// A finite number from `low` to `high`.
template <class Number>
void requireWithin(Number number, double low, double high) {
    const auto value = static_cast<double>(number);
    require(std::isfinite(value) && value >= low && value <= high);
}

// Readers log each refusal: keep millions of them off the terminal and the system log.
inline void quietLogs() {
    platform::log::setEchoToStandardError(false);
    platform::log::testing::useSystemLogSocket("/nonexistent/lumivane-fuzz-log");
}

}  // namespace fuzz
