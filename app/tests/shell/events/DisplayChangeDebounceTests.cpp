/*
 * Feeds reconfiguration flags and cable events to the debounce and reads the fake engine's
 * counters to see when, and how often, they end in a restart. The fixture uses the debounce inside
 * the bench's coordinator, so handling goes through the real restart object into the fake engine.
 * Time moves only through the bench, which lets a test stop just before a delay ends and then just
 * after it. The last test builds a debounce of its own to give it a preference store.
 */
#include <filesystem>

#include <unistd.h>

#include "EventsTestKit.h"
#include "shell/PreferenceManager.h"
#include "shell/events/ReconfigurationFlags.h"

namespace events_test {
namespace {

using app::events::DisplayChangeDebounce;

class DisplayChangeDebounceTest : public ::testing::Test {
protected:
    EventsBench bench;
    // Refers into the bench, which therefore has to be declared first.
    DisplayChangeDebounce& debounce = bench.coordinator.debounce();
};

TEST_F(DisplayChangeDebounceTest, aBurstOfChangesIsOneRestartEightSecondsAfterTheLast) {
    const std::uint32_t qualifying[] = {0x10, 0x20, 0x2, 0x8, 0x400};
    for (const std::uint32_t flags : qualifying) {
        debounce.displayReconfigurationCallback(flags);
        bench.advance(750ms);  // five changes within 3 s
    }
    // The loop already let 750 ms pass after the fifth change, so this stops 7.9 s after it; the
    // next advance reaches 8.1 s.
    bench.advance(8s - 750ms - 100ms);
    EXPECT_EQ(bench.engine.stops, 0);
    bench.advance(200ms);
    EXPECT_EQ(bench.engine.stops, 1);
    EXPECT_EQ(bench.engine.starts, 1);
    // The announcement is made for each change, not once for the burst.
    EXPECT_EQ(bench.engine.uninitAnnouncements, 5);
    bench.advance(30s);
    EXPECT_EQ(bench.engine.stops, 1);
    EXPECT_FALSE(bench.engine.appInit);
}

TEST_F(DisplayChangeDebounceTest, duringARunEveryChangeIsHandledAtOnce) {
    bench.engine.runInProgress = true;
    bench.engine.holdStarts = true;  // the first restart is still running when the others come
    for (int change = 0; change < 5; ++change) debounce.displayReconfigurationCallback(app::events::kAdded);
    // All five changes reset the attempt count, including the four that arrive while the first
    // restart is held open.
    EXPECT_EQ(bench.engine.attemptResets, 5);
    EXPECT_EQ(debounce.displayChangeCount(), 4u);  // the first one was taken up by the restart
    EXPECT_FALSE(debounce.isHandlingPending());
}

TEST_F(DisplayChangeDebounceTest, otherFlagsOnlyOpenTheRecentChangeWindow) {
    for (const std::uint32_t flags : {0x1u, 0x4u, 0x100u, 0x200u, 0x1000u}) {
        SCOPED_TRACE(flags);
        debounce.displayReconfigurationCallback(flags);
        EXPECT_TRUE(debounce.isDisplayChangeTriggered());
        EXPECT_FALSE(debounce.isHandlingPending());
        // Ten seconds is less than the 15 s window, but two passes are more. The flag is still set
        // at the end of the second pass only because each call opens the window anew.
        bench.advance(10s);
        EXPECT_TRUE(debounce.isDisplayChangeTriggered());
    }
    bench.advance(5s + 100ms);  // 15 s after the last call
    EXPECT_FALSE(debounce.isDisplayChangeTriggered());
    EXPECT_EQ(bench.engine.stops, 0);
    EXPECT_EQ(bench.engine.uninitAnnouncements, 0);
}

struct CableCase {
    const char* name;
    bool pluggedIn;
    // Time from the cable event to the engine stop; the test looks 100 ms before and 100 ms after
    // it, so at 11.9 s and 12.1 s for a plug-in.
    Clock::Duration delay;
};

class CableEventTest : public DisplayChangeDebounceTest, public ::testing::WithParamInterface<CableCase> {};

TEST_P(CableEventTest, isHandledAfterItsDelay) {
    debounce.triggerDisplayChangeEvent(GetParam().pluggedIn);
    bench.advance(GetParam().delay - 100ms);
    EXPECT_EQ(bench.engine.stops, 0);
    bench.advance(200ms);
    EXPECT_EQ(bench.engine.stops, 1);
}

INSTANTIATE_TEST_SUITE_P(Cable, CableEventTest,
                         ::testing::Values(CableCase{"PlugIn", true, 12s}, CableCase{"Unplug", false, 2s}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DisplayChangeDebounceTest, aPlugInReplacesAPendingDisplayChangeAndIsSkippedOnAnInitialisedEngine) {
    debounce.displayReconfigurationCallback(app::events::kRemoved);
    bench.advance(1s);
    debounce.triggerDisplayChangeEvent(true);
    // Set after both events, so the plug-in has to read the status when its delay ends, not when
    // the cable event arrives.
    bench.engine.status = 1;  // the engine came up meanwhile
    // Long enough for both the 8 s wait of the removal and the 12 s wait of the plug-in to have
    // run out.
    bench.advance(20s);
    EXPECT_EQ(bench.engine.stops, 0);
}

TEST_F(DisplayChangeDebounceTest, shutDownCancelsThePendingUnplugHandling) {
    debounce.triggerDisplayChangeEvent(false);
    debounce.shutDown();
    // Well past the 2 s after which an unplug would be handled.
    bench.advance(5s);
    EXPECT_EQ(bench.engine.stops, 0);
}

TEST_F(DisplayChangeDebounceTest, anOpenErrorPopUpIsClosedByAnyEvent) {
    bench.windows.errorDialogOpen = true;
    debounce.triggerDisplayChangeEvent(true);
    // No time is advanced first, so the pop-up closes on the event itself and not with the delayed
    // handling.
    EXPECT_EQ(bench.windows.count("closeErrorDialog"), 1);
}

TEST(DisplayChangeDebounceAutoCalibration, anInterruptedAutomaticCalibrationIsRecordedWithCode1) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("lumivane-events-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        app::shell::PreferenceManager preferences(folder / "GlobalPreferences.plist");
        preferences.updateIsAutoCalibrationStartedState(true);
        // The started flag has to be on disk before the event, as an automatic run under way would
        // have left it.
        preferences.saveUserPreference();

        EventsBench bench;
        app::events::DisplayChangeCount changes;
        app::events::DisplayChangeDebounce debounce(
            {bench.engine, bench.windows, bench.coordinator.restart(), &preferences}, bench.dispatcher, changes);
        debounce.handleDisplayChangeEvent();

        // A second manager on the same path shows that the outcome was written to the file and not
        // just kept in memory by the first.
        app::shell::PreferenceManager reread(folder / "GlobalPreferences.plist");
        EXPECT_EQ(reread.getUserPreference().calibrationErrorCode, 1);
        EXPECT_FALSE(reread.getUserPreference().isAutoCalibrationStarted);
        EXPECT_EQ(bench.windows.count("restoreWindowState"), 1);
    }
    // The inner scope has ended, so both managers and the bench are gone before their folder is
    // deleted.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace events_test
