/*
 * Pins down what a stop leaves behind. A run is started, the fake application reports the call it
 * has reached, and the stop, or the release of the wrapper, then lands there. The call counts tell
 * two endings apart: a stopped run makes one kClearMutex and one kUnInit call and reports no
 * status, while a run that ends by itself reports a status and makes its own kUnInit call.
 * Repeating a stop changes no count.
 */
#include <functional>

#include <gtest/gtest.h>

#include "frame/RunThreads.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

#include "FakeApplication.h"

namespace {

// Runs whose waits are stretched a thousandfold, so a stop lands inside one.
using RunStop = WrapperTest;

TEST_F(RunStop, StopDuringAWaitReleasesOnceAndJoins) {
    platform::ScopedTimeScale slow(1000.0);
    ASSERT_EQ(wrapper->StartCalibrationProcess(AlgorithmInput{}, nullptr), 0);
    // Waiting for this call fixes the point at which the stop lands, so the counts below do not
    // depend on thread timing.
    ASSERT_TRUE(application.waitFor(FakeApplication::kReInit, 1)) << "the run reached its first wait";

    ASSERT_EQ(wrapper->StopCalibrationProcess(true), 0);

    EXPECT_FALSE(tintor::frame::isRunThreadRunning(wrapper->m_hEngineThread));
    EXPECT_EQ(application.count(FakeApplication::kClearMutex), 1);
    EXPECT_EQ(application.count(FakeApplication::kUnInit), 1);
    // A calibration makes its kReInit call before kCalibrate, so a zero here shows that the run
    // went no further than the wait it was stopped in.
    EXPECT_EQ(application.count(FakeApplication::kCalibrate), 0) << "nothing after the stop point ran";
    EXPECT_TRUE(application.statuses().empty()) << "a stopped run reports no outcome";

    EXPECT_EQ(wrapper->StopCalibrationProcess(true), 0) << "a second stop is harmless";
    EXPECT_EQ(application.count(FakeApplication::kClearMutex), 1);
    EXPECT_EQ(application.count(FakeApplication::kUnInit), 1);
}

TEST_F(RunStop, StopAfterTheRunEndedByItselfDoesNothing) {
    platform::ScopedTimeScale instant(0.0);
    ASSERT_EQ(wrapper->StartValidationProcess(AlgorithmInput{}, eValidationMethodISO12646, nullptr), 0);
    ASSERT_TRUE(application.waitFor(FakeApplication::kStatus, 1));
    // The status can arrive before the thread has ended, so the end itself is awaited; otherwise
    // the stop could still meet a live run.
    while (tintor::frame::isRunThreadRunning(wrapper->m_hEngineThread)) {
        platform::Clock::sleepFor(std::chrono::milliseconds(1));
    }

    EXPECT_EQ(wrapper->StopValidationProcess(), 0);
    EXPECT_EQ(wrapper->StopValidationProcess(), 0);
    // No stop reached the run while it was alive, so the kClearMutex call that goes with a stop is
    // not made.
    EXPECT_EQ(application.count(FakeApplication::kClearMutex), 0);
    EXPECT_EQ(application.count(FakeApplication::kUnInit), 1) << "only the run's own release";
}

TEST_F(RunStop, RunsThatCannotProceedNeverReportSuccess) {
    platform::ScopedTimeScale instant(0.0);
    struct Case {
        const char* run;
        std::function<int()> start;
        int expectedStatus;
    };
    // A return of 0 says only that the run was started. The failure comes later, as a status sent
    // to the application, 383 in each row.
    const Case cases[] = {
        {"calibration without an instrument", [&] { return wrapper->StartCalibrationProcess(AlgorithmInput{}, nullptr); },
         383},
        {"validation without an instrument",
         [&] { return wrapper->StartValidationProcess(AlgorithmInput{}, eValidationMethodBasic, nullptr); }, 383},
        {"position check", [&] { return wrapper->CheckCalibratorPositionProcess(); }, 383},
    };
    int reported = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        ASSERT_EQ(c.start(), 0);
        ASSERT_TRUE(application.waitFor(FakeApplication::kStatus, ++reported));
        EXPECT_EQ(application.statuses().back(), c.expectedStatus);
        // Ends and joins the thread, whichever kind of run it was, so the next case's start is not
        // refused because of a live run.
        wrapper->StopCalibrationProcess(true);
    }
}

// The detached check is not joined, but its stop returns only once the check
// has released what it held and ended: nothing of it calls the application later.
TEST_F(RunStop, PositionCheckStopReturnsOnceTheCheckHasEnded) {
    platform::ScopedTimeScale slow(1000.0);
    ASSERT_EQ(wrapper->CheckCalibratorPositionProcess(), 0);
    // The check must be at work when it is stopped: one that had already reported would fail the
    // empty status list below.
    ASSERT_TRUE(application.waitFor(FakeApplication::kCalibrate, 1));
    const EngineThreadHandle handle = wrapper->m_hEngineThread;

    ASSERT_EQ(wrapper->StopPositionChkProcess(), 0);
    EXPECT_FALSE(tintor::frame::isRunThreadRunning(handle)) << "ended before the stop returned";
    EXPECT_EQ(application.count(FakeApplication::kClearMutex), 1);
    EXPECT_EQ(application.count(FakeApplication::kUnInit), 1);
    EXPECT_TRUE(application.statuses().empty()) << "a stopped check reports no verdict";
    EXPECT_EQ(tintor::frame::runThreadCount(), 0) << "no thread of the check is left";

    EXPECT_EQ(wrapper->StopPositionChkProcess(), 0) << "a second stop is harmless";
    EXPECT_EQ(application.count(FakeApplication::kUnInit), 1);
}

// Releasing a wrapper while a run that nobody stopped is working: the run is
// stopped, has released what it held and has ended (and a joinable one is
// joined) before the release frees the table it calls through.
TEST_F(RunStop, ReleasingTheWrapperEndsALiveRunFirst) {
    platform::ScopedTimeScale slow(1000.0);
    struct Case {
        const char* run;
        std::function<int(DIRIEngWrapper&)> start;
        const char* reached;  // the call the run is working in when released
    };
    const Case cases[] = {
        {"position check", [](DIRIEngWrapper& w) { return w.CheckCalibratorPositionProcess(); },
         FakeApplication::kCalibrate},
        {"calibration", [](DIRIEngWrapper& w) { return w.StartCalibrationProcess(AlgorithmInput{}, nullptr); },
         FakeApplication::kReInit},
        {"validation",
         [](DIRIEngWrapper& w) { return w.StartValidationProcess(AlgorithmInput{}, eValidationMethodBasic, nullptr); },
         FakeApplication::kReInit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        // A fresh application starts the counters at 0 for each case. It has to outlive the
        // release, because the run still calls it while the wrapper is being released.
        FakeApplication running;
        DIRIEngWrapper* second = nullptr;
        ASSERT_EQ(GetMCCEngWrapperObj(&second), 0);
        running.install(*second);
        ASSERT_EQ(second->InitializeEngWrapper(&running), 0);
        ASSERT_EQ(c.start(*second), 0);
        ASSERT_TRUE(running.waitFor(c.reached, 1));
        // Copied out now, because the wrapper must not be read once it has been released.
        const EngineThreadHandle handle = second->m_hEngineThread;

        EXPECT_EQ(ReleaseMCCEngWrapperObj(second), 0);
        EXPECT_FALSE(tintor::frame::isRunThreadRunning(handle));
        EXPECT_EQ(running.count(FakeApplication::kClearMutex), 1) << "the run released what it held";
        EXPECT_EQ(running.count(FakeApplication::kUnInit), 1);
        EXPECT_TRUE(running.statuses().empty());
        // The count is not tied to one wrapper. The fixture's own wrapper has started nothing in
        // this test, so 0 is the exact figure.
        EXPECT_EQ(tintor::frame::runThreadCount(), 0) << "no thread of the run is left unjoined";
    }
}

}  // namespace
