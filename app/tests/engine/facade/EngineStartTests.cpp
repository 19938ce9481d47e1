#include <gtest/gtest.h>

#include "FacadeTestKit.h"

namespace app::facade::testing {
namespace {

TEST(EngineStart, ReachesTheInitialisedStateWithTheCatalogueModelAndTheCieHandler) {
    FacadeLab lab;
    ASSERT_TRUE(lab.start());

    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateInitialised);
    EXPECT_EQ(lab.manager().currentMonitorModelName(), kLabModel);
    EXPECT_TRUE(lab.manager().hasCieHandler());
    EXPECT_TRUE(lab.engine->readIsOrbelMonitorUSBPluggedIn());
    EXPECT_FALSE(lab.engine->ReadIsEngineResetInProgress());
    EXPECT_EQ(lab.engine->readResX(), 1920);
    const auto handler = lab.engine->readProfileManagementHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->isInitialized());
    EXPECT_EQ(lab.hub->displayChanges.load(), 1);
    // Monitor writes are allowed again once the start has finished.
    EXPECT_FALSE(lab.manager().isAppInitializationInProgress());
}

TEST(EngineStart, AStartWhileInitialisedOnlyRunsTheCompletion) {
    FacadeLab lab;
    ASSERT_TRUE(lab.start());
    const auto handler = lab.engine->readProfileManagementHandler();
    bool ranHere = false;
    lab.engine->startOrbelEngine([&] { ranHere = true; });
    EXPECT_TRUE(ranHere);
    EXPECT_EQ(lab.engine->readProfileManagementHandler(), handler);
}

TEST(EngineStart, ACalibrationControlLeftOnIsTurnedOffThenCancelledHalfASecondApart) {
    FacadeLab lab;
    ASSERT_EQ(lab.monitor().writeRegister(kCalibrationControl, 2), lab::MonitorAnswer::Ok);
    lab.monitor().clearLogs();
    WaitTimeline timeline(lab.monitor());
    ASSERT_TRUE(lab.start());

    const auto writes = writesTo(lab.monitor(), kCalibrationControl);
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_EQ(writes[0].value, 3);
    EXPECT_EQ(writes[1].value, 8);
    EXPECT_EQ(timeline.timeOfWrite(writes[1].index) - timeline.timeOfWrite(writes[0].index), 500ms);
}

TEST(EngineStart, ACalibrationControlInAnotherStateIsLeftAlone) {
    FacadeLab lab;
    lab.monitor().clearLogs();
    ASSERT_TRUE(lab.start());
    EXPECT_TRUE(writesTo(lab.monitor(), kCalibrationControl).empty());
}

// Each successful start leaves the attempts of the next one whole.
TEST(EngineStart, SixSuccessfulStartsInARowEachConnect) {
    FacadeLab lab;
    for (int start = 1; start <= 6; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(lab.start());
        EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateInitialised);
        EXPECT_EQ(lab.engine->indexTest(), 0);
        ASSERT_TRUE(lab.stop());
    }
    EXPECT_EQ(lab.launches.load(), 0);
}

TEST(EngineStart, APersistentCommunicationRetryMakesThreePassesWithTwoPausesThenThePopUp) {
    FacadeLab lab;
    // Three passes of eleven refused port accesses; a fourth pass would connect.
    lab.monitor().faults().scriptConnections(std::vector<int>(3 * kConnectionTriesPerPass, kSdkPortAccessDenied));
    WaitTimeline timeline(lab.monitor());
    ASSERT_TRUE(lab.start());

    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateCommunicationRetry);
    EXPECT_EQ(timeline.count(7s), 2);
    // Each connection try waits twice 5 s: exactly three passes ran.
    EXPECT_EQ(timeline.count(5s), 2 * 3 * kConnectionTriesPerPass);
    lab.main.runPending();
    ASSERT_GE(lab.hub->errorCount(), 1U);
    EXPECT_EQ(lab.hub->errorMessages.front(), "T_COMMUNICATION_EROR_REINIT");
    // Every attempt used: the program relaunches once.
    EXPECT_EQ(lab.launches.load(), 1);
    EXPECT_TRUE(lab.preferences.readIsRelaunched());
    EXPECT_EQ(lab.engine->readResX(), 0) << "a communication retry reads no display properties";
}

// The user closes the communication error: the engine restarts as after a
// display change (one restart at a time, the tray hidden meanwhile), never by
// a restart of the facade's own beside it.
TEST(EngineStart, ClosingTheCommunicationErrorRestartsThroughTheDisplayChangePath) {
    FacadeLab lab;
    lab.preferences.updateIsRelaunched(true);
    lab.preferences.saveUserPreference();
    lab.monitor().faults().scriptConnections(std::vector<int>(3 * kConnectionTriesPerPass, kSdkPortAccessDenied));
    ASSERT_TRUE(lab.start());
    lab.main.runPending();
    ASSERT_GE(lab.hub->errorCount(), 1U);
    const std::size_t shown = lab.hub->errorCount();
    std::function<void()> close;
    {
        std::lock_guard lock(lab.hub->mutex);
        close = lab.hub->closeLastDialog;
    }
    ASSERT_TRUE(close);
    close();
    EXPECT_EQ(lab.displayChangeEvents, std::vector<int>{0});
    // Whatever the facade queued itself has run once this stop has.
    ASSERT_TRUE(lab.stop());
    lab.main.runPending();
    EXPECT_EQ(lab.hub->errorCount(), shown) << "no start of the facade's own followed";
    EXPECT_EQ(lab.launches.load(), 0);
}

// A communication error of the SDK stops the attempts at once; the display's
// properties are read for it, as for every result but the retry.
TEST(EngineStart, ACommunicationErrorEndsTheAttemptsWithTheDisplayPropertiesRead) {
    FacadeLab lab;
    lab.monitor().faults().scriptConnections({kSdkCommunicationError});
    ASSERT_TRUE(lab.start());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateNoDisplay);
    EXPECT_EQ(lab.engine->readResX(), 1920);
}

// After each start the application manager hears whether the monitor draws its patches itself.
TEST(EngineStart, TheInternalPatchFlagReachesTheApplicationManager) {
    for (const bool internal : {false, true}) {
        SCOPED_TRACE(internal);
        FacadeLab lab(FacadeOptions{.internalPattern = internal});
        ASSERT_TRUE(lab.start());
        EXPECT_EQ(lab.engine->i_bInternalPatchSupported(), internal);
        EXPECT_EQ(lab.manager().isTargetMonitorInternalPatch(), internal);
    }
}

TEST(EngineStart, AnUnsupportedMonitorRestartsTheEngineFromTheMainThread) {
    FacadeLab lab;
    lab.monitor().faults().setSupported(false);
    ASSERT_TRUE(lab.start());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateRestart);

    lab.monitor().faults().setSupported(true);
    lab.main.runPending();  // the restart: stop, pause, start on the start queue
    ASSERT_TRUE(lab.start());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateInitialised);
}

TEST(EngineStart, ASecondPendingDisplayChangeEndsTheLoopBeforeAnyAttempt) {
    FacadeLab lab;
    lab.pendingDisplayChanges = 2;
    ASSERT_TRUE(lab.start());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateNotStarted);
    EXPECT_FALSE(lab.engine->readProfileManagementHandler()->isInitialized());
}

TEST(EngineStart, WithoutAnApplicationManagerTheProgramEndsWithAFailureStatus) {
    FacadeLab lab;
    FacadeEnvironment env = lab.environment();
    env.makeApplicationManager = [] { return std::unique_ptr<lumivane::manager::DIRIAppManager>(); };
    OrbelEngine engine(std::move(env));
    EXPECT_NE(lab.exitStatus.load(), -1);
    EXPECT_NE(lab.exitStatus.load(), 0);
}

}  // namespace
}  // namespace app::facade::testing
