/*
 * Checks how register commands behave towards a monitor that fails, answers oddly or needs pauses:
 * retries, waits, scaler detection, identity reads and RGB gains. Calls go through the engine's
 * callback table into the scripted monitor, which counts down planned failures and logs accepted
 * writes and requested waits. Tests first pick a scaler with detectScaler, because the engine
 * keeps that choice in m_stMonitorInterface and derives its pauses from it. The gain limits and
 * current gains are globals too, so steps within a test build on earlier ones.
 */
#include <chrono>

#include "ScriptedMonitor.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"

namespace {

using namespace std::chrono_literals;
using namespace tintor;

// A write gets five tries, and each failed one is followed by the scaler's pause, the last
// included: 50 ms for MStar and Novatek, 1500 ms for Realtek. Five Realtek failures therefore cost
// 5 x 1500 = 7500 ms and end in -2.
TEST_F(MonitorTest, WriteRetriesWithTheScalerWait) {
    struct Case {
        std::int32_t scaler;
        int failures;
        std::int32_t expected;
        std::chrono::milliseconds waited;
    };
    const Case cases[] = {
        {kScalerMStar, 0, 0, 0ms},        {kScalerMStar, 2, 0, 100ms},      {kScalerRealtek, 2, 0, 3000ms},
        {kScalerMStar, 5, -2, 250ms},     {kScalerRealtek, 5, -2, 7500ms},  {kScalerNovatek, 4, 0, 200ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaler " << c.scaler << ", failures " << c.failures);
        detectScaler(c.scaler);
        monitor.failingWrites = c.failures;
        monitor.writes.clear();
        EXPECT_EQ(Kest_VEDU_SetOpcodeVal(0x10, 42), c.expected);
        EXPECT_EQ(totalWait(), c.waited);
        // Only accepted writes are logged, so a command that succeeds after retries still counts
        // once.
        EXPECT_EQ(monitor.writes.size(), c.expected == 0 ? 1u : 0u);
    }
}

TEST_F(MonitorTest, ReadGivesUpAfterThreeTriesWithZeroes) {
    detectScaler(kScalerMStar);
    monitor.registers[0x10] = 80;
    // Three failures use up the three tries exactly, at 50 ms each. The scripted read leaves
    // garbage in current when it fails, so the zeroes below prove that the engine clears its
    // outputs.
    monitor.failingReads = 3;
    std::uint16_t current = 1;
    std::uint16_t maximum = 1;

    EXPECT_EQ(Kest_VEDU_GetOpcodeVal(0x10, &current, &maximum), -2);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(monitor.reads.size(), 3u);
    EXPECT_EQ(totalWait(), 150ms);

    monitor.failingReads = 2;
    EXPECT_EQ(Kest_VEDU_GetOpcodeVal(0x10, &current, &maximum), 0);
    EXPECT_EQ(current, 80);
}

TEST_F(MonitorTest, WithoutATableBothPrimitivesFailAtOnce) {
    // With the table released there is nothing to retry: the calls fail without a pause, and the
    // read still zeroes its current value.
    monitor.wrapper.ReleaseEngWrapper();
    std::uint16_t current = 9;
    std::uint16_t maximum = 9;
    EXPECT_EQ(Kest_VEDU_SetOpcodeVal(0x10, 1), -2);
    EXPECT_EQ(Kest_VEDU_GetOpcodeVal(0x10, &current, &maximum), -2);
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(monitor.waits.empty());
}

TEST_F(MonitorTest, ScalerDetection) {
    struct Case {
        std::uint16_t registerValue;
        std::int32_t expected;
        std::int32_t recordAfter;
    };
    // Starts from a detected scaler 5: unknown answers keep it.
    const Case cases[] = {{7, 0, 5}, {0, 0, 5}, {19, 19, 19}, {21, 21, 21}, {4, 0, 21}, {9, 9, 9}};
    // The rows share one record and depend on their order: 4 is answered with 0 but leaves the 21
    // that the row before it stored.
    detectScaler(kScalerMStar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registerValue);
        monitor.registers[0xC8] = c.registerValue;
        EXPECT_EQ(Kest_VEDU_GetMonitorScalerModel(), c.expected);
        EXPECT_EQ(m_stMonitorInterface.nScalerType, c.recordAfter);
    }
    EXPECT_EQ(m_stMonitorInterface.wBrightnessCode, 0x10);
    EXPECT_EQ(m_stMonitorInterface.wRedGainCode, 0x16);
    EXPECT_EQ(m_stMonitorInterface.wGreenGainCode, 0x18);
    EXPECT_EQ(m_stMonitorInterface.wBlueGainCode, 0x1A);
    EXPECT_EQ(m_stMonitorInterface.wGammaLUTCode, 0xE6);
    EXPECT_EQ(m_stMonitorInterface.wColorMatrixCode, 0xE7);
}

TEST_F(MonitorTest, MonitorIdentity) {
    detectScaler(kScalerMStar);
    // The top bit of the high byte is the extended flag and the bits below it hold the ID: 0x8A
    // gives the flag and 0x0A = 10, while 0x3F gives 63 without the flag.
    monitor.registers[0xEF] = 0x8A05;
    monitor.registers[0xA1] = 0xFFFF;
    std::uint32_t id = 0;
    bool extended = false;
    EXPECT_EQ(Kest_VEDU_GetMonitorIDWithCheckExtendedID(&id, &extended), 0);
    EXPECT_EQ(id, 10u);
    EXPECT_TRUE(extended);
    EXPECT_EQ(Kest_VEDU_GetExtendedMonitorID(&id), 0);
    // An all-ones register comes back as 0x7FF, so no more than eleven bits reach the caller.
    EXPECT_EQ(id, 0x7FFu);

    monitor.registers[0xEF] = 0x3F00;
    EXPECT_EQ(Kest_VEDU_GetMonitorIDWithCheckExtendedID(&id, &extended), 0);
    EXPECT_EQ(id, 63u);
    EXPECT_FALSE(extended);
}

TEST_F(MonitorTest, RealtekWaitsBeforeIdentityReads) {
    detectScaler(kScalerRealtek);
    std::uint32_t id = 0;
    Kest_VEDU_GetMonitorID(&id);
    EXPECT_EQ(totalWait(), 1050ms);
}

TEST_F(MonitorTest, InitializeStopsAtTheFirstFailingGain) {
    detectScaler(kScalerNovatek);
    // Five failures are spent entirely on the red gain. Had the sequence gone on, green would have
    // succeeded and appeared in writes.
    monitor.failingWrites = 5;
    EXPECT_EQ(Kest_VEDU_Initialize(), -2);
    EXPECT_TRUE(monitor.writes.empty()) << "green and blue are not written";
    EXPECT_EQ(g_nMaxGGain, 50);

    EXPECT_EQ(Kest_VEDU_Initialize(), 0);
    const std::vector<std::pair<std::int32_t, std::uint16_t>> expected{{0x16, 50}, {0x18, 50}, {0x1A, 50}};
    EXPECT_EQ(monitor.writes, expected);
}

TEST_F(MonitorTest, GainsAreClampedAndMovedWithinTheirLimits) {
    detectScaler(kScalerNovatek);
    ASSERT_EQ(Kest_VEDU_Initialize(), 0);
    monitor.writes.clear();
    nCurGGain = 0;

    // A request above the limit is cut, not refused: 70 goes out as 50, and the stored current
    // gain follows the value sent.
    EXPECT_EQ(Kest_VEDU_SetGreenGain(70), 0);
    EXPECT_EQ(monitor.writes.back(), std::make_pair(0x18, std::uint16_t{50}));
    EXPECT_EQ(nCurGGain, 50);

    // Moves start from the value read back from the monitor: 3 - 5 stops at 0, and 58 + 5 stops at
    // 60.
    monitor.registers[0x16] = 3;
    EXPECT_EQ(Kest_VEDU_MoveRedGain(-5), 0);
    EXPECT_EQ(monitor.registers[0x16], 0);
    monitor.registers[0x1A] = 58;
    EXPECT_EQ(Kest_VEDU_MoveBlueGain(5), 0);
    EXPECT_EQ(monitor.registers[0x1A], 60);
    EXPECT_EQ(nCurBGain, 60);

    monitor.writes.clear();
    // Uses up the three read tries, so the move has no start value and must not write.
    monitor.failingReads = 3;
    EXPECT_EQ(Kest_VEDU_MoveRedGain(1), -2) << "no step from a gain that could not be read";
    EXPECT_TRUE(monitor.writes.empty());
}

TEST_F(MonitorTest, MStarWaitsASecondBeforeGainCommands) {
    detectScaler(kScalerMStar);
    Kest_VEDU_SetRedGain(10);
    // MStar adds 1000 ms to the 100 ms that the same gain command takes on STM.
    EXPECT_EQ(totalWait(), 1100ms);
    monitor.waits.clear();
    detectScaler(kScalerSTM);
    Kest_VEDU_SetRedGain(10);
    EXPECT_EQ(totalWait(), 100ms);
}

}  // namespace
