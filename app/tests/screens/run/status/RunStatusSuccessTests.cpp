#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunFrameTestKit.h"
#include "platform/Clock.h"
#include "screens/run/RunSuccessPorts.h"
#include "tintor/StatusCodes.h"
#include "widgets/KestCustomButton.h"

namespace {

using namespace app::run;
using namespace std::chrono_literals;

// The calibration run screen with the success ports: the finished run's stop
// in two halves and a monitor that may take a forced picture-mode change.
class SuccessFixture : public run_test::RunFrameTest {
public:
    std::unique_ptr<app::window::IRunScreenController> makeCalibrationProcess(
        app::window::IRunScreenDelegate& delegate) override {
        RunScreenPorts ports = runPorts();
        ports.isPictureModeMonitor = [this] { return pictureModeMonitor; };
        ports.setPictureModeChangeOnCalibrationSuccess = [this](bool on) {
            calls.push_back(on ? "picture-mode change follows" : "no picture-mode change");
        };
        RunSuccessPorts success;
        success.announceRunStop = [this] { calls.push_back("announce stop"); };
        success.finishRunStop = [this] { calls.push_back("finish stop"); };
        success.isForceChangePictureModeSupported = [this] { return multiEdid; };
        success.forceChangePictureMode = [this](std::int32_t id) { calls.push_back("force picture mode " + std::to_string(id)); };
        success.saveCalibrationResultForMultiEDID = [this] { calls.push_back("keep result"); };
        success.isEngineResetInProgress = [this] { return restarting; };
        success.showBusyAnimation = [this] { calls.push_back("busy animation"); };
        auto screen = std::make_unique<CalibrationProcessViewController>(
            RunScreenContext{*m_hub, *m_preferences, std::move(ports), m_reports, m_center, m_distributed, m_dispatcher,
                             m_figures, m_duties.get(), completionPorts(), std::move(success)},
            delegate);
        m_screen = screen.get();
        return screen;
    }

    // A 1D LUT run measuring, then its last step and its success reported.
    void succeed(std::int32_t pictureMode = 0) {
        useTarget(2);
        m_hub->readCurrentCalibrationData()->PictureMode = pictureMode;
        openRun().updateSelectedCalibrationMode();
        pressNext();
        report(status(MCC_SENSOR_POSITION_CONFIRMED));
        report(status(MCC_PROFILE_BUILT));
        calls.clear();
        report(status(MCC_CALIBRATION_SUCCEEDED));
    }

    std::size_t count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    bool called(const std::string& call) const { return count(call) > 0; }
    // The run screen while the window still shows it.
    app::window::IRunScreenController* shownRun() const { return m_controller->calibrationProcess(); }

    bool pictureModeMonitor = false;
    bool multiEdid = false;
    bool restarting = false;
};

using Screens = SuccessFixture;

// The success stops the engine's finished run after the manager's 2 s on the
// platform clock, never by waiting on the GUI thread, and completes after it.
TEST_F(Screens, RunStatusSuccessStopsTheFinishedRunOnATimer) {
    std::vector<platform::Clock::Duration> waits;
    {
        const platform::ScopedWaitObserver observer([&waits](platform::Clock::Duration nominal) { waits.push_back(nominal); });
        succeed();
    }
    EXPECT_TRUE(waits.empty()) << "the GUI thread waited " << waits.size() << " times";
    EXPECT_EQ(calls, (std::vector<std::string>{"announce stop", "not in progress"}));
    EXPECT_FALSE(m_screen->frame().button(RunWizardView::kCancelRow)->mbIsEnabled()) << "a finished run is not cancelled";
    wait(1999ms);
    EXPECT_FALSE(called("finish stop"));
    EXPECT_FALSE(called("save profile"));
    wait(1ms);
    const auto stop = std::find(calls.begin(), calls.end(), "finish stop");
    ASSERT_NE(stop, calls.end());
    EXPECT_NE(std::find(stop, calls.end(), "save profile"), calls.end()) << "the profile is saved after the stop";
    EXPECT_EQ(count("save profile"), 1U);
    EXPECT_EQ(trays.back(), 3) << "tray items and display sleep back";
    wait(2s);
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateCalibrationResult);
}

// The finished run is stopped also when the screen closed during the pause.
TEST_F(Screens, RunStatusSuccessStopsTheRunAfterTheScreenClosed) {
    succeed();
    m_controller->closeCalibrationProcessViewController(false, false);
    settle();
    ASSERT_EQ(shownRun(), nullptr);
    wait(2s);
    EXPECT_EQ(count("finish stop"), 1U);
    EXPECT_FALSE(called("save profile"));
}

// Without the forced change (not a picture-mode monitor, or its firmware
// refuses it) the success completes at once after the stop.
TEST_F(Screens, RunStatusSuccessWithoutTheForcedChangeCompletesAtOnce) {
    for (const bool pictureMode : {false, true}) {
        SCOPED_TRACE(pictureMode ? "firmware refuses" : "no picture modes");
        pictureModeMonitor = pictureMode;
        multiEdid = !pictureMode;
        succeed(4);
        wait(2s);
        EXPECT_EQ(count("save profile"), 1U);
        EXPECT_FALSE(called("force picture mode 4"));
        EXPECT_FALSE(called("picture-mode change follows"));
        wait(2s);
        EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateCalibrationResult);
        calls.clear();
    }
}

// A monitor with several EDIDs: the picture mode is forced after the stop and
// the success completes exactly once, on the main window's call after the
// engine restart or on the 30 s guard; a guard or a call that finds the
// restart under way completes when it has ended, or 60 s later at the latest.
TEST_F(Screens, RunStatusMultiEdidSuccessCompletesExactlyOnce) {
    constexpr int kNever = 1000;
    struct Case {
        const char* name;
        int restartEnds;  // seconds after the forced change; 0: no restart
        int windowCallAt;  // 0: none
        int completesAt;
        bool busyAnimation;
    };
    const Case cases[] = {
        {"the window's call after the restart", 10, 10, 10, true},
        {"the guard, without a restart", 0, 0, 30, false},
        {"the guard during the restart, the window's call at its end", 45, 45, 45, true},
        {"the guard during the restart, no call", 45, 0, 45, true},
        {"a restart that never ends", kNever, 0, 90, true},
        {"the window's call during the restart", 20, 12, 20, true},
    };
    pictureModeMonitor = true;
    multiEdid = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restarting = false;
        succeed(4);
        wait(2s);
        EXPECT_EQ(calls, (std::vector<std::string>{"announce stop", "not in progress", "finish stop",
                                                   "picture-mode change follows", "keep result", "force picture mode 4"}));
        ASSERT_NE(m_hub->ReadCalibrationDataMultiEDID(), nullptr);
        EXPECT_EQ(m_hub->ReadCalibrationDataMultiEDID()->PictureMode, 4) << "the targets kept across the restart";
        std::optional<int> completedAt;
        for (int t = 1; t <= 100; ++t) {
            restarting = c.restartEnds > 0 && t < c.restartEnds;
            wait(1s);
            if (t == c.windowCallAt && shownRun() != nullptr) shownRun()->handleOnSuccess();
            if (!completedAt && called("save profile")) completedAt = t;
        }
        EXPECT_EQ(completedAt, c.completesAt);
        EXPECT_EQ(called("busy animation"), c.busyAnimation);
        if (shownRun() != nullptr) shownRun()->handleOnSuccess();
        settle();
        EXPECT_EQ(count("save profile"), 1U) << "completed exactly once";
        EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateCalibrationResult);
        calls.clear();
    }
}

}  // namespace
