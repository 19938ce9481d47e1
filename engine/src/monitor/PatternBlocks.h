#pragma once

#include <array>
#include <cstdint>

#include "monitor/PatchTypes.h"

// Byte layouts of the internal-pattern blocks the monitor receives.
namespace tintor {

using PatternBlock8Bit = std::array<std::uint8_t, 7>;
using PatternBlock10Bit = std::array<std::uint8_t, 12>;

// The range code the 10-bit block carries for a pattern range.
std::uint8_t patternRangeCode(std::int32_t patternRange);

PatternBlock8Bit buildPatternBlock8Bit(std::int32_t red, std::int32_t green, std::int32_t blue,
                                       std::int32_t position);

// `kind` is 1, 2 or 3; `level` is sent in bytes 8 and 9 (the caller decides when it is 0).
PatternBlock10Bit buildPatternBlock10Bit(std::int32_t red, std::int32_t green, std::int32_t blue,
                                         std::uint8_t rangeCode, std::int32_t level, std::uint8_t kind,
                                         std::int32_t position);

}  // namespace tintor
