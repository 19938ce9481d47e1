#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "lab/transfers/DecodedTables.h"

namespace lab::transfers {

// The gamma LUT header that announces an HLG block (PQ blocks come with the others).
constexpr std::uint16_t kHlgHeader = 22;
constexpr std::size_t kPqBlockBytes = 90;
constexpr std::size_t kHlgBlockBytes = 46;

// Empty when the block's size does not match its curve.
std::optional<HdrBlock> decodeHdrBlock(std::uint16_t header, std::span<const std::uint8_t> bytes);

}  // namespace lab::transfers
