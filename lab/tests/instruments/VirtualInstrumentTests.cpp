/*
 * Checks an instrument that reads the light of a virtual monitor, using a fixture that gives each
 * test a monitor built from the default lab. A test sets a host patch, takes measurements and
 * compares them with the monitor's own emission, with the ambient level or with a second
 * instrument. The instrument's switches (off screen, failing) act on later readings only, so patch
 * and switches have to be set before the reading they are meant for. The log and the counter are
 * then used to see that failed readings are recorded too.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/Clock.h"

namespace lab {
namespace {

class VirtualInstrumentTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the zero time scale is in place
    // before the monitor exists and outlives it.
    platform::ScopedTimeScale noWaiting{0.0};
    LabDescription description = lab::testing::defaultLab();
    std::shared_ptr<VirtualMonitor> monitor = std::make_shared<VirtualMonitor>(description);
};

TEST_F(VirtualInstrumentTest, ReadsWhatTheMonitorEmitsWithSmallNoiseThatTheSeedRepeats) {
    monitor->setHostPatch({255, 255, 255});
    const Xyz truth = monitor->emissionAt(description.instrument.position);
    VirtualInstrument first(monitor, description.instrument);
    VirtualInstrument second(monitor, description.instrument);
    bool anyDifference = false;
    // Both instruments are read in step, because the seed repeats a sequence: only the readings at
    // the same position can be equal.
    for (int i = 0; i < 20; ++i) {
        const Xyz a = first.measure().value();
        const Xyz b = second.measure().value();
        EXPECT_DOUBLE_EQ(a.Y, b.Y) << "same seed, same readings";
        EXPECT_NEAR(a.Y, truth.Y, truth.Y * 0.01);
        EXPECT_NEAR(a.X, truth.X, truth.X * 0.01);
        // One deviating reading is enough. Without this check an instrument that ignored its noise
        // settings would pass the two tolerance checks above.
        anyDifference = anyDifference || a.Y != truth.Y;
    }
    EXPECT_TRUE(anyDifference) << "the readings carry noise";

    InstrumentDescription otherSeed = description.instrument;
    otherSeed.seed += 1;
    VirtualInstrument third(monitor, otherSeed);
    // The first two instruments have already used up twenty readings, so a fresh one is built to
    // compare first reading with first reading.
    VirtualInstrument fourth(monitor, description.instrument);
    EXPECT_NE(third.measure()->Y, fourth.measure()->Y);
}

TEST_F(VirtualInstrumentTest, OffTheScreenItReadsOnlyTheSmallAmbientLight) {
    monitor->setHostPatch({255, 255, 255});
    // With both noise terms at zero the readings can be compared exactly with the ambient
    // luminance.
    description.instrument.relativeNoise = 0.0;
    description.instrument.absoluteNoise = 0.0;
    VirtualInstrument instrument(monitor, description.instrument);
    const double onScreen = instrument.measure()->Y;
    instrument.setOffScreen(true);
    const double white = instrument.measure()->Y;
    monitor->setHostPatch({0, 0, 0});
    const double black = instrument.measure()->Y;
    EXPECT_DOUBLE_EQ(white, description.instrument.ambientLuminance);
    EXPECT_DOUBLE_EQ(black, white) << "white and black look the same off the screen";
    EXPECT_GT(onScreen, 100.0 * white);
}

TEST_F(VirtualInstrumentTest, FailingInstrumentGivesNoReadingUntilSwitchedBack) {
    monitor->setHostPatch({255, 255, 255});
    VirtualInstrument instrument(monitor, description.instrument);
    instrument.setFailing(true);
    EXPECT_FALSE(instrument.measure().has_value());
    instrument.setFailing(false);
    EXPECT_TRUE(instrument.measure().has_value());
    // The failed attempt counts as a measurement as well: one failed plus one good reading make 2.
    EXPECT_EQ(instrument.measurementCount(), 2);
}

// The log names what the screen showed at each reading, failed ones included.
TEST_F(VirtualInstrumentTest, LogsWhatTheScreenShowedAtEachReading) {
    VirtualInstrument instrument(monitor, description.instrument);
    monitor->setHostPatch({255, 128, 0});
    instrument.measure();
    instrument.setOffScreen(true);
    monitor->setHostPatch({1, 2, 3});
    instrument.measure();
    instrument.setOffScreen(false);
    instrument.setFailing(true);
    monitor->setHostPatch({4, 5, 6});
    EXPECT_FALSE(instrument.measure().has_value());
    const std::vector<MeasuredScreen> log = instrument.measurementLog();
    ASSERT_EQ(log.size(), 3U);
    const struct {
        int red, green, blue;
        bool offScreen;
    } expected[] = {{255, 128, 0, false}, {1, 2, 3, true}, {4, 5, 6, false}};
    // The size assertion above keeps this loop inside the three expected entries.
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].red, expected[i].red);
        EXPECT_EQ(log[i].green, expected[i].green);
        EXPECT_EQ(log[i].blue, expected[i].blue);
        EXPECT_EQ(log[i].offScreen, expected[i].offScreen);
        EXPECT_FALSE(log[i].internalPattern);
    }
}

TEST_F(VirtualInstrumentTest, KeepsOnlyPlausibleMeasuringTimes) {
    VirtualInstrument instrument(monitor, description.instrument);
    instrument.setMeasuringTime(5.0);
    // NaN compares false with any number, so a range check has to reject it explicitly or by its
    // form. The 5.0 set before must survive all four values.
    for (const double bad : {-1.0, std::nan(""), static_cast<double>(INFINITY), 3600.0}) instrument.setMeasuringTime(bad);
    EXPECT_DOUBLE_EQ(instrument.measuringTime(), 5.0);
}

}  // namespace
}  // namespace lab
