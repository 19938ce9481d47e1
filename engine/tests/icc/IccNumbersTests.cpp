#include <cstdint>

#include <gtest/gtest.h>

#include "icc/IccNumbers.h"

namespace {

using tintor::fixed2float;
using tintor::float2fixed;

// Encodings given in ICC.1:2010 (s15Fixed16Number, u8Fixed8Number) and the D50
// illuminant bytes of every ICC profile header.
TEST(IccNumbers, S15Fixed16MatchesTheIccEncoding) {
    struct Case {
        float value;
        std::uint32_t encoded;
    };
    const Case cases[] = {
        {0.0F, 0x00000000},         {1.0F, 0x00010000},        {-1.0F, 0xFFFF0000},
        {-32768.0F, 0x80000000},    {0.5F, 0x00008000},        {-0.5F, 0xFFFF8000},
        {1.5F, 0x00018000},         {0.99999994F, 0x00010000},  // rounds up and carries
        {0.9642F, 0x0000F6D6},      {0.82491F, 0x0000D32D},    {32767.998046875F, 0x7FFFFF80},
        {40000.0F, 0x7FFFFFFF},     // beyond the range: the largest value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(float2fixed(4, c.value), c.encoded);
    }
}

TEST(IccNumbers, U8Fixed8MatchesTheIccEncoding) {
    struct Case {
        float value;
        std::uint32_t encoded;
    };
    const Case cases[] = {
        {0.0F, 0x0000}, {1.0F, 0x0100}, {2.2F, 0x0233}, {255.99609375F, 0xFFFF},
        {1.999F, 0x0200},  // the fraction rounds to 256/256 and carries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(float2fixed(2, c.value), c.encoded);
    }
    EXPECT_EQ(float2fixed(3, 1.0F), 0U);
}

TEST(IccNumbers, FixedValuesDecode) {
    EXPECT_DOUBLE_EQ(fixed2float(static_cast<std::int32_t>(0xFFFF8000), 4), -0.5);
    EXPECT_DOUBLE_EQ(fixed2float(static_cast<std::int32_t>(0x80000000), 4), -32768.0);
    EXPECT_DOUBLE_EQ(fixed2float(0x00018000, 4), 1.5);
    EXPECT_DOUBLE_EQ(fixed2float(0x0233, 2), 2.19921875);
    EXPECT_DOUBLE_EQ(fixed2float(0x0100, 7), 0.0);
}

TEST(IccNumbers, Swap128TurnsTheDateFieldAround) {
    // 2024-05-07 13:14:15 as six big-endian numbers, then 4 untouched bytes.
    unsigned char field[16] = {0x07, 0xE8, 0, 5, 0, 7, 0, 13, 0, 14, 0, 15, 0xAA, 0xBB, 0xCC, 0xDD};
    tintor::swap128(field, 16);
    const unsigned char expected[16] = {15, 0, 14, 0, 13, 0, 7, 0, 5, 0, 0xE8, 0x07, 0xAA, 0xBB, 0xCC, 0xDD};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(field[i], expected[i]) << i;
    unsigned char word[4] = {1, 2, 3, 4};
    tintor::swap32(word, 3);  // wrong count: unchanged
    EXPECT_EQ(word[0], 1);
}

}  // namespace
