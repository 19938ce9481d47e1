#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes the layer accepts as a profile: the header's size and "acsp"
// signature are right; `fill` tells profiles apart.
inline std::vector<std::uint8_t> profileBytes(std::size_t size, std::uint8_t fill) {
    std::vector<std::uint8_t> bytes(size, fill);
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    bytes[36] = 'a';
    bytes[37] = 'c';
    bytes[38] = 's';
    bytes[39] = 'p';
    return bytes;
}
