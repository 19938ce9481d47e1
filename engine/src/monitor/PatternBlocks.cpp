/*
 * Lays out the byte blocks for the monitor's internal patterns: 7 bytes with one byte per colour,
 * or 12 bytes with big-endian 16-bit words. Values are cut to their field width, not clamped.
 */
#include "monitor/PatternBlocks.h"

namespace tintor {
namespace {

// Going through unsigned keeps the low bits of a negative value: -1 gives 0xFF, and 300 gives 44.
std::uint8_t lowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFU);
}

// High byte first: 1023 becomes 0x03, 0xFF.
void putBigEndian16(std::uint8_t* target, std::int32_t value) {
    const auto word = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
    target[0] = static_cast<std::uint8_t>(word >> 8);
    target[1] = static_cast<std::uint8_t>(word & 0xFFU);
}

}  // namespace

// The codes are not in the order of the ranges, and an unknown range is treated like range 0.
std::uint8_t patternRangeCode(std::int32_t patternRange) {
    switch (patternRange) {
        case 0: return 2;
        case 1: return 0;
        case 2: return 1;
        default: return 2;
    }
}

PatternBlock8Bit buildPatternBlock8Bit(std::int32_t red, std::int32_t green, std::int32_t blue,
                                       std::int32_t position) {
    return {lowByte(red), lowByte(green), lowByte(blue), 0, 0, 0, lowByte(position)};
}

PatternBlock10Bit buildPatternBlock10Bit(std::int32_t red, std::int32_t green, std::int32_t blue,
                                         std::uint8_t rangeCode, std::int32_t level, std::uint8_t kind,
                                         std::int32_t position) {
    PatternBlock10Bit block{};
    putBigEndian16(&block[0], red);
    putBigEndian16(&block[2], green);
    putBigEndian16(&block[4], blue);
    block[6] = 0;
    block[7] = rangeCode;
    putBigEndian16(&block[8], level);
    block[10] = kind;
    block[11] = lowByte(position);
    return block;
}

}  // namespace tintor
