/*
 * Takes the main window in and out of full screen and checks which screen it covers, what it
 * restores, and when it warns, shows its busy indicator or raises itself. A case first sets the
 * fixture's inputs, such as orbelScreen for the monitor's screen, calibratorType,
 * displayChangeCount or appInitInProgress, then opens the window and drives it through its public
 * calls. Results are read from the window itself or from the calls recorded in m_log. Where window
 * geometry or posted events matter, settle() comes between the call and the check, and the timed
 * step runs on m_clock instead of real time.
 */
#include <thread>

#include <gtest/gtest.h>

#include "WindowTestKit.h"
#include "shell/hub/HubTypes.h"
#include "shell/window/KestMainWindow.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

class FullScreen : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Offscreen: the two screens of the test application; on an X server, its screens.
        mainScreen = QGuiApplication::primaryScreen();
        // With a single screen, back() is the primary screen again, so smallScreen equals
        // mainScreen. hasSmallSecondScreen() compares the two pointers to notice that, and cases
        // that need two different screens skip themselves.
        smallScreen = QGuiApplication::screens().back();
        ASSERT_NE(mainScreen, nullptr);
    }
    // Skips a case that needs a second screen smaller than 1024 x 768.
    bool hasSmallSecondScreen() const {
        return smallScreen != mainScreen && smallScreen->geometry().width() < 1024;
    }
    QScreen* mainScreen = nullptr;
    QScreen* smallScreen = nullptr;
};

TEST_F(FullScreen, RunCoversTheMonitorsScreenOnTopAndReturnsToTheExactSavedFrame) {
    // No skip is needed here: the checks compare with smallScreen's own geometry, so they hold
    // even where it is the primary screen.
    orbelScreen = smallScreen;
    MainWindowController& window = open();
    // The frame is set by hand, so the comparison after closing is with known numbers, position as
    // well as size.
    const QRect before(123, 77, 1100, 720);
    window.window()->setGeometry(before);
    settle();

    window.launchCalibrationProcessViewController();
    settle();
    EXPECT_TRUE(window.isFullScreenMode());
    EXPECT_EQ(window.window()->geometry(), smallScreen->geometry());
    EXPECT_TRUE(window.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.readCalibrationProcessViewController()->geometry().size(), smallScreen->geometry().size());
    EXPECT_EQ(window.contentTopOffset(), MainWindowController::kFullScreenTopOffset);
    EXPECT_FALSE(window.contentView()->isVisible()) << "the content shows after a short pause";
    // The content comes back on a timer of the test clock, so it stays hidden, even after
    // settle(), until the clock is moved on by 50 ms.
    m_clock->advance(50ms);
    EXPECT_TRUE(window.contentView()->isVisible());

    window.closeCalibrationProcessViewController(false, false);
    settle();
    EXPECT_FALSE(window.isFullScreenMode());
    EXPECT_EQ(window.window()->geometry(), before);
    EXPECT_FALSE(window.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "window flags restored";
    EXPECT_EQ(window.contentTopOffset(), 0);
}

TEST_F(FullScreen, TutorialUsesTheWindowsOwnScreen) {
    if (!hasSmallSecondScreen()) GTEST_SKIP() << "needs a second, small screen";
    // The monitor's screen and the window's screen are made to differ: orbelScreen is the small
    // one while the window sits at (100, 100) on the main one. A run would cover orbelScreen; the
    // tutorial has to ignore it.
    orbelScreen = smallScreen;
    MainWindowController& window = open();
    window.window()->setGeometry(QRect(100, 100, 1100, 720));
    settle();
    window.launchOrbelTutorial();
    settle();
    EXPECT_EQ(window.cachedScreen(), mainScreen);
    EXPECT_EQ(window.window()->geometry(), mainScreen->geometry());
}

TEST_F(FullScreen, NoMonitorScreenFallsBackToTheMainScreen) {
    // A null screen stands for a monitor that matches no screen. The launch must still pick one to
    // cover, and takes the primary.
    orbelScreen = nullptr;
    MainWindowController& window = open();
    window.launchValidationProcessViewController(1);
    EXPECT_EQ(window.cachedScreen(), QGuiApplication::primaryScreen());
}

TEST_F(FullScreen, ExitAfterNormalisationRestoresTheFrameFromBeforeFullScreen) {
    orbelScreen = mainScreen;
    MainWindowController& window = open();
    const QRect before(40, 30, 1100, 720);
    window.window()->setGeometry(before);
    settle();
    window.launchCalibrationProcessViewController();
    // Leaves full screen while the run screen stays open. The frame from before full screen has to
    // survive this step, because the close further down still restores it, and the close button
    // stays disabled until then.
    window.normalizeFullScreenForViewController(eUIStateCalibrationRun);
    settle();
    EXPECT_FALSE(window.isFullScreenMode());
    EXPECT_FALSE(window.isCloseButtonEnabled());
    // Only the size is compared while the run is open; the position is checked once the run has
    // been closed.
    EXPECT_EQ(window.window()->size(), before.size());
    // The whole window: its geometry holds no title bar to leave free, and a
    // strip left at the bottom would show the set-up screen beneath.
    EXPECT_EQ(window.readCalibrationProcessViewController()->height(), before.height());

    window.closeCalibrationProcessViewController(false, false);
    settle();
    EXPECT_EQ(window.window()->geometry(), before);
    EXPECT_TRUE(window.isCloseButtonEnabled());
}

TEST_F(FullScreen, ASizeChangeOfTheCoveredScreenCountsAsAnUnplug) {
    if (!hasSmallSecondScreen()) GTEST_SKIP() << "needs a second, small screen";
    // The three calls cover the three outcomes in turn: windowed, covering a screen of unchanged
    // size, and covering one whose size changed. Only the last adds an entry to the log, so it
    // ends with a single false.
    orbelScreen = smallScreen;
    MainWindowController& window = open();
    window.handleScreenResolutionChange();
    EXPECT_TRUE(m_log.displayChanges.empty()) << "windowed: nothing";
    window.launchCalibrationProcessViewController();
    window.handleScreenResolutionChange();
    EXPECT_TRUE(m_log.displayChanges.empty()) << "same size: nothing";
    // Pointing the fixture at the larger screen changes the size the window finds for the monitor,
    // without resizing a real screen.
    orbelScreen = mainScreen;  // the monitor's screen now has another size
    window.handleScreenResolutionChange();
    EXPECT_EQ(m_log.displayChanges, std::vector<bool>{false});
}

TEST_F(FullScreen, SmallScreenWarnsOncePerPopUp) {
    if (!hasSmallSecondScreen()) GTEST_SKIP() << "needs a second, small screen";
    orbelScreen = smallScreen;
    MainWindowController& window = open();
    window.showResolutionWindow(eUIStateMainView);
    settle();
    ASSERT_EQ(m_log.errors.size(), 1U);
    window.showResolutionWindow(eUIStateMainView);
    EXPECT_EQ(m_log.errors.size(), 1U) << "no second warning while the pop-up is up";
    // Closing the pop-up is what allows the next warning: the error count goes 1, 1 and then 2
    // over the three calls.
    pressErrorOk();
    window.showResolutionWindow(eUIStateMainView);
    EXPECT_EQ(m_log.errors.size(), 2U) << "warns again once the pop-up is closed";
}

TEST_F(FullScreen, NoWarningDuringRunsAndTutorialOrOnALargeScreen) {
    orbelScreen = smallScreen;
    MainWindowController& window = open();
    // These states are tried on the small screen, where the main view would warn, so it is the
    // state that keeps the log empty. The main view is then tried on the large screen, where the
    // size does.
    for (const std::int32_t state : {eUIStateCalibrationRun, eUIStateValidationRun, eUIStateTutorial}) {
        window.showResolutionWindow(state);
    }
    orbelScreen = mainScreen;
    window.showResolutionWindow(eUIStateMainView);
    EXPECT_TRUE(m_log.errors.empty());
}

TEST_F(FullScreen, BusyIndicatorStaysWhileADisplayChangeIsHandled) {
    MainWindowController& window = open();
    window.showAnimation();
    // The second call must not stack another overlay or spinner; the counts of 1 below prove that
    // the first ones are kept.
    window.showAnimation();
    EXPECT_EQ(window.contentView()->findChildren<app::widgets::KestOverlayView*>().size(), 1);
    EXPECT_EQ(window.contentView()->findChildren<app::widgets::Spinner*>().size(), 1);
    ASSERT_NE(window.busyIndicator(), nullptr);
    // This is a 90 x 90 square centred in 1024 x 768: (1024 - 90) / 2 = 467 and (768 - 90) / 2 =
    // 339.
    EXPECT_EQ(window.busyIndicator()->geometry(), QRect(467, 339, 90, 90));
    EXPECT_FALSE(window.isTrackingEnabled());
    window.enableTracking(true);
    EXPECT_FALSE(window.isTrackingEnabled()) << "tracking stays off while the indicator runs";

    // A pending display change makes removeAnimation() keep the indicator, the overlay and the
    // tracking lock. The same call with the count back at 0 takes them away.
    displayChangeCount = 1;
    window.removeAnimation();
    EXPECT_TRUE(window.isAnimationRunning());
    EXPECT_NE(window.overlayView(), nullptr);

    displayChangeCount = 0;
    window.removeAnimation();
    EXPECT_FALSE(window.isAnimationRunning());
    EXPECT_EQ(window.overlayView(), nullptr);
    EXPECT_EQ(window.busyIndicator(), nullptr);
    EXPECT_TRUE(window.isTrackingEnabled());
}

// A change counted while the engine restarts can be absorbed without a
// restart of its own: the refresh after the handling then ends the indicator
// the restart's end could not, unless another start is already under way.
TEST_F(FullScreen, BusyIndicatorEndsAfterAnAbsorbedDisplayChange) {
    struct Case {
        const char* name;
        bool anotherStart;
        bool expectRunning;
    };
    for (const Case& c : {Case{"absorbed", false, false}, Case{"a second restart runs", true, true}}) {
        SCOPED_TRACE(c.name);
        MainWindowController& window = open();
        window.showAnimation();
        displayChangeCount = 1;  // counted during the restart
        window.removeAnimation();  // the restart's end
        ASSERT_TRUE(window.isAnimationRunning());
        displayChangeCount = 0;  // absorbed, or reset by the next restart
        // With no other start under way the refresh ends the indicator; with one under way it must
        // leave it for that start to end.
        appInitInProgress = c.anotherStart;
        window.refreshMainWindowView();
        EXPECT_EQ(window.isAnimationRunning(), c.expectRunning);
        EXPECT_EQ(window.overlayView() != nullptr, c.expectRunning);
        EXPECT_EQ(window.isTrackingEnabled(), !c.expectRunning);
        // Ends the indicator that the second case leaves running. In the first case it is already
        // gone, so this also checks that a further removeAnimation() does no harm.
        appInitInProgress = false;
        window.removeAnimation();
        EXPECT_FALSE(window.isAnimationRunning());
    }
}

TEST_F(FullScreen, InstrumentEventRaisesTheWindowOnlyOutsideRunsAndTutorial) {
    calibratorType = 13;
    MainWindowController& window = open();
    window.launchOrbelTutorial();
    // The window is hidden by hand before each event, so that being visible afterwards can only
    // come from the event's handling.
    window.window()->hide();
    window.updateCalibrationProcessSubState();
    EXPECT_FALSE(window.isWindowVisible());
    window.closeTutorialViewController();
    window.window()->hide();
    window.updateCalibrationProcessSubState();
    EXPECT_TRUE(window.isWindowVisible());
}

TEST_F(FullScreen, InstrumentEventFromAnotherThreadIsHandledOnTheMainThread) {
    calibratorType = 13;
    MainWindowController& window = open();
    window.window()->hide();
    std::thread instrument([this] { m_center.post("CalibratorPositionEvent"); });
    // After the join the post has fully returned, so the next check would see a window raised on
    // the posting thread. The handling is queued and runs in settle().
    instrument.join();
    EXPECT_FALSE(window.isWindowVisible()) << "nothing happens on the instrument's thread";
    settle();
    EXPECT_TRUE(window.isWindowVisible());
}

}  // namespace
}  // namespace window_test
