#pragma once

#include <cstdint>
#include <vector>

namespace lab::transfers::testing {

// The 16-bit XOR the transfers carry as their checksum.
inline std::uint16_t xorOf(const std::vector<std::uint16_t>& words) {
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : words) checksum ^= word;
    return checksum;
}

}  // namespace lab::transfers::testing
