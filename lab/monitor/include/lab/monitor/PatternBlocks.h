#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "lab/description/Colorimetry.h"

namespace lab {

// An internal pattern as the monitor's pattern generator shows it.
struct InternalPattern {
    std::array<std::uint16_t, 3> codes{};  // red, green, blue as sent
    Rgb signal;                            // the codes normalised to 0..1
    int bitDepth = 8;                      // 8 for the 8-bit block, 10 for the 10-bit block
    int kind = 0;                          // 10-bit block: 1, 2 or 3; 8-bit block: 0
    int rangeCode = 0;                     // 10-bit block: 0 10-bit codes, 1 16-bit codes, 2 8-bit steps
    std::uint16_t level = 0;               // 10-bit block: the MaxCLL level
    int position = 0;                      // 0 full screen, 1..6 a patch window
};

inline constexpr std::size_t kEightBitPatternBytes = 7;
inline constexpr std::size_t kTenBitPatternBytes = 12;
inline constexpr int kLargestPatternPosition = 6;

// Decode the pattern blocks; nothing for a block shorter than its format, a
// reserved byte that is not 0, an unknown range code, kind or position, or a
// code above its range.
std::optional<InternalPattern> decodeEightBitPattern(std::span<const std::uint8_t> block);
std::optional<InternalPattern> decodeTenBitPattern(std::span<const std::uint8_t> block);

// The 10-bit block of a grey `code` (range code, MaxCLL level, kind, position), as the engine sends it.
std::array<std::uint8_t, kTenBitPatternBytes> encodeTenBitGrey(std::uint16_t code, std::uint8_t rangeCode,
                                                               std::uint16_t level, std::uint8_t kind,
                                                               std::uint8_t position);

}  // namespace lab
