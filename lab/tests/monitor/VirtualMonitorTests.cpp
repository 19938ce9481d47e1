/*
 * Drives a whole virtual monitor through its host-facing calls and checks the answers, the logs
 * and the state left behind. Each test builds its own monitor from the default lab description, so
 * logs, injected faults and sensor readings start fresh. Order matters within a test: a fault has
 * to be set before the call it is to affect, and patterns have to be shown before the sensor has
 * readings to return.
 */
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/monitor/VirtualMonitor.h"

namespace lab {
namespace {

using platform::panelink::BlockTransfer;

TEST(VirtualMonitorLogs, WriteLogKeepsOpcodeValueOrderAndAnswer) {
    VirtualMonitor monitor(lab::testing::defaultLab());
    monitor.writeRegister(0x16, 48);
    // 250 is above the 0..100 range of this register, so the write is refused, but it must still
    // appear in the log with that answer.
    monitor.writeRegister(0x10, 250);
    const std::uint8_t block[7] = {1, 2, 3, 0, 0, 0, 6};
    monitor.receiveBlock(BlockTransfer::EightBitPattern, block, 1, 0);
    monitor.writeRegister(0xE8, 4);

    const auto writes = monitor.writeLog();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].opcode, 0x16);
    EXPECT_EQ(writes[0].value, 48);
    EXPECT_EQ(writes[1].answer, MonitorAnswer::Refused);
    EXPECT_EQ(writes[2].opcode, 0xE8);
    const auto transfers = monitor.transferLog();
    ASSERT_EQ(transfers.size(), 1u);
    // Writes and blocks are kept in separate lists. Their order numbers run across both, which is
    // the only way to tell that the block came between the second and third write.
    EXPECT_LT(writes[1].order, transfers[0].order);
    EXPECT_LT(transfers[0].order, writes[2].order);
    EXPECT_EQ(transfers[0].bytes, std::vector<std::uint8_t>(block, block + 7));
}

TEST(VirtualMonitorFaults, RefusedWritesFailedTransfersAndSilenceAreInjectable) {
    VirtualMonitor monitor(lab::testing::defaultLab());
    // The count limits the fault to two writes, so the third goes through. Without a count, as for
    // 0x18 below, the refusal does not wear off.
    monitor.faults().refuseWrites(0x16, 2);
    EXPECT_EQ(monitor.writeRegister(0x16, 40), MonitorAnswer::Refused);
    EXPECT_EQ(monitor.writeRegister(0x16, 40), MonitorAnswer::Refused);
    EXPECT_EQ(monitor.writeRegister(0x16, 40), MonitorAnswer::Ok);

    monitor.faults().refuseWrites(0x18);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(monitor.writeRegister(0x18, 40), MonitorAnswer::Refused);

    // A failed read gives NoAnswer, whereas a refused write gives Refused. The single failure is
    // used up by the first read, so the second one delivers the value.
    monitor.faults().failReads(0xC8, 1);
    std::uint16_t current = 0, maximum = 0;
    EXPECT_EQ(monitor.readRegister(0xC8, current, maximum), MonitorAnswer::NoAnswer);
    EXPECT_EQ(monitor.readRegister(0xC8, current, maximum), MonitorAnswer::Ok);
    EXPECT_EQ(current, 5);

    monitor.faults().failTransfers(1);
    const std::uint8_t block[7] = {9, 9, 9, 0, 0, 0, 6};
    EXPECT_EQ(monitor.receiveBlock(BlockTransfer::EightBitPattern, block, 1, 0), MonitorAnswer::Refused);
    EXPECT_FALSE(monitor.internalPattern().has_value()) << "a failed transfer shows nothing";
    EXPECT_EQ(monitor.receiveBlock(BlockTransfer::EightBitPattern, block, 1, 0), MonitorAnswer::Ok);

    // Silence covers reads, writes and blocks alike, and the answer is NoAnswer even for 0x10,
    // which has no fault of its own.
    monitor.faults().setAnswering(false);
    EXPECT_EQ(monitor.readRegister(0x10, current, maximum), MonitorAnswer::NoAnswer);
    EXPECT_EQ(monitor.writeRegister(0x10, 50), MonitorAnswer::NoAnswer);
    EXPECT_EQ(monitor.receiveBlock(BlockTransfer::LutTable, block, 1, 0), MonitorAnswer::NoAnswer);
    // Clearing has to lift both the silence and the lasting refusal on 0x18. An Ok on that
    // register proves both at once.
    monitor.faults().clear();
    EXPECT_EQ(monitor.writeRegister(0x18, 40), MonitorAnswer::Ok);
}

TEST(VirtualMonitorSensor, BuiltInSensorReadsTheShownPatternsInOrder) {
    VirtualMonitor monitor(lab::testing::defaultLab());
    monitor.writeRegister(0xEB, 2);  // a new series of readings
    // The levels fall from white to black, so falling luminance in the readings shows that they
    // were stored in the order the patterns were shown.
    for (const std::uint8_t level : {std::uint8_t{255}, std::uint8_t{128}, std::uint8_t{0}}) {
        const std::uint8_t block[7] = {level, level, level, 0, 0, 0, 2};
        ASSERT_EQ(monitor.receiveBlock(BlockTransfer::EightBitPattern, block, 1, 0), MonitorAnswer::Ok);
    }
    const auto readings = monitor.sensorReadings();
    ASSERT_EQ(readings.size(), 3u);
    EXPECT_EQ(readings[1].patchCodes[0], 128);
    EXPECT_GT(readings[0].xyz.Y, readings[1].xyz.Y);
    EXPECT_GT(readings[1].xyz.Y, readings[2].xyz.Y);

    std::array<std::uint8_t, 120> reply{};
    std::size_t length = 0;
    // The arguments are the first reading and how many to return: readings 1 and 2 are the last of
    // the three. The reply takes 9 bytes plus 32 per reading, here 73. Starting at 2 would need a
    // fourth reading, and three readings need 105 bytes, more than the 73 offered in the last
    // call.
    EXPECT_EQ(monitor.readReferenceSensor(1, 2, reply, length), MonitorAnswer::Ok);
    EXPECT_EQ(length, 9u + 64u);
    EXPECT_EQ(monitor.readReferenceSensor(2, 2, reply, length), MonitorAnswer::Refused) << "only three readings";
    EXPECT_EQ(monitor.readReferenceSensor(0, 3, std::span(reply).first(9 + 64), length), MonitorAnswer::Refused)
        << "reply longer than the caller's buffer";
}

TEST(VirtualMonitorIdentity, SerialNumberAndPeakBrightnessAnswerWithinTheCallersBuffer) {
    const LabDescription description = lab::testing::defaultLab();
    VirtualMonitor monitor(description);
    std::array<std::uint8_t, 12> serial{};
    std::size_t length = 0;
    ASSERT_EQ(monitor.readSerialNumber(serial, length), MonitorAnswer::Ok);
    EXPECT_EQ(std::string(serial.begin(), serial.begin() + static_cast<long>(length)), description.serialNumber);
    // A buffer too short for the serial number gets a refusal, not an Ok with a shortened number.
    EXPECT_EQ(monitor.readSerialNumber(std::span(serial).first(4), length), MonitorAnswer::Refused);

    // Both fields are big-endian: 0x001B is 27 and 0x01F4 is 500.
    const std::uint8_t peakBlock[6] = {0x00, 0x1B, 0x01, 0xF4, 0, 0};  // picture mode 27, 500 cd/m^2
    ASSERT_EQ(monitor.receiveBlock(BlockTransfer::PictureModePeakBrightness, peakBlock, 1, 0), MonitorAnswer::Ok);
    std::uint16_t peak = 0, second = 0;
    ASSERT_EQ(monitor.readPeakBrightness(27, peak, second), MonitorAnswer::Ok);
    EXPECT_EQ(peak, 500);
    EXPECT_EQ(monitor.receiveBlock(BlockTransfer::PictureModePeakBrightness, std::span(peakBlock).first(5), 1, 0),
              MonitorAnswer::Refused);
}

}  // namespace
}  // namespace lab
