#include <cmath>
#include <string>

#include "../monitor/ScriptedMonitor.h"
#include "WhitePointTestPanel.h"
#include "frame/RunGlobals.h"
#include "monitor/BrightnessAndGains.h"
#include "tone/WhitePointMeasurement.h"
#include "tone/WhitePointSearch.h"

namespace {

using namespace tintor;

TEST(WhitePointStep, MakeStepRoundsHalvesAwayFromZeroAndClips) {
    struct Case {
        double error, perUnit;
        std::int32_t expected;
    };
    const Case cases[] = {{2.5, 1.0, 3},   {-2.5, 1.0, -3}, {7.9, 1.0, 5},  {-40.0, 2.0, -5},
                          {0.0, 1.0, 0},   {0.49, 1.0, 0},  {1.0, 0.0, 0},  {1.0, -0.5, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.error << " / " << c.perUnit);
        EXPECT_EQ(WP_MakeStep(c.error, c.perUnit), c.expected);
    }
    EXPECT_EQ(WP_ClipStep(6), 5);
    EXPECT_EQ(WP_ClipStep(-6), -5);
    EXPECT_EQ(WP_ClipStep(4), 4);
}

// The coarse step procedures on a panel whose chromaticity is linear in the
// gains, all gains limited to 0..60, aiming at 6500 K.
class CoarseWhitePointStep : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        detectScaler(kScalerMStar);
        g_bCheckMinBrightness = g_bCheckMaxBrightness = g_bSteadyBrightness = false;
        m_bFineMeasure = false;
        g_nMinRGain = g_nMinGGain = g_nMinBGain = 0;
        g_nMaxRGain = g_nMaxGGain = g_nMaxBGain = 60;
    }
    void TearDown() override {
        Kest_VEDU_Initialize();
        MonitorTest::TearDown();
    }
};

// The new sensitivity is the coordinate's change over the step as the limit
// branches leave it (the panel moves z by the blue change less the mean change
// of red and green, x likewise with red). A step left at 0 keeps the sensitivity.
TEST_F(CoarseWhitePointStep, LimitBranchesMoveTheCompensatingGainsAndDivideByTheStepTheyLeave) {
    constexpr double kBluePerUnit = 0.02;  // z per blue unit
    constexpr double kRedPerUnit = 0.01;   // x per red unit
    struct Case {
        const char* name;
        bool isRed;                 // the red procedure, else the blue one
        std::array<int, 3> gains;   // red, green, blue at the start
        int firstStep;              // what the first reading asks for
        double sensitivityBefore;   // in units of the panel's true change per unit
        const char* writes;
        std::uint32_t limitFlag;
        double sensitivityAfter;
    };
    const Case cases[] = {
        {"blue within the limits", false, {50, 50, 50}, 3, 1.0, "B=53", 0, 1.0},
        // B +1, G and R -2 each: z moves 1 + 2 units over the 4 left of the step.
        {"blue runs over its maximum", false, {2, 2, 59}, 5, 1.0, "B=60 G=0 R=0", 1, 3.0 / 4.0},
        // G -3, R -1: 2 units over the step of 3.
        {"blue at its maximum, red floored", false, {1, 3, 60}, 3, 1.0, "G=0 R=0", 1, 2.0 / 3.0},
        // B -2, R and G +2: -4 units over the step of -2 left to the minimum.
        {"blue runs under its minimum", false, {58, 58, 2}, -5, 1.0, "B=0 R=60 G=60", 1, 2.0},
        {"blue at its minimum, the others at their maxima", false, {60, 60, 0}, -3, 0.8, "B=0 R=60 G=60", 1, 0.8},
        // R +2, B and G -2: 4 units over 3.
        {"red runs over its maximum", true, {58, 2, 2}, 5, 1.0, "R=60 B=0 G=0", 1, 4.0 / 3.0},
        {"red at its maximum, blue floored", true, {60, 3, 1}, 3, 1.0, "B=0 G=0", 1, 2.0 / 3.0},
        {"red runs under its minimum", true, {2, 58, 58}, -5, 1.0, "R=0 B=60 G=60", 1, 2.0},
    };
    const auto target = targetChromaticityFor(6500.0);
    ASSERT_TRUE(target.has_value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double perUnit = c.isRed ? kRedPerUnit : kBluePerUnit;
        double& sensitivity = c.isRed ? dx_r_move : dz_b_move;
        sensitivity = c.sensitivityBefore * perUnit;
        (c.isRed ? dx_r_move_init : dz_b_move_init) = 0.5 * perUnit;  // what a fall-back would show

        // The first reading lies (firstStep + 0.1) sensitivities off the target on the driven coordinate.
        const double offset = (c.firstStep + (c.firstStep > 0 ? 0.1 : -0.1)) * sensitivity;
        LinearWhitePanel panel;
        panel.referenceGains = c.gains;
        panel.x = c.isRed ? target->x - offset : target->x;
        panel.z = c.isRed ? target->z : target->z - offset;
        (c.isRed ? panel.xPerRedUnit : panel.zPerBlueUnit) = perUnit;
        int measurements = 0;
        monitor.panel = [&](const std::map<std::int32_t, std::uint16_t>& registers) {
            ++measurements;
            return panel(registers);
        };
        const auto& codes = m_stMonitorInterface;
        monitor.registers[codes.wRedGainCode] = static_cast<std::uint16_t>(c.gains[0]);
        monitor.registers[codes.wGreenGainCode] = static_cast<std::uint16_t>(c.gains[1]);
        monitor.registers[codes.wBlueGainCode] = static_cast<std::uint16_t>(c.gains[2]);
        nCurRGain = c.gains[0];
        nCurGGain = c.gains[1];
        nCurBGain = c.gains[2];
        monitor.writes.clear();

        double cct = 0.0;
        std::uint32_t limitFlag = 0;
        const std::int32_t result = c.isRed ? Kest_VEDU_AdjustWhitePoint_Red(6500, &cct, &limitFlag)
                                            : Kest_VEDU_AdjustWhitePoint_Blue(6500, &cct, &limitFlag);
        ASSERT_EQ(result, 0);
        EXPECT_EQ(gainWrites(monitor.writes), c.writes);
        EXPECT_EQ(measurements, 2) << "one move";
        EXPECT_EQ(limitFlag, c.limitFlag);
        EXPECT_NEAR(sensitivity / perUnit, c.sensitivityAfter, 1e-6);
    }
}

}  // namespace
