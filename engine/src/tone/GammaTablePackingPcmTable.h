#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tone/GammaTablePackingFrames.h"

// The post table of the Realtek PCM mode: the 14-bit output code of every
// post-LUT position. Positions 0 to 78 cover the input codes 0 to 3, then every
// input step from code 3 on takes four positions, so that code 255 sits at
// position 1087; the last three positions repeat it.
namespace tintor::tone {

constexpr std::size_t kPcmPostTableEntries = 1091;
constexpr std::uint16_t kPcmPostTop = 16383;

// Strictly increasing from 0 to 16383 with steps of 6 to 100. The table passes
// through fixed anchor positions and is linear between them, each value rounded
// half up to a whole number.
const std::array<double, kPcmPostTableEntries>& defaultPcmPostTable();

// The PCM post table of a 256-entry channel table (entries above 16383 count as
// 16383), every position then moved 80 % of the way to the default table.
// The start runs linearly between the entries of codes 0 to 3; from code 3 on
// the positions follow the four-per-step expansion.
std::vector<std::uint16_t> blendedPcmPostTable(GammaTable table);

}  // namespace tintor::tone
