#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "tone/GammaTablePackingFrames.h"

// Handing packed frames to the scaler's transfer.
namespace tintor::tone {

using GammaFrameWriter = std::int32_t (*)(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue,
                                          std::uint32_t words);

// True when the detected scaler type is one of `scalers`.
bool isScalerOneOf(std::initializer_list<std::int32_t> scalers);

// True when none of the three tables is missing.
bool hasAllTables(const std::uint16_t* red, const std::uint16_t* green, const std::uint16_t* blue);

// 0 when the transfer took the frames; any transfer failure is -12.
std::int32_t sendGammaFrames(GammaFrameWriter writer, std::array<GammaFrame, 3>& frames);

}  // namespace tintor::tone
