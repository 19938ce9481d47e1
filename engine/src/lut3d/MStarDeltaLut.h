#pragma once

#include <array>
#include <cstdint>

#include "lut3d/Lut3DNodes.h"

// The MStar delta form of a 3D LUT: per node and channel the word of
// output − input, nodes with the blue level outermost and red innermost,
// each node's red, green and blue words in turn.
namespace tintor {

inline constexpr std::size_t kMStarDeltaLutWords = 3 * lut3d::kNodeCount;  // 14,739
using MStarDeltaLut = std::array<std::uint16_t, kMStarDeltaLutWords>;

// |difference| · 2 in bits 0..8, bit 9 (0x200) for a negative difference. A
// difference beyond ±255 is held at ±255.
std::uint16_t convertDeltaRGBMStar(std::int32_t difference);

void packMStarDeltaLut(const Lut3DNodeArray& lut, MStarDeltaLut& words);

}  // namespace tintor
