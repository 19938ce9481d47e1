#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The STM compressed stream: 128 groups of 8 bytes, each a little-endian 64-bit
// value holding a 14-bit absolute entry (bits 50..63) and seven 7-bit
// differences (from bit 43 down to bit 1). The extra stream replaces a span of
// groups with 12-bit values, 2^mode per span entry, the first of them the entry's own.
namespace lab::transfers {

constexpr std::size_t kStmEntries = 1024;

struct StmExtraStream {
    std::uint16_t spanStart = 0;
    std::uint16_t spanEnd = 0;
    std::uint16_t mode = 0;
    std::uint16_t spanEntries = 0;
    std::uint16_t endValue = 0;
    std::vector<std::uint16_t> values;
};

// The 1024 entries of 14 bits; empty with `fault` set when the extra stream's
// parameters do not describe its values.
std::optional<std::vector<std::uint16_t>> decodeStmStream(std::span<const std::uint8_t> packed,
                                                          const std::optional<StmExtraStream>& extra,
                                                          std::string& fault);

}  // namespace lab::transfers
