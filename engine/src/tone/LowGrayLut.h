#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tone/LowGrayElement.h"

// The picture mode's 1D LUT as the low-grey correction reads, bounds and
// rewrites it. Grey code c stands for LUT entry c x entries / 256: on a
// 1024-entry LUT entry c drives grey c / 4, not the grey that is measured.
namespace tintor {

// The highest grey level corrected, and the distance between levels.
inline constexpr std::int32_t kLowGrayHighestCode = 55;
inline constexpr std::int32_t kLowGrayCodeStep = 5;

struct LowGrayLutGeometry {
    std::int32_t entries = 0;       // per channel
    std::int32_t maximumValue = 0;  // of an entry

    std::int32_t entryOfCode(std::int32_t code) const { return code * entries / 256; }
};

// 256 entries on scaler 6, 1024 on scaler 21, both up to 16383; nothing on other scalers.
std::optional<LowGrayLutGeometry> lowGrayLutGeometry(std::int32_t scalerType);

// Red, green and blue tables.
using LowGrayChannels = std::array<std::vector<std::uint16_t>, 3>;

// Reads channels 1 (red), 2 (green) and 3 (blue) of the picture mode's LUT
// (kind 3), waiting 500 ms after each read. Stops at the first failed read and
// returns its code; 0 when all three were read.
std::int32_t readLowGrayLut(LowGrayChannels& lut, const LowGrayLutGeometry& geometry, std::uint32_t pictureMode);

// Bounds of the first level (code 55): the entries of codes 56 (upper) and 50 (lower).
LowGrayEntryBounds initialLowGrayBounds(const LowGrayChannels& lut, const LowGrayLutGeometry& geometry);

// Bounds of the level five codes below `code`, from the LUT as read: lower the
// entry of code - 10 (0 at the least), upper three quarters of the way from
// there to the entry of `code`.
LowGrayEntryBounds lowGrayBoundsBelow(const LowGrayChannels& lut, const LowGrayLutGeometry& geometry,
                                      std::int32_t code);

// Fills the block linearly between the corrected levels (entry 0 stays 0) and
// on to the entry of code 56 as read, then writes entries 0 up to the one
// before code 56 in order (phase 1): 0..55 on 256 entries, 0..223 on 1024, so
// the entries between codes 55 and 56 follow the corrected level. Returns the
// first failed write's code, or 0.
std::int32_t writeLowGrayBlock(LowGrayChannels& block, const LowGrayChannels& lut, const LowGrayLutGeometry& geometry);

}  // namespace tintor
