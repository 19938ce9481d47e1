#pragma once

#include <cstdint>
#include <vector>

#include "lab/transfers/DecodedTables.h"

// The data words of one channel frame as the entries the scaler keeps.
namespace lab::transfers {

// Difference families sum their signed 16-bit differences; the Realtek pre table
// drops its trailing zero word; every other family keeps its words.
std::vector<std::uint16_t> decodeGammaFrameData(GammaFrameFamily family, const std::vector<std::uint16_t>& data);

}  // namespace lab::transfers
