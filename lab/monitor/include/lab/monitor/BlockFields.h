#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lab {

// The big-endian 16-bit field at `offset`; the caller checks the block's length.
inline std::uint16_t bigEndianWordAt(std::span<const std::uint8_t> block, std::size_t offset) {
    return static_cast<std::uint16_t>((block[offset] << 8) | block[offset + 1]);
}

}  // namespace lab
