#pragma once

#include <array>
#include <cstdint>

#include "color/ToneCurveTables.h"

// Repairs of a corrected channel LUT, on signed working values that have not
// yet been narrowed to the LUT's 16 bits.
namespace tintor {

using WorkingLut = std::array<std::int32_t, kToneCurvePoints>;

// Entries outside 0..maxCode: the first becomes 0, the last maxCode, others a
// step of the way to the next in-range entry (up to index 253); without one
// they stay.
void repairRange(WorkingLut& lut, std::int32_t maxCode);

// Every entry that falls below its predecessor becomes the mean of the
// nearest entries before and after it that rose (steps taken before any change).
void repairMonotony(WorkingLut& lut);

// The working values into the LUT, clamped to 0..maxCode.
void storeClamped(const WorkingLut& lut, std::uint16_t* out, std::int32_t maxCode);

}  // namespace tintor
