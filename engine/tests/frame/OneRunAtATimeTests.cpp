/*
 * Checks that the wrapper keeps at most one engine run alive. Runs are started through the wrapper
 * while the fake application blocks them or a time scale stretches their waits; the tests then
 * look at the run handle, the thread count and the tintor globals. A start during a live run is
 * refused and leaves that run's state alone, while after a stop or a natural end the next start
 * goes through once the earlier thread is gone. A new run also clears the targets, curves and
 * results left in the shared globals.
 */
#include <gtest/gtest.h>

#include <functional>

#include "color/NativeGammaLuts.h"
#include "frame/PublishedRecords.h"
#include "frame/RunGlobals.h"
#include "frame/RunThreads.h"
#include "platform/Clock.h"
#include "target/TargetWhitePoint.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

#include "FakeApplication.h"

namespace {

// A start returns the same number when its thread cannot be created. m_nLastError tells the two
// apart: it stays 0 when a start is refused because of a live run.
constexpr int kRefused = 328;

class OneRunAtATime : public WrapperTest {
protected:
    // An assertion that fails between hold() and release() leaves the run blocked, so it is
    // released before the stop. The base teardown comes last because the lines above it still use
    // the wrapper.
    void TearDown() override {
        application.release();
        wrapper->StopCalibrationProcess(true);
        while (tintor::frame::runThreadCount() > 0) platform::Clock::sleepFor(std::chrono::milliseconds(1));
        WrapperTest::TearDown();
    }

    static AlgorithmInput inputWithBrightness(int brightness) {
        AlgorithmInput input;
        input.iTargetBrightness = brightness;
        return input;
    }

    // Waits until every run thread has ended and been joined.
    void joinEverything(EngineThreadHandle handle) {
        // The loop after the stop watches this one handle, so the caller checks the thread count
        // itself.
        wrapper->StopCalibrationProcess(true);
        while (tintor::frame::isRunThreadRunning(handle)) platform::Clock::sleepFor(std::chrono::milliseconds(1));
    }

};

using Start = std::function<int(DIRIEngWrapper&, int brightness)>;

const Start calibration = [](DIRIEngWrapper& w, int brightness) {
    AlgorithmInput input;
    input.iTargetBrightness = brightness;
    return w.StartCalibrationProcess(input, nullptr);
};
const Start validation = [](DIRIEngWrapper& w, int brightness) {
    AlgorithmInput input;
    input.iTargetBrightness = brightness;
    return w.StartValidationProcess(input, eValidationMethodBasic, nullptr);
};
// The position check takes no input, so the brightness is dropped. That is why the case table
// expects the default brightness while a check is live.
const Start positionCheck = [](DIRIEngWrapper& w, int) { return w.CheckCalibratorPositionProcess(); };

TEST_F(OneRunAtATime, AStartWhileAnotherRunIsAliveIsRefusedAndChangesNothing) {
    platform::ScopedTimeScale instant(0.0);
    struct Case {
        const char* what;
        Start first;
        Start second;
        int firstOutcome;
        int runInputBrightness;  // what the live run's input must still say
    };
    const Case cases[] = {
        {"two calibrations in a row", calibration, calibration, 383, 120},
        {"a validation during a calibration", calibration, validation, 383, 120},
        {"a calibration during a position check", positionCheck, calibration, 383, AlgorithmInput{}.iTargetBrightness},
        {"a position check during a validation", validation, positionCheck, 383, 120},
    };
    int reported = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Held before it starts, the first run cannot finish ahead of the second start. Time scale
        // 0 removes the waits, so the hold is what keeps the run alive.
        application.hold();
        ASSERT_EQ(c.first(*wrapper, 120), 0);
        // The application's counters run on through the loop, so case n waits for the n-th
        // calibrate call and the n-th status.
        ASSERT_TRUE(application.waitFor(FakeApplication::kCalibrate, reported + 1)) << "the first run is working";
        const EngineThreadHandle first = wrapper->m_hEngineThread;

        // 250 differs from the first run's 120, so a refused start that still copied its input
        // would show below.
        EXPECT_EQ(c.second(*wrapper, 250), kRefused);
        EXPECT_EQ(wrapper->m_hEngineThread, first) << "the run handle is unchanged";
        EXPECT_EQ(wrapper->m_nLastError, 0) << "a stop still reaches the live run";
        EXPECT_EQ(tintor::stCalibrationInput.iTargetBrightness, c.runInputBrightness) << "the run input is unchanged";
        EXPECT_EQ(tintor::frame::runThreadCount(), 1);

        application.release();
        ASSERT_TRUE(application.waitFor(FakeApplication::kStatus, ++reported)) << "the first run completes";
        EXPECT_EQ(application.statuses().back(), c.firstOutcome);
        joinEverything(first);
        EXPECT_EQ(tintor::frame::runThreadCount(), 0) << "no engine thread is left";
    }
}

TEST_F(OneRunAtATime, AStartAfterAStopWaitsForTheStoppedRunToEnd) {
    platform::ScopedTimeScale slow(1000.0);
    ASSERT_EQ(wrapper->CheckCalibratorPositionProcess(), 0);
    ASSERT_TRUE(application.waitFor(FakeApplication::kCalibrate, 1));
    const EngineThreadHandle check = wrapper->m_hEngineThread;
    ASSERT_EQ(wrapper->StopPositionChkProcess(), 0) << "the detached check is not joined";

    ASSERT_EQ(wrapper->StartCalibrationProcess(inputWithBrightness(160), nullptr), 0);
    EXPECT_FALSE(tintor::frame::isRunThreadRunning(check)) << "the stopped check ended before the new run began";
    // The calibration has not been stopped yet, so this one release belongs to the check.
    EXPECT_EQ(application.count(FakeApplication::kClearMutex), 1) << "and released what it held";
    EXPECT_NE(wrapper->m_hEngineThread, check);

    ASSERT_EQ(wrapper->StopCalibrationProcess(true), 0);
    EXPECT_EQ(tintor::frame::runThreadCount(), 0);
}

TEST_F(OneRunAtATime, ARunThatEndedWithoutAStopIsJoinedByTheNextStart) {
    platform::ScopedTimeScale instant(0.0);
    // The second pass matters most: its start must join the first thread, or the count would be 2
    // instead of 1.
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(wrapper->StartValidationProcess(AlgorithmInput{}, eValidationMethodBasic, nullptr), 0);
        ASSERT_TRUE(application.waitFor(FakeApplication::kStatus, run));
        while (tintor::frame::isRunThreadRunning(wrapper->m_hEngineThread)) {
            platform::Clock::sleepFor(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(tintor::frame::runThreadCount(), 1) << "ended, not joined yet";
    }
    EXPECT_EQ(wrapper->StopValidationProcess(), 0);
    EXPECT_EQ(tintor::frame::runThreadCount(), 0);
}

TEST_F(OneRunAtATime, EachRunStartsFromClearedTargetsAndRecords) {
    platform::ScopedTimeScale instant(0.0);
    // What an earlier HDR run left behind.
    tintor::sTargets.eHDRCurveOption = 3;
    tintor::sTargets.eHDROption = 2;
    tintor::g_bCheckMinBrightness = true;
    tintor::measuredPanelNativeGammaLUTGreen[128] = {128 / 255.0, 0.31};  // another monitor's curve
    tintor::g_targetWhite_X = 0.2848;  // an earlier run's 9300 K white
    CalibrationResultInfo earlier;
    earlier.fResultBrightness = 118.0F;
    earlier.bBrghtReAdustmentNeeded = true;
    tintor::publishCalibrationResult(earlier);

    AlgorithmInput input;
    input.eHDRCurveOption = 9;  // out of range: must not keep the earlier value
    ASSERT_EQ(wrapper->StartCalibrationProcess(input, nullptr), 0);
    ASSERT_TRUE(application.waitFor(FakeApplication::kStatus, 1));
    // The stop also joins the thread, so no run is writing to the globals while they are read
    // below.
    ASSERT_EQ(wrapper->StopCalibrationProcess(true), 0);

    EXPECT_EQ(tintor::sTargets.eHDRCurveOption, 0);
    EXPECT_EQ(tintor::sTargets.eHDROption, 0);
    EXPECT_FALSE(tintor::g_bCheckMinBrightness);
    EXPECT_EQ(tintor::measuredPanelNativeGammaLUTGreen[128].dResponse, 0.0);
    EXPECT_EQ(tintor::g_targetWhite_X, 0.0);
    CalibrationResultInfo read;
    ASSERT_EQ(wrapper->ReadCalibrationResult(read), 0);
    EXPECT_EQ(read.fResultBrightness, 0.0F) << "a failed run leaves no earlier result to read";
    EXPECT_FALSE(read.bBrghtReAdustmentNeeded);
}

}  // namespace
