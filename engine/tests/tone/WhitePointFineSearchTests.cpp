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

    // A panel whose white at the reference gains lies on the daylight locus at `temperature`.
    static LinearWhitePanel daylightPanel(double temperature, double zPerBlueUnit) {
        const auto white = targetChromaticityFor(temperature);
        EXPECT_TRUE(white.has_value());
        LinearWhitePanel panel;
        panel.x = white ? white->x : 0.0;
        panel.z = white ? white->z : 0.0;
        panel.zPerBlueUnit = zPerBlueUnit;
        return panel;
    }

    struct Measured {
        std::string state;
        double cct;
    };
    std::vector<Measured> measured;
};

// A step that does not bring its phase's coordinate closer puts only that
// phase's gain back to its best value (B in the blue phase, R in the red
// phase); a compensating gain it moved stays moved. Giving up writes back the
// best R, G, B and brightness, each as last updated: all four with a smaller
// colour-temperature error, best B or best R alone with a closer coordinate of
// its phase. Here every move takes the white further from the target, so the
// start keeps the smallest error and only the red phase's first step improves
// a best value (R, through x, which the red gain does not move on this panel).
TEST_F(FineWhitePointSearch, AStepThatDoesNotHelpPutsBackItsPhasesGainAndGivingUpWritesTheBestGains) {
    constexpr double kZPerBlueUnit = 0.004;  // lowering red and green by one each moves z by this
    struct Case {
        const char* name;
        std::array<int, 3> gains;  // red, green, blue
        double xOffTarget;         // the white's x against the target's
        double zOffTarget;         // in half units of kZPerBlueUnit (one unit of red or green alone)
        const char* firstWrites;
        const char* lastWrites;
        const char* end;
    };
    const Case cases[] = {
        // Too warm, blue at its maximum: the blue phase lowers red, which helps
        // once (z closer) and then overshoots z, so blue (unmoved) is written
        // back and red stays at 48. The red phase's first step (47) brings x
        // closer than its start of 1.0, its second (46) not: red goes back to 47.
        {"blue at its maximum lowers red", {50, 50, 60}, +0.02, -1.4,
         "R=49 R=48 B=60 R=47 R=46 R=47 R=46 B=60 R=45 R=47", "R=47 G=50 B=60", "R=47 G=50 B=60 b=100"},
        // Too cool, blue at its minimum and red at its maximum: both phases lower
        // green, which each phase's put-back leaves where it is.
        {"blue at its minimum, red at its maximum, lowers green", {60, 50, 0}, -0.01, +0.6,
         "G=49 G=48 B=0 G=47 G=46 R=60 G=45 B=0", "R=60 G=50 B=0", "R=60 G=50 B=0 b=100"},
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
            const std::string writes = gainWrites(monitor.writes);
            EXPECT_EQ(writes.substr(0, std::string(c.firstWrites).size()), c.firstWrites);
            const std::string last(c.lastWrites);
            ASSERT_GE(writes.size(), last.size());
            EXPECT_EQ(writes.substr(writes.size() - last.size()), last) << writes;
            ASSERT_FALSE(monitor.writes.empty());
            EXPECT_EQ(monitor.writes.back(), (std::pair<std::int32_t, std::uint16_t>{
                                                 m_stMonitorInterface.wBrightnessCode, 100}))
                << "the best brightness is written last";
            EXPECT_EQ(state(monitor.registers), c.end);
            // The result is the colour temperature of the last reading, which is not of that state.
            ASSERT_FALSE(measured.empty());
            EXPECT_NEAR(cct, measured.back().cct, 1e-6);
            EXPECT_NE(measured.back().state, c.end);
        }
    }
}

// The Quarnet variant leaves a 9300 K white within 150 K as it is and returns
// without writing the result; the plain variant starts stepping.
TEST_F(FineWhitePointSearch, TheQuarnetVariantLeavesANearly9300KWhiteWithoutWritingTheResult) {
    const LinearWhitePanel panel = daylightPanel(9500.0, 0.004);
    for (const bool isQuarnet : {true, false}) {
        SCOPED_TRACE(isQuarnet ? "Quarnet variant" : "plain variant");
        usePanel(panel);
        double cct = -1.0;
        const std::int32_t result = isQuarnet
                                        ? Kest_VEDU_WhitePoint_FineSearch_Quarnet(255, 255, 255, 9300, &cct, {}, 100.0)
                                        : Kest_VEDU_WhitePoint_FineSearch(9300, &cct, {}, 100.0);
        EXPECT_EQ(result, 0);
        ASSERT_FALSE(measured.empty());
        ASSERT_GT(std::fabs(measured.front().cct - 9300.0), 70.0);
        ASSERT_LT(std::fabs(measured.front().cct - 9300.0), 150.0);
        if (isQuarnet) {
            EXPECT_EQ(cct, -1.0) << "the result is not written";
            EXPECT_TRUE(monitor.writes.empty());
            EXPECT_EQ(measured.size(), 1U);
        } else {
            EXPECT_NE(cct, -1.0);
            EXPECT_FALSE(gainWrites(monitor.writes).empty());
        }
    }
}

// A first reading 70 to 101 K off the target goes straight to the fine search,
// and the result then holds that first reading's colour temperature, not the
// fine search's. The panel's light follows the gains, so the range finding
// keeps the gain limits, and one blue unit moves the white about 7 K.
TEST_F(FineWhitePointSearch, AFirstReadingCloseToTheTargetReportsItsOwnColourTemperatureAfterTheFineSearch) {
    LinearWhitePanel panel = daylightPanel(6415.0, 0.001);
    panel.luminancePerGainUnit = 2.0;
    usePanel(panel);
    double cct = 0.0;
    ASSERT_EQ(Kest_VEDU_AdjustWhitePoint(6500, &cct, {}, 100.0), 0);
    EXPECT_EQ(g_nMaxRGain, 60) << "the limits stay";
    EXPECT_EQ(g_nMaxBGain, 60);

    const Measured* first = nullptr;  // the reading at gains 50, 50, 50 after the range finding
    for (const auto& m : measured) {
        if (m.state == "R=50 G=50 B=50 b=100") first = &m;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_GE(std::fabs(first->cct - 6500.0), 70.0);
    ASSERT_LT(std::fabs(first->cct - 6500.0), 101.0);
    EXPECT_LT(std::fabs(measured.back().cct - 6500.0), 70.0) << "the fine search reached the target";
    EXPECT_NEAR(cct, first->cct, 1e-6);
}

}  // namespace
