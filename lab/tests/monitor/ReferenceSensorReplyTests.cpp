/*
 * Encodes sensor readings into a reply and parses the bytes again with the reader's own rules,
 * written out here separately from the encoder. Nine bytes come before the first reading; each
 * reading takes 32: an index and three patch codes as 16-bit words, then X, Y and Z as pairs of
 * 32-bit words, all big-endian.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "lab/monitor/ReferenceSensorReply.h"

namespace lab {
namespace {

// The caller has to keep offset + 3 inside the vector, since the index is not checked. Each byte
// is widened to unsigned before the shift, as 0x80 shifted by 24 would not fit a signed int.
std::uint32_t word32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | bytes[offset + 3];
}

std::uint16_t word16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

// The reader's rule: integer part without bit 31 (at most 999999), millionths, sign in bit 31.
double fixedPoint(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    const std::uint32_t integerWord = word32(bytes, offset);
    const double magnitude = std::min<std::uint32_t>(integerWord & 0x7FFFFFFF, 999999) +
                             std::min<std::uint32_t>(word32(bytes, offset + 4), 999999) / 1e6;
    return (integerWord & 0x80000000u) ? -magnitude : magnitude;
}

TEST(ReferenceSensorReply, FollowsTheReplyFormatSoTheReaderFindsEveryReading) {
    const std::vector<SensorReading> readings = {
        {{255, 255, 255}, {330.25, 350.5, 380.125}},
        {{0, 0, 0}, {0.1875, 0.2, 0.25}},
        {{128, 0, 64}, {-2.5, 12.000001, 999.999999}},
    };
    // The buffer is longer than the 105 bytes expected, and the 0xEE filling makes a write past
    // the end visible.
    std::vector<std::uint8_t> reply(120, 0xEE);
    const std::size_t written = encodeSensorReply(readings, 4, reply);
    ASSERT_EQ(written, 9u + 32u * 3u);

    // Length word minus 128 is the message length L; readings are parsed while the offset is below L - 5.
    const std::uint32_t messageLength = word32(reply, 0) - 128;
    // For three readings the length word holds 105 + 128 = 233.
    EXPECT_EQ(messageLength, written);
    std::size_t parsed = 0;
    // Offsets run 9, 41, 73; the next, 105, is not below 105 - 5 = 100, so the loop ends after
    // exactly three readings.
    for (std::size_t offset = 9; offset < messageLength - 5; offset += 32, ++parsed) {
        SCOPED_TRACE(parsed);
        const SensorReading& expected = readings[parsed];
        // Indexes count on from the start index passed to the encoder: 4, 5, 6.
        EXPECT_EQ(word16(reply, offset), 4 + parsed) << "reading index";
        EXPECT_EQ(word16(reply, offset + 2), expected.patchCodes[0]);
        EXPECT_EQ(word16(reply, offset + 4), expected.patchCodes[1]);
        EXPECT_EQ(word16(reply, offset + 6), expected.patchCodes[2]);
        EXPECT_NEAR(fixedPoint(reply, offset + 8), expected.xyz.X, 1e-6);
        EXPECT_NEAR(fixedPoint(reply, offset + 16), expected.xyz.Y, 1e-6);
        EXPECT_NEAR(fixedPoint(reply, offset + 24), expected.xyz.Z, 1e-6);
    }
    EXPECT_EQ(parsed, readings.size());
    EXPECT_EQ(reply[written], 0xEE) << "nothing written past the reply";
}

TEST(ReferenceSensorReply, NegativeValueSetsBit31AndKeepsItsMagnitude) {
    const std::vector<SensorReading> readings = {{{1, 2, 3}, {-2.5, 0.0, 0.0}}};
    std::vector<std::uint8_t> reply(sensorReplyLength(1));
    ASSERT_EQ(encodeSensorReply(readings, 0, reply), reply.size());
    // X starts 8 bytes into the reading, at 9 + 8 = 17. The sign is a separate bit, not two's
    // complement: -2.5 is 2 with bit 31 set, followed by 500000 millionths.
    EXPECT_EQ(word32(reply, 17), 0x80000002u);
    EXPECT_EQ(word32(reply, 21), 500000u);
}

TEST(ReferenceSensorReply, RefusesABufferShorterThanTheReply) {
    const std::vector<SensorReading> readings(2);
    // One byte short, the closest size that has to be refused.
    std::vector<std::uint8_t> reply(sensorReplyLength(2) - 1, 0xEE);
    EXPECT_EQ(encodeSensorReply(readings, 0, reply), 0u);
    // A refusal leaves the buffer untouched, with no partial reply in it.
    for (const std::uint8_t byte : reply) ASSERT_EQ(byte, 0xEE);
}

}  // namespace
}  // namespace lab
