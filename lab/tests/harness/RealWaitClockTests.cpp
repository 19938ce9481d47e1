#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/RealWaitClock.h"
#include "lab/instruments/VirtualInstrument.h"
#include "platform/Clock.h"

namespace lab {
namespace {

using namespace std::chrono_literals;

// The default lab does not wait (time scale 0): the clock still adds up every
// wait and measuring time at its nominal length.
TEST(RealWaitClock, AddsUpTheWaitsAndMeasuringTimesOfARunAsTheEngineMakesThem) {
    LabApplication lab(lab::testing::defaultLab());
    ASSERT_EQ(platform::Clock::timeScale(), 0.0);
    DIRIEngWrapper wrapper;
    lab.fillCallbacks(wrapper);
    CalibratorOutputInformation reading{};

    ASSERT_EQ(wrapper.pfnCalibrationMeasurementTime(&lab, 0.5F), 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(wrapper.pfnMeasureDisplayPatch(&lab, &reading), 0);  // 1.5 s
    ASSERT_EQ(wrapper.pfnInitializeMonitorParams(&lab, MonitorParameters{}), 0);             // 1 s
    // A test observer set and cleared meanwhile, as device-sequence tests do, takes nothing away.
    platform::Clock::setWaitObserver([](platform::Clock::Duration) {});
    platform::Clock::sleepFor(3s);
    platform::Clock::setWaitObserver({});
    lab.instrument().setMeasuringTime(0.25);
    ASSERT_TRUE(lab.instrument().measure().has_value());  // 0.25 s
    lab.instrument().setFailing(true);
    EXPECT_FALSE(lab.instrument().measure().has_value()) << "a failed reading still integrated";  // 0.25 s
    platform::Clock::sleepFor(-2s);  // no wait at all

    EXPECT_EQ(lab.realWaits().elapsed(), 6s);
}

TEST(RealWaitClock, CountsFromItsMakingOnEveryThread) {
    platform::ScopedTimeScale noWaiting(0.0);
    platform::Clock::sleepFor(10min);
    RealWaitClock clock;
    EXPECT_EQ(clock.elapsed(), 0s);
    std::thread run([] {
        for (int i = 0; i < 100; ++i) platform::Clock::sleepFor(1500ms);
    });
    platform::Clock::sleepFor(30s);
    run.join();
    EXPECT_EQ(clock.elapsed(), 180s);
}

}  // namespace
}  // namespace lab
