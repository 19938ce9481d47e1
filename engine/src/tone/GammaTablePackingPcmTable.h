#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The default post table of the Realtek PCM mode: the 14-bit output code of every
// post-LUT position.
namespace tintor::tone {

constexpr std::size_t kPcmPostTableEntries = 1091;

// Strictly increasing from 0 to 16383 with steps of 6 to 100. The table passes
// through fixed anchor positions and is linear between them, each value rounded
// half up to a whole number.
const std::array<double, kPcmPostTableEntries>& defaultPcmPostTable();

}  // namespace tintor::tone
