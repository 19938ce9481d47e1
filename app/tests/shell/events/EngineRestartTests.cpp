/*
 * Sends display changes, sleep, wake, lock and unlock into the coordinator and counts the engine
 * stops and starts that follow. Holding the fake engine's starts keeps a restart open, so a test
 * can send further events into it and then let it finish. Most waits are moves of the bench's
 * clock, but work that crosses threads is awaited by processing real events. The flags and the
 * lock of the restart are checked at the end, since one left set would block what comes after.
 */
#include <thread>

#include "EventsTestKit.h"
#include "platform/qt/testing/PrivateSessionBus.h"

namespace events_test {
namespace {

class EngineRestartTest : public ::testing::Test {
protected:
    EventsBench bench;
    app::events::DisplayChangeDebounce& debounce = bench.coordinator.debounce();
    app::events::EngineRestart& restart = bench.coordinator.restart();
};

// The expected count includes the first restart. One change during it is absorbed, giving 1 in
// total; three lead to a single further restart, giving 2.
struct DuringRestartCase {
    int changesDuringRestart;
    int restarts;
};

class ChangesDuringRestartTest : public EngineRestartTest, public ::testing::WithParamInterface<DuringRestartCase> {};

TEST_P(ChangesDuringRestartTest, areAnsweredByAtMostOneFurtherRestart) {
    bench.engine.holdStarts = true;
    debounce.handleDisplayChangeEvent();
    // Lets the queued main-thread work run, so that the restart has got as far as its start.
    bench.advance(100ms);
    ASSERT_EQ(bench.engine.starts, 1);
    // The fake's start leaves this flag alone, so the test sets it by hand to see the restart
    // clear it.
    bench.engine.engineReset = true;  // as the facade's start sets it
    for (int change = 0; change < GetParam().changesDuringRestart; ++change) debounce.handleDisplayChangeEvent();
    EXPECT_EQ(bench.engine.stops, 1);  // only counted while the restart runs
    // One cancel belongs to the first restart and one to each further change, so three changes
    // make 4.
    EXPECT_EQ(bench.engine.queueCancels, 1 + GetParam().changesDuringRestart) << "a counted change cancels too";

    // Switched off before the release; otherwise the start of a further restart would be held too
    // and the restart would never finish.
    bench.engine.holdStarts = false;
    bench.engine.finishHeldStarts();
    bench.advance(100ms);
    EXPECT_EQ(bench.engine.stops, GetParam().restarts);
    EXPECT_EQ(bench.engine.starts, GetParam().restarts);
    EXPECT_FALSE(restart.isRestartRunning());
    EXPECT_FALSE(bench.engine.appInit);
    EXPECT_FALSE(bench.engine.engineReset) << "the restart is finished with, absorbed or repeated";
    EXPECT_EQ(debounce.displayChangeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChangesDuringRestartTest,
                         ::testing::Values(DuringRestartCase{1, 1}, DuringRestartCase{3, 2}));

TEST_F(EngineRestartTest, wakeRestartsAfterOneSecondAndASleepBeforeThatDropsIt) {
    bench.coordinator.onPrepareForSleep(false);
    bench.advance(950ms);
    EXPECT_EQ(bench.engine.stops, 0);
    bench.advance(100ms);
    EXPECT_EQ(bench.engine.stops, 1);

    bench.coordinator.onPrepareForSleep(false);
    bench.advance(500ms);
    // The sleep comes 500 ms into the one-second wait, so the count stays at the 1 left by the
    // first wake.
    bench.coordinator.onPrepareForSleep(true);
    bench.advance(5s);
    EXPECT_EQ(bench.engine.stops, 1);
}

TEST_F(EngineRestartTest, sleepWakesTheDisplaysAndCancelsTheOpenRunWithoutARestart) {
    bench.windows.calibrationPageOpen = true;
    bench.engine.runInProgress = true;
    bench.coordinator.onPrepareForSleep(true);
    EXPECT_EQ(bench.waker.wakes, 1);
    EXPECT_TRUE(bench.coordinator.cancels().isCancelCalibrationInProgress());
    // The cancel reaches the timer only after events have been processed. Moving the clock before
    // anything is pending could use up the 11 s with nothing to fall due.
    EXPECT_TRUE(platform::qt::testing::processEventsUntil([&] { return bench.timer->pendingCount() > 0; }));
    bench.advance(11s);
    EXPECT_EQ(bench.runControl.count("stopCalibration"), 1);
    EXPECT_EQ(bench.engine.stops, 0);
    EXPECT_EQ(bench.engine.queueCancels, 0) << "a sleep leaves the queued engine work alone";
}

TEST_F(EngineRestartTest, unlockRestartsAtOnceAndLockOnlyWakesTheDisplays) {
    bench.coordinator.onScreenLockChanged(true);
    EXPECT_EQ(bench.waker.wakes, 1);
    EXPECT_EQ(bench.engine.stops, 0);
    EXPECT_EQ(bench.engine.queueCancels, 0) << "a lock leaves the queued engine work alone";
    bench.coordinator.onScreenLockChanged(false);
    EXPECT_EQ(bench.engine.stops, 1);
    EXPECT_EQ(bench.engine.queueCancels, 1);
}

TEST_F(EngineRestartTest, withoutTheMonitorUsbLinkAStopOnlyRestartLeavesEverythingReleased) {
    bench.engine.usbPluggedIn = false;
    restart.onDisplayChangeEvent(app::events::EngineRestart::kOnlyWithMonitorUsbLink);
    bench.advance(100ms);
    EXPECT_EQ(bench.engine.stops, 1);
    EXPECT_EQ(bench.engine.starts, 0);
    EXPECT_FALSE(restart.isRestartRunning());
    EXPECT_FALSE(bench.engine.appInit);
    EXPECT_FALSE(bench.engine.managerAppInit);  // monitor writes are accepted again

    // The link is still missing here. A second stop shows that the first restart released its
    // lock, although it never reached a start.
    restart.onDisplayChangeEvent(app::events::EngineRestart::kDisplaySetUpChanged);
    bench.advance(100ms);
    EXPECT_EQ(bench.engine.stops, 2);
}

TEST_F(EngineRestartTest, aRestartThatFindsTheLockTakenLeavesTheInProgressFlagAsItWas) {
    bench.engine.holdStarts = true;
    restart.onDisplayChangeEvent(0);
    bench.advance(100ms);
    bench.engine.appInit = false;  // cleared elsewhere while the restart still runs
    restart.onDisplayChangeEvent(0);
    EXPECT_EQ(bench.engine.stops, 1);
    EXPECT_FALSE(bench.engine.appInit);
    // Starts are still being held, so a repeat caused by the second event would leave the restart
    // running and fail the last check.
    bench.engine.finishHeldStarts();
    bench.advance(100ms);
    EXPECT_FALSE(restart.isRestartRunning());
}

TEST_F(EngineRestartTest, theStopRunsOffTheMainThreadSoAStopThatNeedsTheMainThreadEnds) {
    std::jthread stopper;
    // This stop can end only after the main thread has run a posted task. If the restart waited
    // for the stop on the main thread, each would wait for the other for good.
    bench.engine.stopRunner = [&](std::function<void()> completion) {
        // The run's end waits for work of the main thread, as a run callback can.
        stopper = std::jthread([&, completion = std::move(completion)] {
            std::atomic<bool> ran{false};
            bench.dispatcher.post([&] { ran = true; });
            while (!ran) std::this_thread::sleep_for(1ms);
            completion();
        });
    };
    restart.onDisplayChangeEvent(0);  // returns while the stop is under way
    // The stop completes on a real thread, so this processes events while waiting; moving the fake
    // clock would not wait for it.
    EXPECT_TRUE(platform::qt::testing::processEventsUntil([&] { return bench.engine.starts.load() == 1; }, 5000));
    // Joining makes sure the completion has returned before the restart's state is read.
    stopper.join();
    bench.advance(100ms);
    EXPECT_FALSE(restart.isRestartRunning());
}

}  // namespace
}  // namespace events_test
