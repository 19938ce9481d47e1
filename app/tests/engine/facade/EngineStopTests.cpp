/*
 * Tests how the engine and the program come to an end: a plain stop, a cancelled calibration, an
 * exit and a relaunch. Starts and stops run on the engine's own queue, while work for the main
 * thread waits in the fake main queue, so a test waits for the stop first and then calls
 * runPending() before it reads the counters. A test that needs a callback of its own changes a
 * copy of the lab's environment and builds a new engine from it.
 */
#include <gtest/gtest.h>

#include "FacadeTestKit.h"

namespace app::facade::testing {
namespace {

TEST(EngineStop, StopsToNotStartedAndASecondStopIsHarmless) {
    FacadeLab lab;
    ASSERT_TRUE(lab.start());
    // A bare number is enough, because the lab's joinRunThread only records the handle.
    lab.engine->updateAlgorithmThread(42);

    ASSERT_TRUE(lab.stop());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateNotStarted);
    EXPECT_EQ(lab.engine->readMonitorManagment(), nullptr);
    EXPECT_EQ(lab.engine->readProfileManagementHandler(), nullptr);
    EXPECT_FALSE(lab.manager().isInitialized());

    ASSERT_TRUE(lab.stop());
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateNotStarted);
    // The run thread was joined once, and its handle forgotten.
    EXPECT_EQ(lab.joined, std::vector<EngineThreadHandle>{42});
    EXPECT_EQ(lab.engine->readAlgorithmThread(), 0U);
}

TEST(EngineStop, ARecordedRunThreadIsJoinedOnTheStartQueueBeforeAStart) {
    FacadeLab lab;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id joinedOn;
    FacadeEnvironment env = lab.environment();
    env.joinRunThread = [&](EngineThreadHandle) {
        joinedOn = std::this_thread::get_id();
        return 0;
    };
    // The environment is handed over at construction, so a changed callback needs a new engine;
    // the lab's first engine is destroyed by this assignment.
    lab.engine = std::make_unique<OrbelEngine>(std::move(env));
    lab.engine->updateAlgorithmThread(7);
    ASSERT_TRUE(lab.start());
    // A default id means that no join ran; without this check the next one would pass in that case
    // too.
    EXPECT_NE(joinedOn, std::thread::id());
    EXPECT_NE(joinedOn, mainThread);
}

// The run screens' cancel reaches the program's one cancel sequence with its
// flags; without one the facade answers that it did nothing.
TEST(EngineStop, CalibrationCancelGoesToTheProgramsCancelSequence) {
    FacadeLab lab;
    EXPECT_FALSE(lab.engine->cancelCalibrationUserInitiated()) << "no sequence given";

    std::vector<std::pair<bool, bool>> cancels;
    FacadeEnvironment env = lab.environment();
    env.cancelCalibration = [&cancels](bool userInitiated, bool stopped) { cancels.emplace_back(userInitiated, stopped); };
    lab.engine = std::make_unique<OrbelEngine>(std::move(env));
    EXPECT_TRUE(lab.engine->cancelCalibrationUserInitiated());
    EXPECT_TRUE(lab.engine->cancelCalibration(true, true));
    // The user-initiated cancel arrives as (true, false), while cancelCalibration passes on both
    // flags as given.
    EXPECT_EQ(cancels, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
}

TEST(EngineExit, AnExitDuringARestartEndsTheProgramWhenTheStartHasFinished) {
    FacadeLab lab;
    // The restart's stop waits for a run thread until the test lets it end.
    std::promise<void> runEnds;
    // Shared, because std::function needs a callback that can be copied, and a plain future cannot
    // be.
    std::shared_future<void> ended = runEnds.get_future().share();
    FacadeEnvironment env = lab.environment();
    env.joinRunThread = [ended](EngineThreadHandle) {
        ended.wait();
        return 0;
    };
    lab.engine = std::make_unique<OrbelEngine>(std::move(env));
    ASSERT_TRUE(lab.start());
    // Gives the restart's stop a thread to join, which holds it in ended.wait() until the promise
    // is set.
    lab.engine->updateAlgorithmThread(5);
    lab.engine->restartEngine();
    lab.engine->exitApp();
    EXPECT_TRUE(lab.engine->readExitRequested());
    lab.main.runPending();
    // The exit has been noted, but the restart is still held in the join, so the program must not
    // have ended yet.
    EXPECT_EQ(lab.terminations.load(), 0);

    runEnds.set_value();
    // The main queue is run between polls because tasks can still be posted to it while the
    // restart finishes.
    EXPECT_TRUE(pollUntil([&] { return lab.terminations.load() != 0; }, [&] { lab.main.runPending(); }));
    EXPECT_EQ(lab.terminations.load(), 1);
    // The restart ran through to its start before the program ended, so the engine is found
    // initialised and not stopped.
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateInitialised);
}

TEST(EngineExit, AnExitStopsTheEngineThenEndsTheProgramAndAllowsANewRelaunch) {
    FacadeLab lab;
    lab.preferences.updateIsRelaunched(true);
    lab.preferences.saveUserPreference();
    ASSERT_TRUE(lab.start());
    lab.engine->exitApp();
    ASSERT_TRUE(lab.stop());  // queued behind the exit's stop
    EXPECT_EQ(lab.engine->readPellInitializationStatus(), kStateNotStarted);
    lab.main.runPending();
    EXPECT_EQ(lab.terminations.load(), 1);
    // Loads the stored preferences again, so the check covers what the exit saved and not just the
    // value in memory.
    lab.preferences.loadUserPreferences();
    EXPECT_FALSE(lab.preferences.readIsRelaunched());
}

TEST(Relaunch, ASuccessfulLaunchRecordsItAndOnlyThenEndsTheProgram) {
    FacadeLab lab({.launchSucceeds = true});
    lab.engine->triggerRelaunchProcess();
    EXPECT_EQ(lab.launches.load(), 1);
    // The fake launch notes whether an end had already been counted when it was called, which
    // gives the order of the two.
    EXPECT_FALSE(lab.terminatedBeforeLaunch.load());
    lab.preferences.loadUserPreferences();
    EXPECT_TRUE(lab.preferences.readIsRelaunched());
    lab.main.runPending();
    EXPECT_EQ(lab.terminations.load(), 1);
    EXPECT_EQ(lab.hub->errorCount(), 0U);
}

// Ending the program after a failed launch would leave no program on screen
// and nothing said: it stays, with the communication error.
TEST(Relaunch, AFailedLaunchShowsTheCommunicationErrorAndKeepsRunning) {
    FacadeLab lab({.launchSucceeds = false});
    lab.engine->triggerRelaunchProcess();
    lab.main.runPending();
    EXPECT_EQ(lab.launches.load(), 1);
    EXPECT_EQ(lab.terminations.load(), 0);
    EXPECT_EQ(lab.hub->errorCount(), 1U);
}

// The flag outlives the process in the preferences, so a relaunched program that fails again does
// not relaunch itself without end.
TEST(Relaunch, NothingHappensWhenTheProgramWasAlreadyRelaunched) {
    FacadeLab lab;
    lab.preferences.updateIsRelaunched(true);
    lab.preferences.saveUserPreference();
    lab.engine->triggerRelaunchProcess();
    lab.main.runPending();
    EXPECT_EQ(lab.launches.load(), 0);
    EXPECT_EQ(lab.terminations.load(), 0);
}

}  // namespace
}  // namespace app::facade::testing
