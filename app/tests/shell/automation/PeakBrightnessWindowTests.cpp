#include "EventsTestKit.h"

#include "AutomationTestBench.h"
#include "facade/PeakBrightness.h"
#include "shell/events/DisplayChangeDebounce.h"

namespace automation_test {
namespace {

// The HDR target's peak brightness as the flow reads it through the facade,
// while the application delegate's 15 s display-change window is open.
class PeakBrightnessWindowTest : public FlowBench {
protected:
    app::facade::PeakBrightness peak{{[this] { return debounce().isDisplayChangeTriggered(); },
                                      [this](unsigned int* nits, _T_E_PICTUREMODE) {
                                          ++monitorReads;
                                          *nits = monitorPeak;
                                          return 0;
                                      },
                                      {}}};

    app::events::DisplayChangeDebounce& debounce() { return bench.coordinator.debounce(); }

    std::unique_ptr<app::automation::AutoCalibrationFlow> makeFlow() {
        auto p = ports();
        p.getPeakBrightness = [this](std::int32_t mode) { return peak.getPeakBrightness(mode); };
        return std::make_unique<app::automation::AutoCalibrationFlow>(p, *preferences, bench.timer);
    }

    events_test::EventsBench bench;
    unsigned int monitorPeak = 0x101;
    int monitorReads = 0;
};

TEST_F(PeakBrightnessWindowTest, WithinFifteenSecondsOfAReconfigurationTheValueIsWrittenEvenWhenTheMonitorHasIt) {
    savedTargets->calibrationMode = eCalibrationModeHDR;
    savedTargets->iPeakBrightnessOption = 4;  // 0x101 written; the monitor has it already
    auto flow = makeFlow();

    debounce().displayReconfigurationCallback(0x1);
    bench.advance(14s);
    flow->openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(monitorReads, 0);  // read as 0 without asking the monitor
    EXPECT_EQ(count("writePeak 5 257"), 1);
    EXPECT_TRUE(flow->isAutoCalibrationInteruptedDueToSetPeakBrightness());
    flow->startAutoCalibrationAfterSetPeakBrightnessDisplayChange();
    flow->handlePellWindowStateForAutoCalibration();

    bench.advance(1100ms);  // 15.1 s after the reconfiguration
    flow->openCalibrationProcessViewForAutoCalibration();  // the second of a pair: skipped
    calls.clear();
    flow->openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(monitorReads, 1);
    EXPECT_EQ(count("background"), 0);
    EXPECT_EQ(calls.back(), "openRunScreen");
}

}  // namespace
}  // namespace automation_test
