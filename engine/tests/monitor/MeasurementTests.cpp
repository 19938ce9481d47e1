/*
 * Checks which sensor readings the engine accepts for the patch on screen. A test shows a patch,
 * queues XYZ readings in the scripted monitor and calls the measurement, whose result is 0 for an
 * accepted reading and -1 for a rejected one. The verdict depends on the patch drawn last and on
 * global switches, brightness limits and the previous Y. These globals outlive a test, so the
 * fixture resets its switches and previous Y before each one.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScriptedMonitor.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/NotificationCenter.h"

namespace {

using namespace tintor;

// Starts each test with the optional checks off and a mid-grey patch, so a test turns on just the
// rule it is about.
class Measurement : public MonitorTest {
protected:
    void SetUp() override {
        // The base must run first, since showPatch below already draws through the installed
        // callback table.
        MonitorTest::SetUp();
        m_bFineMeasure = false;
        g_bCheckMaxBrightness = g_bCheckMinBrightness = g_bSteadyBrightness = false;
        g_bLightnessRangeMeasured = false;
        g_dPrevY = 0.0;
        showPatch(128, 128, 128);
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on after recording the
    // failure.
    void showPatch(int red, int green, int blue) { ASSERT_EQ(Kest_VEDU_DrawPatch(red, green, blue, {}), 0); }
    std::int32_t measure(double& x, double& y, double& z) { return Kest_VEDU_MeasureSensor(&x, &y, &z); }
};

TEST_F(Measurement, FineMeasurementTakesTheMedianReading) {
    m_bFineMeasure = true;
    // The median is chosen by Y and its whole triple is returned: Y sorts to 10, 11, 12, so the
    // third reading wins. Medians taken per component would give X = 2 and Z = 4, a colour that
    // was never measured.
    monitor.readings = {{1, 10, 3}, {2, 12, 4}, {5, 11, 6}};
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(measure(x, y, z), 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 11);
    EXPECT_EQ(z, 6);
}

TEST_F(Measurement, FineMeasurementOnlyForShortMeasuringTimes) {
    m_bFineMeasure = true;
    showPatch(0, 0, 0);  // 5 s patch: one reading
    monitor.readings = {{1, 10, 3}, {2, 12, 4}, {5, 11, 6}};
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(measure(x, y, z), 0);
    // The first queued reading comes back as it is; a median of three would have given 11.
    EXPECT_EQ(y, 10);
}

TEST_F(Measurement, NegativeComponentsBecomeZero) {
    monitor.readings = {{-0.5, 0.2, -1}};
    // Starting from 1 shows that the zeroes were written by the call.
    double x = 1, y = 1, z = 1;
    ASSERT_EQ(measure(x, y, z), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
}

TEST_F(Measurement, PlausibilityRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* rule;
        std::array<int, 3> patch;
        std::array<double, 3> reading;
        bool checkMax, checkMin, steady;
        double previousY;
        std::int32_t expected;
    };
    // A white patch has its own limits: Y values of 1 and 3000.5 are refused, and so is a
    // largest-to-smallest ratio of 210 / 3.9 = 53.8. With the limits set in the loop, the optional
    // bounds are 1.4 x 400 = 560, which is still accepted, and 0.6 x 10 = 6. The steady check
    // refuses 49 and 201 after a previous Y of 100 but takes 51. NaN compares false with
    // everything, so a check that only looks for values too low or too high would let it pass.
    const Case cases[] = {
        {"white low", {255, 255, 255}, {2, 1, 0.5}, false, false, false, 0, -1},
        {"white high", {255, 255, 255}, {200, 3000.5, 150}, false, false, false, 0, -1},
        {"white ratio 53.8", {255, 255, 255}, {200, 210, 3.9}, false, false, false, 0, -1},
        {"white fine", {255, 255, 255}, {330, 350, 380}, false, false, false, 0, 0},
        {"dark grey may be dim", {10, 10, 10}, {0.1, 0.1, 0.1}, false, false, false, 0, 0},
        {"above 1.4 x max", {128, 128, 128}, {500, 561, 500}, true, false, false, 0, -1},
        {"at 1.4 x max", {128, 128, 128}, {500, 560, 500}, true, false, false, 0, 0},
        {"below 0.6 x min", {128, 128, 128}, {5, 5.9, 5}, false, true, false, 0, -1},
        {"step down to 49", {128, 128, 128}, {49, 49, 49}, false, false, true, 100, -1},
        {"step down to 51", {128, 128, 128}, {51, 51, 51}, false, false, true, 100, 0},
        {"step up to 201", {128, 128, 128}, {201, 201, 201}, false, false, true, 100, -1},
        {"not a number", {128, 128, 128}, {1, nan, 1}, false, false, false, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        showPatch(c.patch[0], c.patch[1], c.patch[2]);
        // The limits and switches are set again for each row, so no row inherits state from the
        // one before it.
        g_nMaxLightness = 400.0;
        g_nMinLightness = 10.0;
        g_bLightnessRangeMeasured = true;
        g_bCheckMaxBrightness = c.checkMax;
        g_bCheckMinBrightness = c.checkMin;
        g_bSteadyBrightness = c.steady;
        g_dPrevY = c.previousY;
        monitor.readings = {c.reading};
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(measure(x, y, z), c.expected);
        EXPECT_EQ(x, c.reading[0]) << "the outputs keep the reading either way";
        if (c.expected != 0) {
            EXPECT_EQ(g_dPrevY, c.previousY) << "a rejected reading leaves the previous Y";
        }
    }
}

// Before the run has measured the brightness range the upper bound is only its
// start value: a bright monitor's white is taken.
TEST_F(Measurement, TheUpperBoundHoldsOnlyOnceTheRangeIsMeasured) {
    showPatch(255, 255, 255);
    g_nMaxLightness = 400.0;
    g_bCheckMaxBrightness = true;
    g_bSteadyBrightness = false;
    for (const bool measured : {false, true}) {
        SCOPED_TRACE(measured ? "measured" : "not measured");
        g_bLightnessRangeMeasured = measured;
        // Y = 773 lies above 1.4 x 400 = 560, so only the measured flag decides between acceptance
        // and rejection.
        monitor.readings = {{700, 773, 800}};
        double x = 0, y = 0, z = 0;
        EXPECT_EQ(measure(x, y, z), measured ? -1 : 0);
    }
    // The globals outlive this test, and tests on the plain MonitorTest fixture do not reset them.
    g_bLightnessRangeMeasured = false;
    g_bCheckMaxBrightness = false;
}

TEST_F(Measurement, FailedInstrumentReadingIsRejected) {
    monitor.readings = {{0, 0, 0}};
    // Any non-zero result would do here; the scripted instrument still fills in XYZ, so the error
    // has to come from the return code or the values.
    monitor.measureResult = 33;
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(measure(x, y, z), -1);
}

TEST_F(Measurement, NotificationsFrameAcceptedReadingsOnly) {
    std::vector<std::string> seen;
    // The default center is shared, and the observers hold a reference to the local vector, so
    // both are removed before the vector goes out of scope.
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto started = center.addObserver("MEASURE_SENSOR_STARTED", [&](auto&) { seen.push_back("started"); });
    const auto completed = center.addObserver("MEASURE_SENSOR_COMPLETED", [&](auto&) { seen.push_back("completed"); });
    double x = 0, y = 0, z = 0;
    monitor.readings = {{10, 10, 10}};
    measure(x, y, z);
    showPatch(255, 255, 255);
    // Zero light from a white patch is implausible, so the second measurement announces its start
    // but no completion.
    monitor.readings = {{0, 0, 0}};
    measure(x, y, z);
    center.removeObserver(started);
    center.removeObserver(completed);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "completed", "started"}));
}

TEST_F(Measurement, ReferenceSensorReadingHasNoChecks) {
    showPatch(255, 255, 255);
    g_dPrevY = 7;
    // The same black reading on white is rejected by the ordinary measurement. Here it is returned
    // as read, and the previous Y used by the steady check stays at 7.
    monitor.readings = {{0, 0, 0}};
    double x = 1, y = 1, z = 1;
    EXPECT_EQ(Kest_VEDU_MeasureReferenceSensor(&x, &y, &z), 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(g_dPrevY, 7);
}

}  // namespace
