/*
 * Translates between the byte blocks that request an internal test pattern and InternalPattern.
 * The two decoders check a block's length and fixed fields before they fill the pattern, and give
 * nullopt for a block they refuse. encodeTenBitGrey builds the layout that decodeTenBitPattern
 * reads.
 */
#include "lab/monitor/PatternBlocks.h"

namespace lab {

namespace {

// The caller must have checked that offset + 1 lies in the block. Bytes 0x03 and 0xFF give 1023.
std::uint16_t bigEndianWord(std::span<const std::uint8_t> block, std::size_t offset) {
    return static_cast<std::uint16_t>((block[offset] << 8) | block[offset + 1]);
}

// Largest code of each range code of the 10-bit block.
std::optional<std::uint16_t> largestCode(int rangeCode) {
    switch (rangeCode) {
        case 0: return 1023;
        case 1: return 65535;
        case 2: return 255;
        default: return std::nullopt;
    }
}

Rgb normalise(const std::array<std::uint16_t, 3>& codes, double largest) {
    return {codes[0] / largest, codes[1] / largest, codes[2] / largest};
}

}  // namespace

// [red][green][blue][0][0][0][position]
std::optional<InternalPattern> decodeEightBitPattern(std::span<const std::uint8_t> block) {
    // Only a minimum: a longer block passes and its further bytes are ignored.
    if (block.size() < kEightBitPatternBytes) return std::nullopt;
    if (block[3] != 0 || block[4] != 0 || block[5] != 0) return std::nullopt;
    if (block[6] > kLargestPatternPosition) return std::nullopt;
    InternalPattern pattern;
    pattern.codes = {block[0], block[1], block[2]};
    // The 8-bit block carries no range code, level or kind, so those keep the defaults of
    // InternalPattern.
    pattern.signal = normalise(pattern.codes, 255.0);
    pattern.bitDepth = 8;
    pattern.position = block[6];
    return pattern;
}

// [red 2][green 2][blue 2][0][range code][level 2][kind][position], words big-endian.
std::optional<InternalPattern> decodeTenBitPattern(std::span<const std::uint8_t> block) {
    if (block.size() < kTenBitPatternBytes) return std::nullopt;
    if (block[6] != 0) return std::nullopt;
    // The range code sets both the limit and the divisor. Under range code 0 a code of 1023
    // becomes signal 1.0 and 1024 is refused; under range code 2 a code of 128 becomes about
    // 0.502.
    const auto largest = largestCode(block[7]);
    if (!largest) return std::nullopt;
    if (block[10] < 1 || block[10] > 3 || block[11] > kLargestPatternPosition) return std::nullopt;
    InternalPattern pattern;
    pattern.codes = {bigEndianWord(block, 0), bigEndianWord(block, 2), bigEndianWord(block, 4)};
    for (const std::uint16_t code : pattern.codes)
        if (code > *largest) return std::nullopt;
    pattern.signal = normalise(pattern.codes, *largest);
    pattern.bitDepth = 10;
    pattern.rangeCode = block[7];
    pattern.level = bigEndianWord(block, 8);
    pattern.kind = block[10];
    pattern.position = block[11];
    return pattern;
}

// Repeats one code for red, green and blue. Nothing is checked here: a code above the limit of its
// range code is encoded as it stands and refused on decoding.
std::array<std::uint8_t, kTenBitPatternBytes> encodeTenBitGrey(std::uint16_t code, std::uint8_t rangeCode,
                                                               std::uint16_t level, std::uint8_t kind,
                                                               std::uint8_t position) {
    const auto high = static_cast<std::uint8_t>(code >> 8);
    const auto low = static_cast<std::uint8_t>(code & 0xFF);
    return {high, low, high, low, high, low, 0, rangeCode, static_cast<std::uint8_t>(level >> 8),
            static_cast<std::uint8_t>(level & 0xFF), kind, position};
}

}  // namespace lab
