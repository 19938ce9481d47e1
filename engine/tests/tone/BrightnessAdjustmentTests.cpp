/*
 * Runs the brightness adjustment against a scripted monitor that returns queued readings and
 * records writes. The adjustment reads the luminance at the top, middle and bottom levels, which
 * must fall strictly, then settles at an end or searches between two levels for the target. The
 * order of the queued luminances therefore has to match the order of the levels written.
 */
#include <cstdint>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "tone/BrightnessAdjustment.h"

namespace {

using namespace tintor;

class BrightnessAdjustment : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        detectScaler(kScalerSTM);
        g_nMaxLightness = 400.0;
        g_nMinLightness = 0.0;
        g_bSteadyBrightness = false;
    }
    // Queues white readings with the given luminances.
    void queueLuminances(const std::vector<double>& luminances) {
        // Y carries the luminance under test; X and Z only keep a plausible white ratio.
        for (const double y : luminances) monitor.readings.push_back({y * 0.95, y, y * 1.05});
    }
    // Keeps the writes to opcode 0x10 in the order sent, so other commands do not disturb the
    // comparisons.
    std::vector<std::uint16_t> brightnessWrites() const {
        std::vector<std::uint16_t> levels;
        for (const auto& [opcode, value] : monitor.writes) {
            if (opcode == 0x10) levels.push_back(value);
        }
        return levels;
    }
};

TEST_F(BrightnessAdjustment, RangeReadingsGiveTheRoundedOutputs) {
    // The readings are top, middle, bottom, then the top again once the level has settled there.
    // 201.4 and 1.4 round to 201 and 1.
    queueLuminances({201.4, 100.0, 1.4, 201.4});
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
    ASSERT_EQ(Kest_VEDU_AdjustBrightness(&maximum, &minimum, false, {}, 1000.0), 0);
    EXPECT_EQ(maximum, 201u);
    EXPECT_EQ(minimum, 1u);
    EXPECT_EQ(brightnessWrites(), (std::vector<std::uint16_t>{100, 50, 0, 100})) << "1000 asks for the top level";
    EXPECT_FALSE(g_bCheckMaxBrightness);
    EXPECT_FALSE(g_bCheckMinBrightness);
}

TEST_F(BrightnessAdjustment, RangeMustFallStrictly) {
    struct Case {
        const char* name;
        std::vector<double> readings;
    };
    // The first case does fall strictly and is refused for its top of 2000 alone. Three readings
    // are enough, as no search starts.
    const Case cases[] = {
        {"top at 2000", {2000.0, 100.0, 1.0}},
        {"middle not below top", {300.0, 300.0, 1.0}},
        {"bottom above middle", {300.0, 100.0, 120.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.readings.clear();
        queueLuminances(c.readings);
        std::uint32_t maximum = 0;
        std::uint32_t minimum = 0;
        EXPECT_EQ(Kest_VEDU_AdjustBrightness(&maximum, &minimum, false, {}, 120.0), -21);
    }
}

TEST_F(BrightnessAdjustment, TargetOutsideTheRangeSettlesAtAnEnd) {
    queueLuminances({300.0, 150.0, 10.0, 300.0});
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
    ASSERT_EQ(Kest_VEDU_AdjustBrightness(&maximum, &minimum, true, {}, 350.0), 0);
    // With the third argument true the levels run from 0 to 255 with 128 as the middle, instead of
    // 0, 50 and 100.
    EXPECT_EQ(brightnessWrites(), (std::vector<std::uint16_t>{255, 128, 0, 255}));
    EXPECT_EQ(maximum, 300u);
}

TEST_F(BrightnessAdjustment, SecantSearchStopsWithinHalfTheTolerance) {
    // Readings: range, then the search converging on 120 from the middle..top bracket.
    queueLuminances({300.0, 150.0, 10.0, 118.0, 120.6});
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
    ASSERT_EQ(Kest_VEDU_AdjustBrightness(&maximum, &minimum, false, {}, 120.0), 0);
    // bottom..middle bracket: f = 0 + 50 * (120 - 10) / 140 = 39.28 -> 39; then between 39.28 and 50.
    const auto levels = brightnessWrites();
    ASSERT_GE(levels.size(), 5u);
    // Level 39 reads 118, which is 2 off and not close enough. The line from there to 150 at level
    // 50 gives 39 + 11 * 2 / 32 = 39.7 for the next step, whose 120.6 ends the search.
    EXPECT_EQ(levels[3], 39);
    EXPECT_EQ(levels.back(), levels[4]) << "the last level was the best one; nothing rewritten";
}

TEST_F(BrightnessAdjustment, AFailedWriteIsACommandFailure) {
    monitor.failingWrites = 5;
    // A good reading is queued so that the failed write is the only cause; it has its own code,
    // -22, apart from the -21 of a bad range.
    queueLuminances({300.0});
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
    EXPECT_EQ(Kest_VEDU_AdjustBrightness(&maximum, &minimum, false, {}, 120.0), -22);
}

}  // namespace
