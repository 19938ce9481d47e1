/*
 * Walks the main window through its screen changes and checks the result in three places: the UI
 * state in the hub, the controllers that are open, and the views placed in the container. A table
 * covers the plain transitions, running each row on a fresh hub. The cases after it cover refused
 * launches, result pages that must stay, tab availability, and how the instrument is set up again
 * before a run. The screens are fakes reached through m_screens, and calls to the instrument and
 * error pop-ups are counted in m_log.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowTestKit.h"
#include "shell/hub/HubTypes.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

// Which screen controllers exist, by name.
std::set<std::string> openScreens(const MainWindowController& window) {
    // The main view is not among these names, so an empty set means that no run, result, tutorial
    // or reservation controller is left open.
    std::set<std::string> open;
    if (window.isCalibrationProcessViewOpen()) open.insert("calibration run");
    if (window.isCalibrationResultViewOpen()) open.insert("calibration result");
    if (window.isValidationProcessViewOpen()) open.insert("validation run");
    if (window.isValidationResultViewOpen()) open.insert("validation result");
    if (window.isTutorialViewOpen()) open.insert("tutorial");
    if (window.isConfigureReservationViewOpen()) open.insert("reservation");
    return open;
}

// The views placed in the container, by object name.
std::vector<std::string> placed(const MainWindowController& window) {
    std::vector<std::string> names;
    // Only direct children count, otherwise the widgets inside a placed screen would be listed
    // beside it.
    for (QWidget* child : window.mainContentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        names.push_back(child->objectName().toStdString());
    }
    return names;
}

// One row: the steps to take on a newly opened window and what must hold afterwards. `container`
// is compared only when the row ends windowed, so full-screen rows leave it empty.
struct Transition {
    const char* name;
    std::function<void(MainWindowController&)> steps;
    std::int32_t state;
    std::set<std::string> open;
    bool fullScreen;
    std::vector<std::string> container;
};

class MainWindowTransitions : public WindowTest {};

TEST_F(MainWindowTransitions, EachOperationReachesItsStateAndControllers) {
    const std::vector<Transition> table = {
        {"calibration run", [](auto& w) { w.launchCalibrationProcessViewController(); }, eUIStateCalibrationRun,
         {"calibration run"}, true, {}},
        {"validation run", [](auto& w) { w.launchValidationProcessViewController(1); }, eUIStateValidationRun,
         {"validation run"}, true, {}},
        {"tutorial", [](auto& w) { w.launchOrbelTutorial(); }, eUIStateTutorial, {"tutorial"}, true, {}},
        {"calibration result",
         [](auto& w) {
             // The result is launched over a running screen, so this row also shows that the run's
             // controller is dropped and full screen is left.
             w.launchCalibrationProcessViewController();
             w.launchCalibrationResultUI();
         },
         eUIStateCalibrationResult, {"calibration result"}, false, {"CalibrationResultViewController"}},
        {"validation result",
         [](auto& w) {
             w.launchValidationProcessViewController(1);
             w.launchValidationResultUI();
         },
         eUIStateValidationResult, {"validation result"}, false, {"ValidationResultViewController"}},
        {"calibration run closed",
         [](auto& w) {
             w.launchCalibrationProcessViewController();
             w.closeCalibrationProcessViewController(false, false);
         },
         eUIStateMainView, {}, false, {"MainViewController"}},
        {"validation run closed",
         [](auto& w) {
             w.launchValidationProcessViewController(1);
             w.closeValidationProcessViewController(false);
         },
         eUIStateMainView, {}, false, {"MainViewController"}},
        {"calibration result closed",
         [](auto& w) {
             w.launchCalibrationResultUI();
             w.closeCalibrationResultUI();
         },
         eUIStateMainView, {}, false, {"MainViewController"}},
        {"validation from the calibration result",
         [](auto& w) {
             // The reverse direction: the run has to drop the open result and go back to full
             // screen.
             w.launchCalibrationResultUI();
             w.launchValidationProcessViewController(2);
         },
         eUIStateValidationRun, {"validation run"}, true, {}},
        {"tutorial closed",
         [](auto& w) {
             w.launchOrbelTutorial();
             w.closeTutorialViewController();
         },
         eUIStateMainView, {}, false, {"MainViewController"}},
        {"reservation", [](auto& w) { w.loadDesiredView(eUIStateCalibrationReservation); },
         eUIStateCalibrationReservation, {"reservation"}, false, {"ConfigureReservationViewController"}},
        {"reservation closed by the close button",
         [](auto& w) {
             // With the reservation open, the close button leads back to the main view.
             w.loadDesiredView(eUIStateCalibrationReservation);
             w.didClickOnCloseButton();
         },
         eUIStateMainView, {}, false, {"MainViewController"}},
    };
    for (const Transition& row : table) {
        SCOPED_TRACE(row.name);
        // Drops the hub and runs the fixture's set-up again, so that no UI state or menu type from
        // the previous row can make this one pass.
        m_hub.reset();
        SetUp();
        MainWindowController& window = open();
        row.steps(window);
        EXPECT_EQ(m_hub->getCurrentUIState(), row.state);
        EXPECT_EQ(openScreens(window), row.open);
        EXPECT_EQ(window.isFullScreenMode(), row.fullScreen);
        if (!row.fullScreen) {
            EXPECT_EQ(placed(window), row.container);
        }
    }
}

TEST_F(MainWindowTransitions, StatesWithoutAScreenEmptyTheContainerAndAreRecorded) {
    MainWindowController& window = open();
    for (const std::int32_t state : {1, 2, 4, 6, 7, 8, 9, 10}) {
        // The main view is put back before each state, so an empty container shows that this state
        // cleared it and not the one before.
        window.loadDesiredView(eUIStateMainView);
        window.loadDesiredView(state);
        EXPECT_EQ(m_hub->getCurrentUIState(), state);
        EXPECT_TRUE(placed(window).empty()) << state;
    }
}

TEST_F(MainWindowTransitions, SecondCalibrationLaunchReusesTheRunController) {
    MainWindowController& window = open();
    window.launchCalibrationProcessViewController();
    // The first controller's address is kept for comparison: a second launch that made a new run
    // screen would replace the pointer in m_screens.
    FakeRunScreen* first = m_screens.calibrationRun;
    window.launchCalibrationProcessViewController();
    EXPECT_EQ(m_screens.calibrationRun, first);
    EXPECT_EQ(window.calibrationProcess(), first);
}

TEST_F(MainWindowTransitions, RefusedValidationDropsTheResultScreenAndReselectsThePreviousTab) {
    MainWindowController& window = open();
    // The order makes validation the current menu type and HDR the previous one, which is what the
    // refusal has to return to.
    m_hub->setCurrentCalibrationMenuType(eCalibrationMenuHDR);
    m_hub->setCurrentCalibrationMenuType(eCalibrationMenuValidation);
    window.launchCalibrationResultUI();
    // This flag makes the launch below be refused. The refusal comes after the result screen is
    // open, so that screen must go even though no run replaces it.
    m_engine->sameKindAttached = true;

    window.launchValidationProcessViewController(2);

    EXPECT_FALSE(window.isCalibrationResultViewOpen());
    EXPECT_FALSE(window.isValidationProcessViewOpen());
    EXPECT_FALSE(window.isFullScreenMode());
    ASSERT_EQ(m_log.errors.size(), 1U);
    EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), eCalibrationMenuHDR);
    EXPECT_EQ(m_screens.mainView->selected, eCalibrationMenuHDR);
}

TEST_F(MainWindowTransitions, MultiEdidResultPageSurvivesRefreshesUntilItsFlagClears) {
    MainWindowController& window = open();
    window.launchCalibrationResultUI();
    m_engine->pictureModeChangeAfterCalibration = true;

    // Both ways of reloading the window are tried while the flag is set, and neither may replace
    // the result page with the main view.
    window.loadDesiredView(eUIStateMainView);
    window.refreshMainWindowView();
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateCalibrationResult);
    EXPECT_EQ(placed(window), std::vector<std::string>{"CalibrationResultViewController"});

    m_engine->pictureModeChangeAfterCalibration = false;
    // Once the flag is cleared, the same request that was ignored above goes through.
    window.loadDesiredView(eUIStateMainView);
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateMainView);
    EXPECT_EQ(placed(window), std::vector<std::string>{"MainViewController"});
}

TEST_F(MainWindowTransitions, MultiEdidCompletionRunsTheRunScreensSuccessOffScreen) {
    MainWindowController& window = open();
    m_engine->pictureModeChangeAfterValidation = true;
    // Makes a validation run screen just to have its success handled, once, without covering a
    // screen for it.
    window.HandleResultPageforMultiEDID();
    settle();
    ASSERT_NE(m_screens.validationRun, nullptr);
    EXPECT_EQ(m_screens.validationRun->successes, 1);
    EXPECT_FALSE(window.isFullScreenMode());
}

TEST_F(MainWindowTransitions, ValidationResultResetsOnlyANonCalibrationMenuType) {
    struct Case {
        std::int64_t menu;
        std::int64_t after;
    };
    // Settings is not a calibration, so the result screen turns it into 1D LUT, while HDR is kept
    // as it is.
    for (const Case& c : {Case{eCalibrationMenuSettings, eCalibrationMenu1DLUT}, Case{eCalibrationMenuHDR, eCalibrationMenuHDR}}) {
        MainWindowController& window = open();
        m_hub->setCurrentCalibrationMenuType(c.menu);
        window.launchValidationResultUI();
        EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), c.after) << c.menu;
        // Closed again so that the next case does not start with a result screen still open.
        window.closeValidationResultUI();
    }
}

TEST_F(MainWindowTransitions, TabStripAvailabilityFollowsTheMonitor) {
    struct Case {
        bool canEnable;
        std::int64_t exception;
        bool dicom, lut3d, hdr;
        std::vector<std::int32_t> hidden;
    };
    // A monitor that cannot be enabled, or one with exception 4, hides all five kinds even though
    // the three capabilities are set. Otherwise each missing capability hides its own kind: DICOM
    // 0, 3D LUT 2 and HDR 3, so a monitor without DICOM and HDR gives {0, 3}.
    const std::vector<Case> cases = {
        {false, 0, true, true, true, {0, 1, 2, 3, 4}},
        {true, 4, true, true, true, {0, 1, 2, 3, 4}},
        {true, 0, true, true, true, {}},
        {true, 0, false, true, false, {0, 3}},
        {true, 0, true, false, true, {2}},
    };
    MainWindowController& window = open();
    for (const Case& c : cases) {
        canEnable = c.canEnable;
        exceptionalType = c.exception;
        dicom = c.dicom;
        lut3d = c.lut3d;
        hdr = c.hdr;
        // The same window is refreshed for each case, so the list has to be worked out anew and
        // may not keep kinds hidden earlier.
        window.refreshMainWindowView();
        EXPECT_EQ(m_screens.mainView->hidden, c.hidden);
    }
}

// The instrument is un-selected, given half a second on the main thread and
// selected again, all before the run screen is made.
TEST_F(MainWindowTransitions, InstrumentIsSelectedAgainHalfASecondLaterBeforeTheRunScreenOpens) {
    calibratorType = 14;
    MainWindowController& window = open();
    std::vector<std::string> steps;
    // Called for waits on the program's clock; other lengths are passed over. For the half-second
    // wait it notes the counts at that very moment, which proves the order: un-selected already,
    // not selected again yet, no run screen made.
    const platform::ScopedWaitObserver waits([&](platform::Clock::Duration nominal) {
        if (nominal != 500ms) return;
        steps.push_back("wait 0.5 s: " + std::to_string(m_log.unInits) + " un-selected, " +
                        std::to_string(m_log.reselected.size()) + " selected, " +
                        (m_screens.calibrationRun != nullptr ? "screen made" : "no screen"));
    });
    // Counted after open(), so the difference of 1 below is the run screen alone.
    const int screensBefore = m_screens.made;
    window.launchCalibrationProcessViewController();
    EXPECT_EQ(m_log.unInits, 1);
    EXPECT_EQ(steps, std::vector<std::string>{"wait 0.5 s: 1 un-selected, 0 selected, no screen"});
    EXPECT_EQ(m_log.reselected, std::vector<std::int32_t>{14}) << "without any timer firing";
    EXPECT_EQ(m_screens.made, screensBefore + 1);
    EXPECT_TRUE(window.isCalibrationProcessViewOpen());
}

TEST_F(MainWindowTransitions, MakersCalibratorIsReinitialisedByOption) {
    calibratorType = 13;
    MainWindowController& window = open();
    // Both launches initialise this calibrator, but only the calibration run un-selects it as
    // well: the initialisations go 1, 2 and the un-selections 0, 1.
    window.launchValidationProcessViewController(1);
    EXPECT_EQ(m_log.kestInits, 1);
    EXPECT_EQ(m_log.unInits, 0);
    window.closeValidationProcessViewController(false);
    window.launchCalibrationProcessViewController();
    EXPECT_EQ(m_log.kestInits, 2);
    EXPECT_EQ(m_log.unInits, 1);
    // Moves the test clock past the delay, so the reselection happens without the case waiting in
    // real time.
    m_clock->advance(2s);
    EXPECT_GE(m_log.kestResets, 1) << "the main view reselects the maker's calibrator after 2 s";
}

TEST_F(MainWindowTransitions, CloseButtonHidesTheWindowAndResetsTheMenuTypes) {
    MainWindowController& window = open();
    // Moves the menu type away from 1D LUT first, otherwise the checks on the reset types would
    // hold even if the close button did nothing.
    m_hub->setCurrentCalibrationMenuType(eCalibrationMenuHDR);
    window.didClickOnCloseButton();
    EXPECT_FALSE(window.isWindowVisible());
    EXPECT_TRUE(m_hub->readPellWindowManuallyClosed());
    EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), eCalibrationMenu1DLUT);
    EXPECT_EQ(m_hub->getPreviousCalibrationMenuType(), eCalibrationMenu1DLUT);
}

}  // namespace
}  // namespace window_test
