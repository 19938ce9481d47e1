/*
 * Drives the application delegate from launch to shutdown with its parts replaced by recorders and
 * checks the order of what it does. The parts write into one shared log, so comparing the whole
 * log proves the order and also that nothing else was called. The engine's completion and the
 * main-thread queue run only when a test runs them, which lets a test look at the state in
 * between. An update offer splits the launch in two, and the second stage then waits for a
 * notification on the local centre.
 */
#include "shell/program/AppDelegate.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DelegateTestBench.h"
#include "shell/hub/HubTypes.h"

namespace {

using program_test::DelegateTest;
using program_test::Log;

constexpr const char* kUpdateWindowClosed = "PELL_SOFTWARE_AUTO_UPDATE_NOTIFICATION";

// Gives the position of the first match, or -1 when there is none, so tests can ask for presence
// as well as absence.
std::ptrdiff_t indexOf(const Log& log, const std::string& entry) {
    const auto found = std::find(log.begin(), log.end(), entry);
    return found == log.end() ? -1 : found - log.begin();
}

TEST_F(DelegateTest, StartsObserversBeforeTheEngineAndShowsTheWindowBeforeTheStartCompletes) {
    writePreferences("<key>AutoStartEnableFlag</key><true/>");
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    // The fake engine only keeps its completion, so "window shown" in this list proves that the
    // window does not wait for the engine.
    EXPECT_EQ(log, (Log{"single instance", "hot keys", "incompatible software", "update check", "login item on",
                        "display callback", "engine start", "window shown", "tray allows sleep"}));
    EXPECT_EQ(hub->getCurrentCalibrationMenuType(), eCalibrationMenu1DLUT);
    ASSERT_TRUE(engine.startCompletion);

    log.clear();
    // The completion only queues a task. The three window calls appear when the queue is run.
    engine.startCompletion();
    EXPECT_TRUE(log.empty()) << "the completion touches the window only on the main thread";
    runMainQueue();
    EXPECT_EQ(log, (Log{"refresh", "remove animation", "resolution 0"}));
}

TEST_F(DelegateTest, CompletionLeavesAHiddenWindowAlone) {
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    // The launch has made the window visible, so it is hidden by hand before the completion runs.
    mainWindow->isVisible = false;
    log.clear();
    engine.startCompletion();
    runMainQueue();
    EXPECT_TRUE(log.empty());
}

TEST_F(DelegateTest, AnOfferedUpdateHoldsTheSecondStageUntilItsWindowCloses) {
    writePreferences("<key>AutoStartEnableFlag</key><false/>");
    isUpdateOffered = true;
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(indexOf(log, "engine start"), -1);
    EXPECT_EQ(indexOf(log, "window shown"), -1);
    // The hub has not even created the window yet, so the second stage does that too and does not
    // merely show it.
    EXPECT_EQ(hub->readMainWindowController(), nullptr);

    log.clear();
    // The second stage runs inside the post: its entries are checked without running the main
    // queue.
    localCenter.post(kUpdateWindowClosed);
    EXPECT_EQ(log, (Log{"display callback", "engine start", "window shown", "tray allows sleep"}));

    log.clear();
    localCenter.post(kUpdateWindowClosed);
    EXPECT_TRUE(log.empty()) << "the second stage runs once";
}

// A second instance asks the first to show its window (answered or not) and
// ends; one that cannot tell whether another runs refuses to start.
TEST_F(DelegateTest, ASecondInstanceEndsAtOnceAndLeavesTheFirstOnesStateAlone) {
    struct Case {
        const char* why;
        helpers::InstanceClaim claim;
        bool answers;
        Log start;
    };
    const Case cases[] = {
        {"the first answers", helpers::InstanceClaim::OwnedByAnother, true,
         {"single instance", "show running instance", "terminate"}},
        {"the first does not answer", helpers::InstanceClaim::OwnedByAnother, false,
         {"single instance", "show running instance", "terminate"}},
        {"no bus and no lock", helpers::InstanceClaim::Unavailable, true, {"single instance", "refuse to start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        log.clear();
        instanceClaim = c.claim;
        doesRunningInstanceAnswer = c.answers;
        makeDelegate();
        delegate->applicationDidFinishLaunching();
        EXPECT_EQ(log, c.start);
        // Holds for the refused start as well, so an instance that could not find out about others
        // also counts as a second one at shutdown.
        EXPECT_TRUE(delegate->isSecondInstance());

        log.clear();
        // The log was cleared just before, so the "terminate" found below comes from this call and
        // not from the launch.
        delegate->applicationWillTerminate();
        EXPECT_EQ(indexOf(log, "engine stop"), -1);
        EXPECT_FALSE(std::filesystem::exists(preferenceFile())) << "a second instance writes no preferences";
        EXPECT_NE(indexOf(log, "terminate"), -1);
        // The fixture serves all the cases, so each one has to leave no delegate behind for the
        // next.
        delegate.reset();
    }
}

TEST_F(DelegateTest, ShutDownStopsTheEngineBeforeSavingAndRunsOnce) {
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    // Starts as true, so the test also fails if the engine is never stopped and the hook below
    // does not run.
    bool preferencesExistedAtStop = true;
    // Called from within the fake's stop, so it sees the disk as it is at that moment. A
    // preference file already there would mean that saving came first.
    engine.onStop = [&] { preferencesExistedAtStop = std::filesystem::exists(preferenceFile()); };
    log.clear();

    delegate->applicationWillTerminate();
    EXPECT_FALSE(preferencesExistedAtStop);
    EXPECT_TRUE(std::filesystem::exists(preferenceFile()));
    EXPECT_EQ(log, (Log{"engine stop", "event monitors removed", "display callback removed", "display timer dropped",
                        "terminate", "window cleanup"}));

    log.clear();
    delegate->applicationWillTerminate();
    EXPECT_TRUE(log.empty()) << "a second request does nothing";
    localCenter.post(kUpdateWindowClosed);
    EXPECT_TRUE(log.empty()) << "observers are gone";
}

TEST_F(DelegateTest, AutoStartDecidesWhetherTheHelpersLoginItemIsTurnedOn) {
    struct Case {
        const char* autoStartFlag;
        bool turnedOn;
    };
    const Case cases[] = {{"<true/>", true}, {"<false/>", false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.autoStartFlag);
        writePreferences(std::string("<key>AutoStartEnableFlag</key>") + each.autoStartFlag);
        log.clear();
        // makeDelegate builds the new delegate before the assignment destroys the old one.
        // Dropping the old one first avoids two living side by side.
        delegate.reset();
        makeDelegate();
        // Called directly, so the login item is checked without the rest of the launch.
        delegate->initiatePellApp();
        EXPECT_EQ(indexOf(log, "login item on") != -1, each.turnedOn);
    }
}

TEST_F(DelegateTest, AFailedDisplayCallbackDoesNotStopTheStart) {
    auto withFailingCallback = parts();
    // Changes only this copy of the parts, so it must happen before the delegate is built from it.
    withFailingCallback.events.registerDisplayCallback = [] { return false; };
    delegate = std::make_unique<app::program::AppDelegate>(withFailingCallback);
    delegate->applicationDidFinishLaunching();
    EXPECT_NE(indexOf(log, "engine start"), -1);
    EXPECT_NE(indexOf(log, "window shown"), -1);
}

TEST_F(DelegateTest, NoCompletionReachesADelegateThatIsGone) {
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    // A copy, so the completion can still be called after the delegate has been destroyed.
    auto completion = engine.startCompletion;
    delegate.reset();
    log.clear();
    completion();
    // A completion that queued a task for the gone delegate would show only here, when that task
    // runs.
    runMainQueue();
    EXPECT_TRUE(log.empty());
}

}  // namespace
