/*
 * Checks the decoding of reference sensor replies and the loop that fetches them from the monitor
 * in blocks. makeReply builds a valid byte reply whose values follow from the reading's index, so
 * a misplaced or mixed-up reading shows at once. The parser tests pass such bytes directly, while
 * the fetch tests hand them out through the scripted monitor's referenceReply callback. In the
 * fetch tests a bad block ends the read with -2, and blocks stored before it remain in the
 * caller's array.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "ScriptedMonitor.h"
#include "monitor/ReferenceSensorReply.h"

namespace {

using namespace tintor;

// Stores the word with its most significant byte first. The vector must already reach offset + 4,
// because the indexing is unchecked.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t word) {
    bytes[offset] = static_cast<std::uint8_t>(word >> 24);
    bytes[offset + 1] = static_cast<std::uint8_t>(word >> 16);
    bytes[offset + 2] = static_cast<std::uint8_t>(word >> 8);
    bytes[offset + 3] = static_cast<std::uint8_t>(word);
}

// A reply of n readings: patch (index, index + 1, index + 2), X = index + 0.25, Y = 100.5, Z = -2.5.
std::vector<std::uint8_t> makeReply(int readings, int firstIndex) {
    // Nine header bytes come before 32 bytes per reading. The length word counts the whole reply
    // plus a bias of 128, so one reading gives 128 + 41 = 169.
    std::vector<std::uint8_t> reply(9 + 32 * readings, 0);
    putWord(reply, 0, static_cast<std::uint32_t>(128 + reply.size()));
    for (int i = 0; i < readings; ++i) {
        const std::size_t base = 9 + 32 * i;
        const int index = firstIndex + i;
        // Only the low byte of each colour is set, so index + 2 must stay within 255 to keep the
        // numbering unique.
        reply[base + 3] = static_cast<std::uint8_t>(index);
        reply[base + 5] = static_cast<std::uint8_t>(index + 1);
        reply[base + 7] = static_cast<std::uint8_t>(index + 2);
        // Each of X, Y and Z is a word for the whole part followed by a word of millionths: index
        // and 250000 make index + 0.25.
        putWord(reply, base + 8, static_cast<std::uint32_t>(index));
        putWord(reply, base + 12, 250000);
        putWord(reply, base + 16, 100);
        putWord(reply, base + 20, 500000);
        // The top bit of the whole part is the sign, not two's complement: 0x80000002 with 500000
        // millionths reads as -2.5.
        putWord(reply, base + 24, 0x80000002U);
        putWord(reply, base + 28, 500000);
    }
    return reply;
}

TEST(ReferenceSensorReply, FixedPointValuesAndLimits) {
    auto reply = makeReply(1, 7);
    // Both parts are pushed past their limits and are capped separately at 999999, which gives
    // 999999.999999 rather than a carry from the fraction into the whole part.
    putWord(reply, 9 + 16, 16777215);
    putWord(reply, 9 + 20, 2000000);
    const auto readings = parseReferenceSensorReply(reply, 3);
    ASSERT_TRUE(readings.has_value());
    ASSERT_EQ(readings->size(), 1u);
    EXPECT_EQ((*readings)[0].red, 7);
    EXPECT_EQ((*readings)[0].blue, 9);
    EXPECT_DOUBLE_EQ((*readings)[0].X, 7.25);
    EXPECT_DOUBLE_EQ((*readings)[0].Y, 999999.999999);
    EXPECT_DOUBLE_EQ((*readings)[0].Z, -2.5);
}

TEST(ReferenceSensorReply, LengthWordMustFitTheReply) {
    struct Case {
        const char* name;
        std::uint32_t lengthWord;
        bool accepted;
    };
    // The reply has 41 bytes. A claim of 120 runs past them, and 12 is smaller than the bias, so
    // taking the bias off would go below zero. A bare nine-byte header is a valid reply without
    // readings.
    const Case cases[] = {
        {"exact", 128 + 41, true},      {"beyond the bytes", 128 + 120, false},
        {"below the bias", 12, false},  {"header only", 128 + 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = makeReply(1, 0);
        putWord(reply, 0, c.lengthWord);
        EXPECT_EQ(parseReferenceSensorReply(reply, 3).has_value(), c.accepted);
    }
    // Five bytes hold the length word but not the full header.
    EXPECT_FALSE(parseReferenceSensorReply(std::vector<std::uint8_t>(5, 0), 3).has_value());
}

TEST_F(MonitorTest, ReadingsAreRequestedInBlocksOfThree) {
    monitor.referenceReply = [](std::uint16_t start, std::uint16_t count, unsigned char* reply, int& length) {
        // On entry the length tells how much room the request has: 105 bytes for three readings,
        // 41 for the single one at the end.
        EXPECT_EQ(length, 9 + 32 * count);
        const auto bytes = makeReply(count, start);
        std::memcpy(reply, bytes.data(), bytes.size());
        return 0;
    };
    std::vector<T_stMeasuredValueOfSensor> values(13);
    // A marker in a field that the fetch does not own, placed in the last slot so that the short
    // final block is covered.
    values[12].dSensorX = 4.0;

    ASSERT_EQ(Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor(values.data(), 13), 0);

    // 13 readings split into four full blocks and a remainder of one; the last request must not
    // ask beyond the count.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected{{0, 3}, {3, 3}, {6, 3}, {9, 3}, {12, 1}};
    EXPECT_EQ(monitor.referenceRequests, expected);
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i].iRed, i);
        EXPECT_DOUBLE_EQ(values[i].dReferenceX, i + 0.25);
    }
    EXPECT_EQ(values[12].dSensorX, 4.0) << "the sensor fields are left alone";
}

TEST_F(MonitorTest, AReplyClaimingMoreThanItsBufferIsRefused) {
    monitor.referenceReply = [](std::uint16_t start, std::uint16_t count, unsigned char* reply, int&) {
        auto bytes = makeReply(count, start);
        // Two readings take 9 + 64 = 73 bytes, yet the header claims 4000. Believing it would mean
        // reading far past the reply.
        putWord(bytes, 0, 128 + 4000);
        std::memcpy(reply, bytes.data(), bytes.size());
        return 0;
    };
    std::vector<T_stMeasuredValueOfSensor> values(2);
    EXPECT_EQ(Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor(values.data(), 2), -2);
    EXPECT_EQ(values[0].iRed, 0);
}

// Each reply holds its own count of readings, numbered from the block's start.
TEST_F(MonitorTest, EveryReadingLandsInItsOwnSlotOrTheReadFails) {
    struct Case {
        const char* name;
        int count;
        std::vector<int> answered;  // readings the monitor has for each block, in request order
        std::size_t requests;       // blocks asked for before the read ends
        int result;
        int filled;                 // slots holding their own reading; the rest untouched
    };
    // A short block is dropped whole. With five wanted and replies of 3 and 1, the second block
    // should hold two, so its single reading is not stored and three slots stay filled. A surplus
    // reading is ignored: when two are wanted and three arrive, the guard slot keeps its -1.
    const Case cases[] = {
        {"every block complete", 7, {3, 3, 1}, 3, 0, 7},
        {"more than asked", 2, {3}, 1, 0, 2},
        {"first block short", 6, {2, 3}, 1, -2, 0},
        {"last block short", 5, {3, 1}, 2, -2, 3},
        {"no readings", 4, {3, 0}, 2, -2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.referenceRequests.clear();
        std::size_t reply = 0;
        // The lambda refers to locals of this loop pass, so a new one is installed for each row.
        // The at() call throws if the engine asks for more blocks than the row lists, which fails
        // the test.
        monitor.referenceReply = [&](std::uint16_t start, std::uint16_t, unsigned char* buffer, int& length) {
            const auto bytes = makeReply(c.answered.at(reply++), start);
            std::memcpy(buffer, bytes.data(), bytes.size());
            length = static_cast<int>(bytes.size());
            return 0;
        };
        std::vector<T_stMeasuredValueOfSensor> values(c.count + 1);  // one guard slot past the end
        // 0 is a real index, so -1 marks the slots that nothing has written.
        for (auto& value : values) value.iRed = -1;

        EXPECT_EQ(Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor(values.data(), c.count), c.result);

        EXPECT_EQ(monitor.referenceRequests.size(), c.requests) << "no request after a refused reply";
        for (int i = 0; i <= c.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(values[i].iRed, i < c.filled ? i : -1);
        }
    }
}

TEST_F(MonitorTest, AFailedBlockKeepsEarlierReadings) {
    monitor.referenceReply = [](std::uint16_t start, std::uint16_t count, unsigned char* reply, int&) {
        // The first block starts at 0 and succeeds; the second starts at 3 and gets an error code,
        // so slots 0 to 2 are filled and slot 3 keeps its initial zero.
        if (start > 0) return 8;
        const auto bytes = makeReply(count, start);
        std::memcpy(reply, bytes.data(), bytes.size());
        return 0;
    };
    std::vector<T_stMeasuredValueOfSensor> values(5);
    EXPECT_EQ(Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor(values.data(), 5), -2);
    EXPECT_EQ(values[2].iRed, 2);
    EXPECT_EQ(values[3].iRed, 0);
}

}  // namespace
