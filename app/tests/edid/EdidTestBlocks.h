#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace app::edid::testing {

// A well-formed base block: header, vendor "ABC", product bytes 34 12, serial
// bytes 01 02 03 04, version 1.4, a monitor-name descriptor in the second slot,
// valid checksum.
inline std::vector<std::uint8_t> makeBaseBlock() {
    std::vector<std::uint8_t> block(128, 0);
    const std::uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), block.begin());
    // "ABC": 00001 00010 00011 -> 0x0443
    block[8] = 0x04;
    block[9] = 0x43;
    block[10] = 0x34;
    block[11] = 0x12;
    block[12] = 0x01;
    block[13] = 0x02;
    block[14] = 0x03;
    block[15] = 0x04;
    block[18] = 1;
    block[19] = 4;
    // First descriptor: a detailed timing (pixel clock not 0).
    block[54] = 0x02;
    block[55] = 0x3A;
    return block;
}

// Descriptor slot 0 to 3 with tag and 13 payload bytes (padded as given).
inline void setDescriptor(std::vector<std::uint8_t>& block, int slot, std::uint8_t tag, std::string_view payload) {
    const std::size_t offset = 54 + static_cast<std::size_t>(slot) * 18;
    std::fill(block.begin() + static_cast<std::ptrdiff_t>(offset),
              block.begin() + static_cast<std::ptrdiff_t>(offset + 18), 0);
    block[offset + 3] = tag;
    for (std::size_t i = 0; i < payload.size() && i < 13; ++i) {
        block[offset + 5 + i] = static_cast<std::uint8_t>(payload[i]);
    }
}

inline void fixChecksum(std::vector<std::uint8_t>& block) {
    block[127] = 0;
    const unsigned sum = std::accumulate(block.begin(), block.begin() + 128, 0U);
    block[127] = static_cast<std::uint8_t>((256U - sum % 256U) % 256U);
}

}  // namespace app::edid::testing
