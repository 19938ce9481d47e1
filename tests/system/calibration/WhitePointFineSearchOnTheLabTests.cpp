#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../LabFixture.h"
#include "frame/RunGlobals.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/MonitorInterface.h"
#include "tone/WhitePointSearch.h"

namespace {

using namespace tintor;

// McCamy's colour temperature, computed here from the instrument's XYZ.
double mcCamy(const lab::Xyz& xyz) {
    const double sum = xyz.X + xyz.Y + xyz.Z;
    const double n = (xyz.X / sum - 0.3320) / (xyz.Y / sum - 0.1858);
    return -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
}

// Red, green and blue gains and the brightness level the lab's monitor holds.
struct MonitorState {
    std::uint16_t red = 0, green = 0, blue = 0, brightness = 0;
    bool operator==(const MonitorState&) const = default;
};

std::string describe(const MonitorState& s) {
    return "R=" + std::to_string(s.red) + " G=" + std::to_string(s.green) + " B=" + std::to_string(s.blue) +
           " b=" + std::to_string(s.brightness);
}

MonitorState stateOf(lab::VirtualMonitor& monitor) {
    const auto read = [&](std::uint8_t opcode) {
        std::uint16_t current = 0;
        std::uint16_t maximum = 0;
        monitor.readRegister(opcode, current, maximum);
        return current;
    };
    return {read(0x16), read(0x18), read(0x1A), read(0x10)};
}

// The default lab (native white near 7000 K) with the fine search called
// directly; the state of the monitor at every measurement is logged.
class FineSearchOnTheLab : public LabFixture {
protected:
    void SetUp() override {
        openLab();
        ASSERT_EQ(Kest_VEDU_GetMonitorScalerModel(), kScalerMStar);
        ASSERT_EQ(Kest_VEDU_Initialize(), 0);
        g_bCheckMinBrightness = g_bCheckMaxBrightness = g_bSteadyBrightness = false;
        m_bFineMeasure = false;
        measuredStates = &states;
        wrapper->pfnMeasureDisplayPatch = [](void* context, CalibratorOutputInformation* reading) {
            auto& app = *static_cast<lab::LabApplication*>(context);
            measuredStates->push_back(stateOf(app.monitor()));
            return app.measure(reading);
        };
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    }
    void TearDown() override {
        Kest_VEDU_Initialize();
        measuredStates = nullptr;
        LabFixture::TearDown();
    }

    static inline std::vector<MonitorState>* measuredStates = nullptr;
    std::vector<MonitorState> states;
};

TEST_F(FineSearchOnTheLab, GivingUpWithBluePinnedIsNoFailureAndLeavesAMeasuredStateOffTarget) {
    struct Case {
        const char* name;
        bool isQuarnet;
        double targetLuminance;  // cd/m^2; the plain variant holds it with brightness steps
    };
    const Case cases[] = {
        {"plain variant, luminance within reach", false, 200.0},
        {"plain variant, luminance out of reach", false, 400.0},
        {"Quarnet variant", true, 200.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Blue at its maximum and red allowed down to 44 only: 9300 K is out of reach.
        ASSERT_EQ(Kest_VEDU_Initialize(), 0);
        g_nMaxBGain = 50;
        g_nMinRGain = 44;
        ASSERT_EQ(Kest_VEDU_SetBrightness(60), 0);
        states.clear();

        double reportedCct = 0.0;
        const std::int32_t result =
            c.isQuarnet
                ? Kest_VEDU_WhitePoint_FineSearch_Quarnet(255, 255, 255, 9300, &reportedCct, {}, c.targetLuminance)
                : Kest_VEDU_WhitePoint_FineSearch(9300, &reportedCct, {}, c.targetLuminance);
        EXPECT_EQ(result, 0) << "a search that gives up at its best gains does not fail";

        const MonitorState left = stateOf(application->monitor());
        bool wasMeasured = false;
        for (const auto& s : states) wasMeasured = wasMeasured || s == left;
        EXPECT_TRUE(wasMeasured) << describe(left) << " was never measured";
        EXPECT_EQ(left.blue, 50) << "blue stays pinned";
        EXPECT_GT(states.size(), 20u) << "the search moved and measured";

        // The white the monitor is left with misses the target, as the
        // instrument shows; the reported colour temperature is the last reading's.
        application->showHostPatch(255, 255, 255);
        const auto reading = application->instrument().measure();
        ASSERT_TRUE(reading.has_value());
        EXPECT_GT(std::fabs(mcCamy(*reading) - 9300.0), 70.0) << describe(left);
        EXPECT_GT(std::fabs(reportedCct - 9300.0), 70.0);
    }
}

}  // namespace
