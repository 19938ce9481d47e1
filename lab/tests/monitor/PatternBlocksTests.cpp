/*
 * Fixes the byte formats of the internal pattern blocks, one with 8-bit codes and one with wider
 * codes and a range code. Well-formed blocks are decoded and compared field by field, a grey is
 * encoded and read back, and blocks that each break one rule have to give no pattern. The decoders
 * and the encoder are called directly, without a monitor.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "lab/monitor/PatternBlocks.h"

namespace lab {
namespace {

// Layout of the block: bytes 0 to 2 are red, green and blue, bytes 3 to 5 are zero and byte 6 is
// the position. The signal is the code divided by 255.
struct EightBitCase {
    const char* name;
    std::vector<std::uint8_t> block;
    std::array<std::uint16_t, 3> codes;
    double red, green, blue;
    int position;
};

TEST(PatternBlockDecoding, EightBitBlockGivesTheColourAndPlacementTheEngineMeant) {
    const EightBitCase cases[] = {
        {"white centre", {255, 255, 255, 0, 0, 0, 6}, {255, 255, 255}, 1.0, 1.0, 1.0, 6},
        {"black full screen", {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}, 0.0, 0.0, 0.0, 0},
        {"channels keep their order", {255, 128, 1, 0, 0, 0, 2}, {255, 128, 1}, 1.0, 128 / 255.0, 1 / 255.0, 2},
        {"longer block reads the format only", {10, 20, 30, 0, 0, 0, 3, 99}, {10, 20, 30}, 10 / 255.0, 20 / 255.0,
         30 / 255.0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pattern = decodeEightBitPattern(c.block);
        // Stops before the optional is dereferenced when a block was refused.
        ASSERT_TRUE(pattern.has_value());
        EXPECT_EQ(pattern->codes, c.codes);
        EXPECT_DOUBLE_EQ(pattern->signal.red, c.red);
        EXPECT_DOUBLE_EQ(pattern->signal.green, c.green);
        EXPECT_DOUBLE_EQ(pattern->signal.blue, c.blue);
        EXPECT_EQ(pattern->position, c.position);
        // The block has no field for bit depth or kind, so the decoder sets both itself.
        EXPECT_EQ(pattern->bitDepth, 8);
        EXPECT_EQ(pattern->kind, 0);
    }
}

// Layout of the block: three big-endian codes in bytes 0 to 5, a zero byte, the range code in byte
// 7, a big-endian level in bytes 8 and 9, the kind in byte 10 and the position in byte 11. Level
// bytes 0x03, 0xE8 are 1000.
struct TenBitCase {
    const char* name;
    std::vector<std::uint8_t> block;
    std::array<std::uint16_t, 3> codes;
    double red, green, blue;
    int rangeCode, kind, level, position;
};

TEST(PatternBlockDecoding, TenBitBlockGivesBigEndianCodesRangeKindLevelAndPlacement) {
    // The range code chooses the divisor that turns a code into a signal: 1023 for 0, 65535 for 1
    // and 255 for 2. Code 128 under range code 2 is therefore 128 / 255, not 128 / 1023.
    const TenBitCase cases[] = {
        // Range code 0: 10-bit codes.
        {"10-bit white, PQ clipping", {0x03, 0xFF, 0x03, 0xFF, 0x03, 0xFF, 0, 0, 0x03, 0xE8, 1, 6},
         {1023, 1023, 1023}, 1.0, 1.0, 1.0, 0, 1, 1000, 6},
        {"10-bit words are big-endian", {0x02, 0x00, 0x01, 0x00, 0x00, 0x01, 0, 0, 0x00, 0x00, 3, 2},
         {512, 256, 1}, 512 / 1023.0, 256 / 1023.0, 1 / 1023.0, 0, 3, 0, 2},
        // Range code 1: 16-bit codes.
        {"16-bit half", {0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0, 1, 0x10, 0x00, 2, 0},
         {32768, 32768, 32768}, 32768 / 65535.0, 32768 / 65535.0, 32768 / 65535.0, 1, 2, 4096, 0},
        // Range code 2: 8-bit steps.
        {"8-bit steps", {0x00, 0xFF, 0x00, 0x80, 0x00, 0x00, 0, 2, 0x01, 0x90, 1, 6},
         {255, 128, 0}, 1.0, 128 / 255.0, 0.0, 2, 1, 400, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pattern = decodeTenBitPattern(c.block);
        ASSERT_TRUE(pattern.has_value());
        EXPECT_EQ(pattern->codes, c.codes);
        EXPECT_DOUBLE_EQ(pattern->signal.red, c.red);
        EXPECT_DOUBLE_EQ(pattern->signal.green, c.green);
        EXPECT_DOUBLE_EQ(pattern->signal.blue, c.blue);
        EXPECT_EQ(pattern->rangeCode, c.rangeCode);
        EXPECT_EQ(pattern->kind, c.kind);
        EXPECT_EQ(pattern->level, c.level);
        EXPECT_EQ(pattern->position, c.position);
        // Stays 10 for all three range codes: it tells which block format was read, not how wide
        // the codes are.
        EXPECT_EQ(pattern->bitDepth, 10);
    }
}

TEST(PatternBlockEncoding, ATenBitGreyIsTheBlockLayoutTheDecoderReads) {
    // The arguments are code, range code, level, kind and position, which is not the order of the
    // bytes. The bytes are compared as well as decoded, because a round trip alone would miss a
    // mistake made alike in both directions.
    const auto block = encodeTenBitGrey(0x0208, 0, 1000, 2, 6);
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()),
              (std::vector<std::uint8_t>{0x02, 0x08, 0x02, 0x08, 0x02, 0x08, 0, 0, 0x03, 0xE8, 2, 6}));
    const auto pattern = decodeTenBitPattern(block);
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(pattern->codes, (std::array<std::uint16_t, 3>{520, 520, 520}));
    EXPECT_EQ(pattern->level, 1000);
    EXPECT_EQ(pattern->kind, 2);
}

struct RefusedCase {
    const char* name;
    bool isTenBit;
    std::vector<std::uint8_t> block;
};

TEST(PatternBlockDecoding, RefusesBlocksThatDoNotFollowTheFormat) {
    // Each block breaks one rule, so a refusal points at that rule. Kinds run from 1 to 3 and
    // range codes from 0 to 2. A code may not exceed the full scale of its range: 0x0400 is 1024,
    // one above 1023, and 0x0100 is 256, one above 255.
    const RefusedCase cases[] = {
        {"8-bit block of 6 bytes", false, {255, 255, 255, 0, 0, 0}},
        {"empty 8-bit block", false, {}},
        {"8-bit reserved byte set", false, {255, 255, 255, 0, 1, 0, 6}},
        {"8-bit position 7", false, {255, 255, 255, 0, 0, 0, 7}},
        {"10-bit block of 11 bytes", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"10-bit reserved byte set", true, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 6}},
        {"10-bit range code 3", true, {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1, 6}},
        {"10-bit kind 0", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}},
        {"10-bit kind 4", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 6}},
        {"10-bit code 1024 in the 10-bit range", true, {0x04, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 1, 6}},
        {"10-bit code 256 in the 8-bit range", true, {0, 0, 0x01, 0x00, 0, 0, 0, 2, 0, 0, 1, 6}},
        {"10-bit position 9", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The conditional needs both decoders to return a common type.
        const auto pattern = c.isTenBit ? decodeTenBitPattern(c.block) : decodeEightBitPattern(c.block);
        EXPECT_FALSE(pattern.has_value());
    }
}

}  // namespace
}  // namespace lab
