#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "WhitePointTestPanel.h"
#include "frame/RunGlobals.h"
#include "monitor/BrightnessAndGains.h"
#include "tone/WhitePointMeasurement.h"
#include "tone/WhitePointSearch.h"

namespace {

using namespace tintor;

// McCamy's colour temperature of a reading.
double mcCamy(const std::array<double, 3>& xyz) {
    const double sum = xyz[0] + xyz[1] + xyz[2];
    const double n = (xyz[0] / sum - 0.3320) / (xyz[1] / sum - 0.1858);
    return -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
}

// The fine search on a scripted panel at full brightness (no brightness hold),
// default gain limits, aiming at 6500 K; every measured state is kept.
class FineWhitePointSearch : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        detectScaler(kScalerMStar);
        Kest_VEDU_Initialize();
        g_bCheckMinBrightness = g_bCheckMaxBrightness = g_bSteadyBrightness = false;
        m_bFineMeasure = false;
        monitor.registers[m_stMonitorInterface.wBrightnessCode] = 100;
    }
    void TearDown() override {
        Kest_VEDU_Initialize();
        MonitorTest::TearDown();
    }
    void usePanel(const LinearWhitePanel& panel) {
        const auto& codes = m_stMonitorInterface;
        monitor.registers[codes.wRedGainCode] = static_cast<std::uint16_t>(panel.referenceGains[0]);
        monitor.registers[codes.wGreenGainCode] = static_cast<std::uint16_t>(panel.referenceGains[1]);
        monitor.registers[codes.wBlueGainCode] = static_cast<std::uint16_t>(panel.referenceGains[2]);
        monitor.writes.clear();
        measured.clear();
        monitor.panel = [this, panel](const std::map<std::int32_t, std::uint16_t>& registers) {
            const auto xyz = panel(registers);
            measured.push_back({state(registers), mcCamy(xyz)});
            return xyz;
        };
    }
    static std::string state(const std::map<std::int32_t, std::uint16_t>& registers) {
        const auto& codes = m_stMonitorInterface;
        const auto value = [&](std::uint16_t code) { return std::to_string(registers.at(code)); };
        return "R=" + value(codes.wRedGainCode) + " G=" + value(codes.wGreenGainCode) +
               " B=" + value(codes.wBlueGainCode) + " b=" + value(codes.wBrightnessCode);
    }
    std::int32_t search(bool isQuarnet, double& cct) {
        return isQuarnet ? Kest_VEDU_WhitePoint_FineSearch_Quarnet(255, 255, 255, 6500, &cct, {}, 100.0)
                         : Kest_VEDU_WhitePoint_FineSearch(6500, &cct, {}, 100.0);
    }

    struct Measured {
        std::string state;
        double cct;
    };
    std::vector<Measured> measured;
};

TEST_F(FineWhitePointSearch, AStepThatMovedACompensatingGainIsUndoneAndGivingUpLeavesTheBestMeasuredState) {
    constexpr double kZPerBlueUnit = 0.004;  // lowering red and green by one each moves z by this
    struct Case {
        const char* name;
        std::array<int, 3> gains;  // red, green, blue
        double xOffTarget;         // the white's x against the target's
        double zOffTarget;         // in half units of kZPerBlueUnit (one unit of red or green alone)
        const char* firstWrites;
    };
    const Case cases[] = {
        // Too warm, blue at its maximum: red goes down instead; the second step
        // overshoots z and red comes back, then the red phase moves red itself.
        {"blue at its maximum lowers red", {50, 50, 60}, +0.02, -1.4, "R=49 R=48 R=49 R=48 R=47 R=48"},
        // Too cool, blue at its minimum and red at its maximum: green goes down
        // and comes back the same way.
        {"blue at its minimum, red at its maximum, lowers green", {60, 50, 0}, -0.01, +0.6,
         "G=49 G=48 G=49 G=48 G=47 G=48"},
    };
    const auto target = targetChromaticityFor(6500.0);
    ASSERT_TRUE(target.has_value());
    for (const bool isQuarnet : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (isQuarnet ? ", Quarnet variant" : ", plain variant"));
            LinearWhitePanel panel;
            panel.referenceGains = c.gains;
            panel.x = target->x + c.xOffTarget;
            panel.z = target->z + c.zOffTarget * kZPerBlueUnit / 2.0;
            panel.zPerBlueUnit = kZPerBlueUnit;
            usePanel(panel);

            double cct = 0.0;
            EXPECT_EQ(search(isQuarnet, cct), 0) << "giving up short of the target is no failure";
            EXPECT_EQ(gainWrites(monitor.writes).substr(0, std::string(c.firstWrites).size()), c.firstWrites);

            // Given up: the monitor holds the measured state closest to the target,
            // and the result is the colour temperature of the last reading.
            ASSERT_FALSE(measured.empty());
            const Measured* best = &measured.front();
            for (const auto& m : measured) {
                if (std::fabs(m.cct - 6500.0) < std::fabs(best->cct - 6500.0)) best = &m;
            }
            EXPECT_EQ(state(monitor.registers), best->state);
            EXPECT_NEAR(cct, measured.back().cct, 1e-6);
            EXPECT_GT(std::fabs(best->cct - 6500.0), 70.0);
        }
    }
}

}  // namespace
