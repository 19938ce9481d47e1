/*
 * Checks the sensor packet encoders against complete byte strings and feeds the decoders replies
 * built by hand. Measure and matrix replies have a four-byte header followed by eight-byte
 * fixed-point values, so value n, counted from zero, starts at byte 4 + 8n. Refusal cases mostly
 * alter one thing in an otherwise acceptable reply, so that a refusal has a single cause.
 */
#include <gtest/gtest.h>

#include "devices/BuiltInSensorProtocol.h"

namespace packets = metrova::devices::sensor_packets;

namespace {
using Bytes = std::vector<std::uint8_t>;

// Gives both sides of the comparison the same type; a vector also lets the expected bytes be
// listed without a fixed length.
Bytes bytesOf(const std::array<std::uint8_t, packets::kRequestSize>& packet) {
    return Bytes(packet.begin(), packet.end());
}
}  // namespace

// Expected packets written out by hand: "S" "C", command, access, 0x02, the
// two parameters, the XOR of the first seven bytes, "E" "D".
TEST(BuiltInSensorPackets, RequestsAreByteExact) {
    // For "init sensor" the running XOR goes 0x53, 0x10, 0x00, 0x02, 0x00, 0x05, 0x07, which gives
    // the eighth byte, 0x07. The two measure requests differ only in the second parameter, 1 or 2,
    // and so in their check bytes, 0x92 and 0x91.
    const struct {
        const char* name;
        packets::Request request;
        Bytes expected;
    } cases[] = {
        {"init sensor", packets::initSensorRequest(), {0x53, 0x43, 0x10, 0x02, 0x02, 0x05, 0x02, 0x07, 0x45, 0x44}},
        {"status", packets::statusRequest(), {0x53, 0x43, 0x10, 0x01, 0x02, 0x00, 0x00, 0x03, 0x45, 0x44}},
        {"matrix", packets::matrixRequest(), {0x53, 0x43, 0x20, 0x01, 0x02, 0x00, 0x00, 0x33, 0x45, 0x44}},
        {"lower", packets::raiseLowerRequest(2), {0x53, 0x43, 0x30, 0x02, 0x02, 0x00, 0x02, 0x22, 0x45, 0x44}},
        {"serial", packets::uniqueSerialRequest(), {0x53, 0x43, 0x40, 0x01, 0x02, 0x00, 0x00, 0x53, 0x45, 0x44}},
        {"measure XYZ", packets::measureRequest(packets::MeasureKind::Xyz),
         {0x53, 0x43, 0x80, 0x01, 0x02, 0x00, 0x01, 0x92, 0x45, 0x44}},
        {"measure ADC", packets::measureRequest(packets::MeasureKind::Adc),
         {0x53, 0x43, 0x80, 0x01, 0x02, 0x00, 0x02, 0x91, 0x45, 0x44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytesOf(packets::encodeRequest(c.request)), c.expected);
    }
}

// The top bit of byte 0 is the sign, bytes 1 to 3 hold the whole part and bytes 5 to 7 the
// millionths, high byte first. In the first case the whole part is 1 and 0x07A120 is 500000,
// giving 1.5.
TEST(BuiltInSensorPackets, FixedPointDecoding) {
    const struct {
        std::array<std::uint8_t, 8> bytes;
        double value;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x01, 0xFF, 0x07, 0xA1, 0x20}, 1.5},          // byte 4 is not used
        {{0x80, 0x00, 0x00, 0x01, 0xFF, 0x07, 0xA1, 0x20}, -1.5},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 0.0},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, 0.000001},
        {{0x00, 0x00, 0x01, 0x00, 0x00, 0x0F, 0x42, 0x3F}, 256.999999},   // 0x0F423F = 999999
        {{0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}, 16777215.0},   // bits 0..6 of byte 0 are not used
        {{0x80, 0x00, 0x00, 0x64, 0x00, 0x03, 0x0D, 0x40}, -100.2},       // 0x030D40 = 200000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<double> decoded = packets::decodeFixedPoint(c.bytes);
        // Stops the test here on an empty result, which must not be dereferenced below.
        ASSERT_TRUE(decoded.has_value());
        // The tolerance is a thousandth of the smallest step, so a result off by one millionth
        // still fails.
        EXPECT_NEAR(*decoded, c.value, 1e-9);
    }
}

// Millionths of a whole unit or more are no fixed-point value; a reply holding one is refused.
TEST(BuiltInSensorPackets, MillionthsOfAWholeUnitOrMoreAreRefused) {
    // The first case is one above the highest accepted count, 999,999; the second is the largest
    // that three bytes can hold, with the sign bit set.
    const std::array<std::uint8_t, 8> cases[] = {
        {0x00, 0x00, 0x00, 0x01, 0x00, 0x0F, 0x42, 0x40},  // 1,000,000
        {0x80, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF},  // 16,777,215
    };
    for (const auto& bytes : cases) EXPECT_FALSE(packets::decodeFixedPoint(bytes));

    Bytes measure{'R', 0x80, 0x01, 0x00};
    // 28 is the header plus three values. The added bytes are zero, so X and Y are valid and only
    // Z can cause the refusal.
    measure.resize(28);
    std::copy(cases[0].begin(), cases[0].end(), measure.begin() + 20);  // Z
    EXPECT_FALSE(packets::decodeMeasure(measure, packets::measureRequest(packets::MeasureKind::Xyz)));
    Bytes matrix{'R', 0x20, 0x01, 0x00};
    matrix.resize(124);
    // Byte 116 is 4 + 14 * 8, the fifteenth and last value, so the check has to reach the end of
    // the reply.
    std::copy(cases[1].begin(), cases[1].end(), matrix.begin() + 116);  // the second vector's last value
    EXPECT_FALSE(packets::decodeCorrectionMatrix(matrix, packets::matrixRequest()));
}

// Light has no negative luminance: an XYZ reading with Y below zero is refused;
// an ADC counts no light below none, so a raw reading with any value below zero is too.
TEST(BuiltInSensorPackets, NegativeLuminanceIsRefused) {
    const std::array<std::uint8_t, 8> minusOne{0x80, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    // The sign bit over a zero magnitude is not below zero, so this pattern has to be accepted.
    const std::array<std::uint8_t, 8> minusZero{0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes xyzReply{'R', 0x80, 0x01, 0x00};
    xyzReply.resize(28);
    std::copy(minusOne.begin(), minusOne.end(), xyzReply.begin() + 12);  // Y
    EXPECT_FALSE(packets::decodeMeasure(xyzReply, packets::measureRequest(packets::MeasureKind::Xyz)));
    // These offsets are the starts of the three values; each round makes just one of them
    // negative.
    for (const std::size_t at : {4U, 12U, 20U}) {
        Bytes rawReply{'R', 0x80, 0x01, 0x00};
        rawReply.resize(28);
        std::copy(minusOne.begin(), minusOne.end(), rawReply.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_FALSE(packets::decodeMeasure(rawReply, packets::measureRequest(packets::MeasureKind::Adc))) << at;
        // Overwrites the same eight bytes, so the reply that now passes differs from the refused
        // one only in this value.
        std::copy(minusZero.begin(), minusZero.end(), rawReply.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_TRUE(packets::decodeMeasure(rawReply, packets::measureRequest(packets::MeasureKind::Adc))) << at;
    }
}

TEST(BuiltInSensorPackets, RepliesAreCheckedBeforeDecoding) {
    const packets::Request measure = packets::measureRequest(packets::MeasureKind::Xyz);
    Bytes reply{'R', 0x80, 0x01, 0x00};
    const std::array<std::uint8_t, 8> oneAndAHalf{0x00, 0x00, 0x00, 0x01, 0x00, 0x07, 0xA1, 0x20};
    const std::array<std::uint8_t, 8> minusTwo{0x80, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00};
    const std::array<std::uint8_t, 8> three{0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00};
    // Appends X, Y and Z in that order, making 28 bytes. X is negative on purpose: in an XYZ
    // reading only Y is refused for being below zero.
    for (const auto* value : {&minusTwo, &oneAndAHalf, &three}) reply.insert(reply.end(), value->begin(), value->end());

    const auto xyz = packets::decodeMeasure(reply, measure);
    ASSERT_TRUE(xyz.has_value());
    EXPECT_DOUBLE_EQ((*xyz)[0], -2.0);  // the sign bit in reply byte 4
    EXPECT_DOUBLE_EQ((*xyz)[1], 1.5);
    EXPECT_DOUBLE_EQ((*xyz)[2], 3.0);

    // One byte short, at 27, so the last value is incomplete.
    Bytes shortReply(reply.begin(), reply.end() - 1);
    EXPECT_FALSE(packets::decodeMeasure(shortReply, measure));
    // The changed copies each differ from the accepted reply in one header byte, first the
    // command, then the access.
    Bytes otherCommand = reply;
    otherCommand[1] = 0x20;
    EXPECT_FALSE(packets::decodeMeasure(otherCommand, measure));
    Bytes otherAccess = reply;
    otherAccess[2] = 0x02;
    EXPECT_FALSE(packets::decodeMeasure(otherAccess, measure));
    // An empty reply has no header to compare and has to be refused as well.
    EXPECT_FALSE(packets::decodeMeasure({}, measure));
}

TEST(BuiltInSensorPackets, CorrectionMatrixAndSerialNumberLayout) {
    const packets::Request matrix = packets::matrixRequest();
    Bytes reply{'R', 0x20, 0x01, 0x00};
    for (std::uint8_t value = 1; value <= 15; ++value) {
        // Byte 3 is the lowest byte of the whole part, so the values decode to 1 through 15; as
        // they all differ, a swapped or shifted position would show.
        reply.insert(reply.end(), {0x00, 0x00, 0x00, value, 0x00, 0x00, 0x00, 0x00});
    }
    const auto values = packets::decodeCorrectionMatrix(reply, matrix);
    ASSERT_TRUE(values.has_value());
    for (std::size_t value = 0; value < 15; ++value) EXPECT_DOUBLE_EQ((*values)[value], static_cast<double>(value + 1));
    // Leaves 123 of the 124 bytes, which cuts into the last value.
    reply.pop_back();
    EXPECT_FALSE(packets::decodeCorrectionMatrix(reply, matrix));

    const packets::Request serial = packets::uniqueSerialRequest();
    // After the header come six two-byte numbers and one four-byte number, high byte first, 20
    // bytes in all. 0xFFFF and 0x8000 stay positive, while four bytes of 0xFF come out as
    // 0x7FFFFFFF.
    const Bytes serialReply{'R', 0x40, 0x01, 0x00, 0x12, 0x34, 0x00, 0x01, 0xFF, 0xFF, 0x00, 0x00,
                            0x80, 0x00, 0xAB, 0xCD, 0xFF, 0xFF, 0xFF, 0xFF};
    const auto numbers = packets::decodeUniqueSerial(serialReply, serial);
    ASSERT_TRUE(numbers.has_value());
    const std::array<double, 7> expected{0x1234, 1, 0xFFFF, 0, 0x8000, 0xABCD, 0x7FFFFFFF};
    EXPECT_EQ(*numbers, expected);
    EXPECT_FALSE(packets::decodeUniqueSerial(Bytes(serialReply.begin(), serialReply.end() - 1), serial));
    // The same kind of change makes decodeMeasure refuse a reply; here the numbers have to come
    // out unchanged.
    Bytes otherHeader = serialReply;
    otherHeader[0] = 'X';
    otherHeader[1] = 0x80;
    otherHeader[2] = 0x02;
    EXPECT_EQ(packets::decodeUniqueSerial(otherHeader, serial), expected) << "the header is not compared";
}

TEST(BuiltInSensorPackets, WriteAndStatusReplies) {
    const packets::Request lower = packets::raiseLowerRequest(2);
    // The error code is the tenth byte, 3 here; the nine-byte reply below ends before it and is
    // refused.
    EXPECT_EQ(packets::decodeWriteError(Bytes{'R', 0x30, 0x02, 0, 0, 0, 0, 0, 0, 3}, lower), 3);
    EXPECT_FALSE(packets::decodeWriteError(Bytes{'R', 0x30, 0x02, 0, 0, 0, 0, 0, 0}, lower));
    const packets::Request status = packets::statusRequest();
    // Position, move state and mode are the last three bytes, given different values so that a
    // mix-up would show.
    const auto decoded = packets::decodeStatus(Bytes{'R', 0x10, 0x01, 0, 0, 0, 0, 2, 1, 5}, status);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->position, 2);
    EXPECT_EQ(decoded->moveState, 1);
    EXPECT_EQ(decoded->mode, 5);
    // The same reply with the access byte of a write, 0x02, does not answer a status request.
    EXPECT_FALSE(packets::decodeStatus(Bytes{'R', 0x10, 0x02, 0, 0, 0, 0, 2, 1, 5}, status));
}
