#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "facade/StartStates.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabUsbBus.h"
#include "lab/monitor/MonitorFaults.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/AppDelegate.h"
#include "shell/window/MainViewController.h"
#include "shell/window/MainWindowController.h"
#include "tintor/DIRIEngWrapper.h"
#include "engine/values/LocalizedText.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"

namespace {

using namespace std::chrono_literals;
using app::facade::OrbelEngine;
using screen_test::ProgramHarness;

app::window::MainViewController* mainView() {
    app::window::MainWindowController* window = ProgramHarness::mainWindow();
    return window != nullptr ? dynamic_cast<app::window::MainViewController*>(window->mainViewController()) : nullptr;
}

// What the main view shows in place of the set-up tabs; empty while it shows them.
QString shownException() {
    const app::window::MainViewController* view = mainView();
    return view != nullptr && view->isExceptionShown() ? view->exceptionText() : QString();
}

std::string engineState(const OrbelEngine& engine) {
    return " (start state " + std::to_string(engine.readPellInitializationStatus()) + ", restart " +
           std::to_string(engine.readIsAppInitInProgress()) + ", USB link " +
           std::to_string(engine.readIsOrbelMonitorUSBPluggedIn()) + ", exception \"" +
           shownException().toStdString() + "\")";
}

using ProgramMonitorUsb = screen_test::ProgramE2ETest;

// The user pulls the monitor's USB cable (its control device leaves the lab's
// bus): after the unplug's handling the engine finds no monitor, the main view
// asks for the cable and the facade's USB link is down. Plugged in again, the
// engine starts after the plug-in's wait and the message goes.
TEST_F(ProgramMonitorUsb, AnUnpluggedCableIsShownAndPluggingItInRestartsTheEngine) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    const auto cable = lab->monitorControlDevice();
    ASSERT_TRUE(cable.has_value()) << "the lab's bus carries the monitor's control device";
    OrbelEngine& engine = *OrbelEngine::sharedManager();
    ASSERT_TRUE(engine.readIsOrbelMonitorUSBPluggedIn());
    ASSERT_TRUE(ProgramHarness::waitFor([] { return mainView() != nullptr && shownException().isEmpty(); }, 10s))
        << engineState(engine);
    const QString cableMessage = QStringLiteral("%1\n%2").arg(app::values::localizedText("T_CONNECT_SUPPORTED_MONITOR"),
                                                              app::values::localizedText("T_CONNECT_USB_CABLE_TO_PC_MONITOR"));

    // The engine leaves state 1 only through a stop and a start.
    const auto restartEndedIn = [&engine](bool initialised) {
        const std::int32_t state = engine.readPellInitializationStatus();
        return state != app::facade::kStateNotStarted && (state == app::facade::kStateInitialised) == initialised &&
               !engine.readIsAppInitInProgress();
    };
    ASSERT_TRUE(lab->usbBus().unplug(cable->location));
    ASSERT_TRUE(ProgramHarness::waitFor([&] { return restartEndedIn(false) && shownException() == cableMessage; }, 2min))
        << engineState(engine);
    EXPECT_FALSE(engine.readIsOrbelMonitorUSBPluggedIn());
    EXPECT_EQ(engine.getOrbelExceptionalType(), 4);

    ASSERT_TRUE(lab->usbBus().plug(*cable));
    ASSERT_TRUE(ProgramHarness::waitFor([&] { return restartEndedIn(true) && shownException().isEmpty(); }, 2min))
        << engineState(engine);
    EXPECT_TRUE(engine.readIsOrbelMonitorUSBPluggedIn());
    EXPECT_EQ(engine.getOrbelExceptionalType(), 0);
}

using ProgramDisplayChange = screen_test::ProgramE2ETest;

// A display change while a calibration runs closes its run screen and cancels
// the run; the engine's stop joins the run thread before it lets the engine
// wrapper go, and the engine starts again.
TEST_F(ProgramDisplayChange, DuringACalibrationStopsAndJoinsTheRunBeforeTheEngineRestarts) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));
    OrbelEngine& engine = *OrbelEngine::sharedManager();
    ASSERT_TRUE(ProgramHarness::startCalibrationRun(3min, &why)) << why;
    const EngineThreadHandle run = engine.readAlgorithmThread();
    ASSERT_NE(run, 0U);

    // The display set-up changed, as the main window reports a new screen size.
    ASSERT_NE(app::program::AppDelegate::sharedInstance(), nullptr);
    app::program::AppDelegate::sharedInstance()->triggerDisplayChangeEvent(false);
    bool sawEngineDown = false;
    bool joinedWhenDown = true;
    ASSERT_TRUE(ProgramHarness::waitFor(
        [&] {
            const std::int32_t state = engine.readPellInitializationStatus();
            // Once the engine is down (the wrapper released), the run it recorded has been joined.
            if (state == app::facade::kStateNotStarted) {
                sawEngineDown = true;
                joinedWhenDown = joinedWhenDown && engine.readAlgorithmThread() == 0;
            }
            return sawEngineDown && state == app::facade::kStateInitialised && !engine.readIsAppInitInProgress();
        },
        3min))
        << engineState(engine);
    EXPECT_TRUE(joinedWhenDown);
    EXPECT_EQ(JoinEngineRunThread(run), ESRCH) << "the run thread was joined already";
    EXPECT_FALSE(engine.isCalibrationInProgress());
    EXPECT_EQ(ProgramHarness::calibrationRunScreen(), nullptr);
    EXPECT_NE(UIManager::sharedManager().getCurrentUIState(), eUIStateCalibrationRun);
    EXPECT_NE(UIManager::sharedManager().getCurrentUIState(), eUIStateCalibrationResult) << "the run ended unfinished";
}

// A second display change while the restart of the first one runs is counted
// and absorbed: no restart of its own follows, so the restart's end leaves the
// busy indicator and the input-blocking overlay up (the change was still
// counted then). The main view takes them down only while the window is
// shown; with the window closed to the tray meanwhile, only the main window's
// refresh after the handling does, and without it the window the user opens
// again stays blocked for good.
TEST_F(ProgramDisplayChange, AChangeAbsorbedDuringARestartLeavesTheWindowUsable) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    OrbelEngine& engine = *OrbelEngine::sharedManager();
    app::program::AppDelegate* delegate = app::program::AppDelegate::sharedInstance();
    ASSERT_NE(delegate, nullptr);
    app::window::MainWindowController* window = ProgramHarness::mainWindow();
    ASSERT_NE(window, nullptr);
    // The restart's connection is refused a few times: the second change lands while it runs.
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    lab->monitor().faults().scriptConnections(std::vector<int>(8, 1048592));
    const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));

    window->didClickOnCloseButton();
    ASSERT_FALSE(window->isWindowVisible());
    delegate->triggerDisplayChangeEvent(false);
    ASSERT_TRUE(ProgramHarness::waitFor([&] { return engine.readIsAppInitInProgress(); }, 1min)) << engineState(engine);
    delegate->triggerDisplayChangeEvent(false);
    bool overlaidDuringTheRestart = false;
    ASSERT_TRUE(ProgramHarness::waitFor(
        [&] {
            overlaidDuringTheRestart = overlaidDuringTheRestart || window->overlayView() != nullptr;
            return engine.readPellInitializationStatus() == app::facade::kStateInitialised &&
                   !engine.readIsAppInitInProgress();
        },
        2min))
        << engineState(engine);
    EXPECT_TRUE(overlaidDuringTheRestart);
    // Opened again from the tray.
    window->showWindow();
    EXPECT_TRUE(ProgramHarness::waitFor([&] { return window->overlayView() == nullptr && !window->isAnimationRunning(); },
                                        10s))
        << "the overlay stayed over the main window" << engineState(engine);
    EXPECT_EQ(delegate->m_iDisplayChangeEvCount(), 0U) << "the second change was absorbed";
}

// An engine restart of the facade's own (as after an unsupported monitor)
// finds no monitor that answers, and the program, relaunched once already,
// shows the communication error. Closing it restarts the engine as a display
// change does (the display-change handler's restart, with its one-at-a-time
// lock and the tray hidden meanwhile), and the engine comes up again.
TEST_F(ProgramDisplayChange, ClosingTheCommunicationErrorRestartsAsADisplayChangeDoes) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    OrbelEngine& engine = *OrbelEngine::sharedManager();
    app::shell::PreferenceManager& preferences = app::shell::PreferenceManager::sharedPreferenceManager();
    preferences.loadUserPreferences();
    preferences.updateIsRelaunched(true);
    preferences.saveUserPreference();
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    // Three passes of eleven refused port accesses: the attempts run out.
    lab->monitor().faults().scriptConnections(std::vector<int>(33, 1048592));
    const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));
    std::atomic<int> displayChangeRestarts{0};
    platform::log::setObserver([&displayChangeRestarts](std::string_view line) {
        if (line.find("Display change event [0]") != std::string_view::npos) ++displayChangeRestarts;
    });
    engine.restartEngine();

    app::window::MainWindowController* window = ProgramHarness::mainWindow();
    ASSERT_NE(window, nullptr);
    const QString message = app::values::localizedText("T_COMMUNICATION_EROR_REINIT");
    // Looked up again after each wait: the program may put a new pop-up in the old one's place.
    QPointer<app::widgets::KestErrorPopUpViewController> popUp;
    const auto findPopUp = [&] {
        popUp = nullptr;
        for (auto* candidate : window->window()->findChildren<app::widgets::KestErrorPopUpViewController*>()) {
            if (candidate->isVisible() && candidate->readCurrentMessage() == message) popUp = candidate;
        }
        return popUp != nullptr;
    };
    const bool shown = ProgramHarness::waitFor([&] { return findPopUp() && !engine.ReadIsEngineResetInProgress(); }, 2min);
    if (!shown) platform::log::setObserver({});
    ASSERT_TRUE(shown) << "no communication error" << engineState(engine);
    // The attempts count from 0 again 5 s after the pop-up, so that the restart connects.
    EXPECT_TRUE(ProgramHarness::waitFor([&] { return engine.indexTest() == 0; }, 1min));
    const bool stillShown = findPopUp();
    if (!stillShown) platform::log::setObserver({});
    ASSERT_TRUE(stillShown) << "the communication error went away unanswered" << engineState(engine);
    const int before = displayChangeRestarts.load();
    const bool restarted = ProgramHarness::press(
        *popUp->okButton(), [&] { return displayChangeRestarts.load() > before; }, 30s);
    platform::log::setObserver({});
    ASSERT_TRUE(restarted) << "closing the pop-up made no display-change restart" << engineState(engine);
    EXPECT_TRUE(ProgramHarness::waitFor(
        [&] {
            return engine.readPellInitializationStatus() == app::facade::kStateInitialised &&
                   !engine.readIsAppInitInProgress();
        },
        2min))
        << engineState(engine);
}

}  // namespace
