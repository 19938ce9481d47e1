/*
 * Runs calibrations on a simulated lab and judges them from two sides: the ordered status codes
 * the application records, and the white the virtual instrument reads off the panel afterwards.
 * The fixture tests open a lab, adjust its panel, its sensor or the target, run, then compare.
 * Because whiteOf works from raw XYZ, the engine's own result record can be checked against an
 * independent figure. The stop test drives the wrapper by hand instead, with static state shared
 * between its callbacks and the waiting test. The status map test needs no lab.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <cmath>
#include <thread>
#include <vector>

#include "../LabFixture.h"
#include "frame/RunThreads.h"
#include "frame/RunStop.h"
#include "monitor/CalibrationControl.h"
#include "platform/NotificationCenter.h"
#include "runs/StageSequence.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"

namespace {

// Chromaticity and McCamy colour temperature, computed here from XYZ.
struct White {
    double luminance = 0.0;
    double cct = 0.0;
};

// For x = 0.3127 and y = 0.3290, n is -0.0193 / 0.1432 = -0.135 and the polynomial gives about
// 6505 K. The sum must not be zero: an all-black reading would turn the temperature into NaN.
White whiteOf(const lab::Xyz& xyz) {
    const double sum = xyz.X + xyz.Y + xyz.Z;
    const double x = xyz.X / sum;
    const double y = xyz.Y / sum;
    const double n = (x - 0.3320) / (y - 0.1858);
    return White{xyz.Y, -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33};
}

class CalibrationRun : public LabFixture {
protected:
    // What the panel shows for full white now, measured by the virtual instrument.
    White measureWhite() {
        application->showHostPatch(255, 255, 255);
        const auto reading = application->instrument().measure();
        // A fatal ASSERT needs a function returning void, so a missing reading is recorded here
        // and a zeroed White lets the caller go on.
        EXPECT_TRUE(reading.has_value());
        return reading ? whiteOf(*reading) : White{};
    }
    std::vector<int> marks() const {
        std::vector<int> result;
        for (const int status : application->statuses()) result.push_back(status);
        return result;
    }
};

TEST_F(CalibrationRun, BringsTheDefaultLabToTheTargetWhite) {
    openLab();
    const White before = measureWhite();
    // Without this gap the closing checks could pass on a calibration that changed nothing.
    ASSERT_GT(std::fabs(before.cct - 6500.0), 300.0) << "the default lab starts visibly off target";

    runCalibration(labCalibrationTarget());

    // The whole list is compared, so a missing, repeated or reordered mark fails as well as a
    // wrong outcome.
    EXPECT_EQ(marks(), (std::vector<int>{333, 336, 337, 338, 339, 341, 346, 347, 330}))
        << "a good run without gamut mapping";
    ASSERT_EQ(application->calibrationResults().size(), 1u);
    EXPECT_NEAR(application->calibrationResults()[0].iResultColorTemp, 6500, 100);

    const White after = measureWhite();
    EXPECT_NEAR(after.cct, 6500.0, 100.0);
    EXPECT_NEAR(after.luminance, 120.0, 6.0);
}

TEST_F(CalibrationRun, ManualWhitePointOutsideTheRangeIsRejectedBeforeAnyStage) {
    openLab();
    AlgorithmInput input = labCalibrationTarget();
    input.bIsManualWhitepointSelected = true;
    input.dManualWhitepointX = 0.3805;  // about 4000 K on the daylight locus
    input.dManualWhitepointY = 0.3768;
    runCalibration(input);
    // The exact list carries the claim in the test's name: none of the stage marks of a good run,
    // such as 336 or 337, may appear.
    EXPECT_EQ(marks(), (std::vector<int>{333, 386, 386}));
}

TEST_F(CalibrationRun, SensorOffTheScreenEndsWithAFailedPositionCheck) {
    openLab();
    application->instrument().setOffScreen(true);
    runCalibration(labCalibrationTarget());
    const auto statuses = marks();
    ASSERT_EQ(statuses.size(), 1u);
    // Either code is accepted because the room's light stays at the lab's default here: 332
    // belongs to a sensor reading off the screen, 383 to a measurement that failed.
    EXPECT_TRUE(statuses[0] == 332 || statuses[0] == 383) << statuses[0];
}

}  // namespace

namespace {

class CalibrationRunLimits : public CalibrationRun {};

TEST_F(CalibrationRunLimits, APanelWhoseBlueGainBarelyActsFailsTheWhitePoint) {
    const auto load = lab::loadLabDescription(std::filesystem::path(LUMIVANE_SYSTEM_TEST_DATA) / "weak-blue-panel.json");
    ASSERT_TRUE(load) << load.error;
    openLab(*load.description);
    runCalibration(labCalibrationTarget());

    const auto statuses = marks();
    ASSERT_FALSE(statuses.empty());
    // These three are the statuses that the internal results -31, -32 and -33 map to in the table
    // below.
    EXPECT_TRUE(statuses.back() == 395 || statuses.back() == 396 || statuses.back() == 397) << ::testing::PrintToString(statuses);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 339), 0) << "no white-point mark for a failed search";
}

}  // namespace

namespace {

TEST_F(CalibrationRun, ATargetOutsideTheDaylightRangeIsRefused) {
    openLab();
    AlgorithmInput input = labCalibrationTarget();
    input.iTargetColorTemp = 30000;
    runCalibration(input);
    const auto statuses = marks();
    ASSERT_FALSE(statuses.empty());
    // Only the last status is pinned, so marks reported before the refusal do not matter.
    EXPECT_EQ(statuses.back(), 397) << ::testing::PrintToString(statuses);
}

TEST(CalibrationStatusMap, InternalCodesReachTheApplicationAsStatuses) {
    // The mapping is many to one: -5 and -2 both give 386, and five codes share 329, so a status
    // alone does not identify the internal result.
    const std::pair<std::int32_t, int> table[] = {
        {-43, 401}, {-42, 400}, {-41, 399}, {-33, 397}, {-32, 396}, {-31, 395}, {-23, 393}, {-22, 392},
        {-21, 391}, {-14, 390}, {-13, 389}, {-12, 388}, {-11, 387}, {-5, 386},  {-2, 386},  {-72, 329},
        {-71, 329}, {-51, 329}, {-3, 329},  {-1, 329}};
    for (const auto& [internal, status] : table) {
        SCOPED_TRACE(internal);
        EXPECT_EQ(tintor::statusForStageResult(internal), status);
    }
}

}  // namespace

namespace {

// Holds the run at its fifth reading inside the white-point search until the test stops it.
struct StopInsideWhitePointSearch {
    // Guards isHeld, which the test waits on. The stage flag and the counter are touched by the
    // two callbacks alone and without the lock, so those callbacks must not run at the same time.
    static inline std::mutex mutex;
    static inline std::condition_variable reached;
    static inline bool isHeld = false;
    static inline bool isInWhitePointStage = false;
    static inline int readingsInStage = 0;
    // Not owned. It must be set before a run can report, because onStatus dereferences it
    // unchecked.
    static inline lab::LabApplication* application = nullptr;

    static int onStatus(void*, T_ERROR_MCC code) {
        // This handler takes the place of the wrapper's error callback, so it has to record the
        // status itself or the later checks on statuses() would miss it.
        application->recordStatus(code);
        if (code == MCC_STAGE_LOW_GRAY_DONE) isInWhitePointStage = true;
        return 0;
    }
    static void onReading(const platform::Notification&) {
        // The flag is tested first, so readings of earlier stages are not counted. Readings one to
        // four of the stage pass through, the fifth holds, and from the sixth on they pass again.
        if (!isInWhitePointStage || ++readingsInStage != 5) return;
        {
            // The inner scope frees the mutex before the wait below. Keeping it would block the
            // test, which must take the mutex again to leave wait_for and request the stop.
            std::lock_guard lock(mutex);
            isHeld = true;
        }
        reached.notify_all();
        const auto token = tintor::frame::currentRunStopToken();
        // The deadline lets the run go on after 30 seconds if no stop arrives, so a failed test
        // does not hang here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!token.stop_requested() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(CalibrationRun, AStopDuringTheWhitePointSearchEndsTheRunAndTheMonitorRecovers) {
    openLab();
    using Hold = StopInsideWhitePointSearch;
    Hold::application = application.get();
    wrapper->pfnOnError = Hold::onStatus;
    ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
    auto& notifications = platform::NotificationCenter::defaultCenter();
    const auto observer = notifications.addObserver("MEASURE_SENSOR_STARTED", Hold::onReading);

    // No handle is asked for; the thread is looked up later through the wrapper's m_hEngineThread.
    ASSERT_EQ(wrapper->StartCalibrationProcess(labCalibrationTarget(), nullptr), 0);
    {
        std::unique_lock lock(Hold::mutex);
        // The predicate covers a run that reached its hold before this wait began, when the
        // notification has already gone by.
        ASSERT_TRUE(Hold::reached.wait_for(lock, std::chrono::seconds(30), [] { return Hold::isHeld; }));
    }
    // The run is still inside onReading here, and its loop ends early only once the run's own
    // token shows the stop.
    ASSERT_EQ(wrapper->StopCalibrationProcess(true), 0);
    notifications.removeObserver(observer);

    EXPECT_FALSE(tintor::frame::isRunThreadRunning(wrapper->m_hEngineThread)) << "joined";
    EXPECT_EQ(application->callCount("MCCEngClearRWMutex"), 1);
    EXPECT_EQ(application->statuses().back(), MCC_STAGE_LOW_GRAY_DONE) << "no outcome after the stop";
    EXPECT_FALSE(application->isDeviceLockHeld());

    // The application takes the monitor out of calibration state.
    ASSERT_EQ(wrapper->resetAlgoInApplicationInit(), 0);
    std::uint32_t cancelState = 0;
    ASSERT_EQ(tintor::Kest_VEDU_Get_CancelCalibration(&cancelState), 0);
    EXPECT_EQ(cancelState, 8u);
}

}  // namespace

namespace {

// A warm panel whose gains leave its white about 100 K short of 6500 K: the
// white-point search gives up at its best gains, which is no failure. The run
// completes, and the result and a validation show the miss as measured.
TEST_F(CalibrationRunLimits, AWhitePointOutOfReachCompletesTheRunAndTheResultsShowTheMiss) {
    const auto load = lab::loadLabDescription(std::filesystem::path(LUMIVANE_SYSTEM_TEST_DATA) / "weak-blue-panel.json");
    ASSERT_TRUE(load) << load.error;
    lab::LabDescription description = *load.description;
    // By whiteOf's formula this native white lies near 3660 K. The same panel file with its white
    // left alone ends in a failure status in the test above, so this override decides which
    // outcome is seen.
    description.panel.white = {0.40, 0.395};
    openLab(description);
    runCalibration(labCalibrationTarget());

    const auto statuses = marks();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), 330) << ::testing::PrintToString(statuses);
    const White after = measureWhite();
    EXPECT_GT(std::fabs(after.cct - 6500.0), 70.0) << "the white stays off target";
    ASSERT_EQ(application->calibrationResults().size(), 1u);
    const CalibrationResultInfo result = application->calibrationResults()[0];
    EXPECT_TRUE(result.bClrTmpReAdustmentNeeded);
    // The measured white misses 6500 K by more than 70 K and the record must lie within 30 K of
    // it, so a record that merely echoed the target would fail.
    EXPECT_NEAR(result.iResultColorTemp, after.cct, 30.0);

    EngineThreadHandle handle = 0;
    ASSERT_EQ(wrapper->StartValidationProcess(labCalibrationTarget(), eValidationMethodBasic, &handle), 0);
    // A fatal failure inside a helper returns from that helper only; the wrapper macro makes it
    // end this test too.
    ASSERT_NO_FATAL_FAILURE(awaitRunEnd(handle));
    ASSERT_EQ(wrapper->StopValidationProcess(), 0);
    ASSERT_EQ(application->validationResults().size(), 1u);
    const ValidationResultInfo validation = application->validationResults()[0];
    EXPECT_TRUE(validation.bClrTmpReAdustmentNeeded);
    EXPECT_NEAR(validation.fResultColorTemp, after.cct, 30.0);
}

}  // namespace

namespace {

// The Novatek USB monitor's white-point loop writes its ninth matrix and stops
// short of a white the panel cannot show, which is no failure: the run
// completes, and its result shows the miss as measured.
TEST_F(CalibrationRunLimits, ANovatekWhiteOutOfReachCompletesTheRunAndTheResultShowsTheMiss) {
    openLab("scaler-19.json");
    AlgorithmInput input = labCalibrationTarget();
    // Turns gamut mapping on, which is why mark 340 is expected below although the good run
    // without mapping does not list it.
    input.bNoGamutMapping = false;
    input.iTargetColorTemp = 20000;
    input.fWhitePointX = 0.2637F;  // the daylight locus at 20000 K
    input.fWhitePointY = 0.2665F;
    runCalibration(input);

    const auto statuses = marks();
    ASSERT_FALSE(statuses.empty());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 340), statuses.end()) << ::testing::PrintToString(statuses);
    EXPECT_EQ(statuses.back(), 330) << ::testing::PrintToString(statuses);
    const White after = measureWhite();
    // One-sided on purpose: the white must fall below the target, so overshooting it fails too.
    EXPECT_GT(20000.0 - after.cct, 50.0) << "the white stays short of the target";
    ASSERT_EQ(application->calibrationResults().size(), 1u);
    const CalibrationResultInfo result = application->calibrationResults()[0];
    EXPECT_TRUE(result.bClrTmpReAdustmentNeeded);
    // The tolerance scales with the temperature, since at high values a small chromaticity change
    // moves it by many kelvins; at 15000 K it allows 300 K.
    EXPECT_NEAR(result.iResultColorTemp, after.cct, 0.02 * after.cct);
}

}  // namespace
