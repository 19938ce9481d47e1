#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "facade/OrbelEngine.h"
#include "facade/StartStates.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabUsbBus.h"
#include "platform/Clock.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/AppDelegate.h"
#include "shell/window/MainWindowController.h"

namespace {

using namespace std::chrono_literals;
using app::facade::OrbelEngine;
using screen_test::ProgramHarness;

// Rounds of the stress below; LUMIVANE_STRESS_ROUNDS sets another count (the
// long soak is run by hand, the suite keeps a short one).
int stressRounds() {
    const char* text = std::getenv("LUMIVANE_STRESS_ROUNDS");
    const int rounds = text != nullptr ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 6;
}

std::string lifetimeState(const OrbelEngine& engine) {
    return " (start state " + std::to_string(engine.readPellInitializationStatus()) + ", restart " +
           std::to_string(engine.readIsAppInitInProgress()) + ", run thread " +
           std::to_string(engine.readAlgorithmThread()) + ")" + ProgramHarness::describeState();
}

bool engineIsUpAgain(const OrbelEngine& engine) {
    return engine.readPellInitializationStatus() == app::facade::kStateInitialised && !engine.readIsAppInitInProgress() &&
           !engine.ReadIsEngineResetInProgress();
}

// The lab's kit instrument on its bus.
std::optional<platform::usb::UsbDevice> kitInstrumentDevice(lab::LabApplication& lab) {
    for (const platform::usb::UsbDevice& device : lab.usbBus().devices()) {
        if (device.name.find("i1Display") != std::string::npos) return device;
    }
    return std::nullopt;
}

using ProgramRunLifetime = screen_test::ProgramE2ETest;

// Rounds of what ends a run from outside while it runs: the run is started,
// stopped by the program's cancel at a random point, the engine restarted (the
// wrapper released and made again), the instrument unplugged and plugged in,
// and a display change posted. Every round ends in bounded time with the
// engine up, and a calibration after them reaches its result and its white.
TEST_F(ProgramRunLifetime, StoppedRestartedAndUnpluggedRunsLeaveAProgramThatStillCalibrates) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    lab::LabApplication* lab = harness->lab();
    ASSERT_NE(lab, nullptr);
    const std::optional<platform::usb::UsbDevice> instrument = kitInstrumentDevice(*lab);
    ASSERT_TRUE(instrument.has_value()) << "the lab's bus carries the kit instrument";
    ASSERT_NE(app::program::AppDelegate::sharedInstance(), nullptr);
    OrbelEngine& engine = *OrbelEngine::sharedManager();

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> stopAfter(0, 400);
    const int rounds = stressRounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(seed));
        ProgramHarness::setTarget(screen_test::labWhiteTarget());
        {
            const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));
            ASSERT_TRUE(ProgramHarness::startCalibrationRun(2min, &why)) << why;
            const auto stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(stopAfter(random));
            ProgramHarness::waitFor([&] { return std::chrono::steady_clock::now() >= stopAt; }, 1s);
            engine.cancelCalibrationUserInitiated();
            ASSERT_TRUE(ProgramHarness::waitFor([&] { return !engine.isCalibrationInProgress(); }, 1min))
                << "the stopped run ends" << lifetimeState(engine);
        }
        ProgramHarness::closeShownMessages(*ProgramHarness::mainWindow()->window(), nullptr);

        engine.restartEngine();
        ASSERT_TRUE(ProgramHarness::waitFor([&] { return engine.readIsAppInitInProgress() || !engineIsUpAgain(engine); }, 5s) ||
                    engineIsUpAgain(engine));
        ASSERT_TRUE(ProgramHarness::waitFor([&] { return engineIsUpAgain(engine); }, 1min))
            << "the engine restarts" << lifetimeState(engine);

        ASSERT_TRUE(lab->usbBus().unplug(instrument->location));
        ProgramHarness::waitFor([] { return false; }, 50ms);
        ASSERT_TRUE(lab->usbBus().plug(*instrument));

        app::program::AppDelegate::sharedInstance()->triggerDisplayChangeEvent(false);
        ASSERT_TRUE(ProgramHarness::waitFor([&] { return !engineIsUpAgain(engine); }, 5s) || engineIsUpAgain(engine));
        ASSERT_TRUE(ProgramHarness::waitFor([&] { return engineIsUpAgain(engine); }, 1min))
            << "the engine is up after the display change" << lifetimeState(engine);
        ProgramHarness::closeShownMessages(*ProgramHarness::mainWindow()->window(), nullptr);
        ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    }

    // The main view the display change made lends its set-up tab's target once shown: the
    // test's target goes in after that, as the user's own choice on the tab would.
    ProgramHarness::mainWindow()->showWindow();
    ProgramHarness::waitFor([] { return false; }, 1s);
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;
    EXPECT_NE(ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController")), nullptr);
    lab->showHostPatch(255, 255, 255);
    CalibratorOutputInformation reading;
    ASSERT_EQ(lab->measure(&reading), 0);
    EXPECT_NEAR(reading.Y, 120.0, 120.0 * 0.02) << "the calibrated white, measured through the lab's instrument";
}

}  // namespace
