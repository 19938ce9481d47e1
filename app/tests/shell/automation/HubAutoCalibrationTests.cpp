/*
 * Runs the auto-calibration flow against a real UIManager with a recording main window, while the
 * peak brightness, the monitor support check and the timer stay those of the bench. Each test
 * first calls useReservation, which loads a fixture file, builds the hub and its window and then
 * the flow. It then drives hubFlow and checks the window's calls, the hub's state or the
 * preference file.
 */
#include "shell/automation/HubAutoCalibrationPorts.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AutomationTestBench.h"
#include "shell/hub/RecordingMainWindowController.h"
#include "shell/hub/UIManager.h"

namespace automation_test {
namespace {

// The flow on the real hub, reading the reservation the reservation screen saved.
class HubAutoCalibrationTest : public FlowBench {
protected:
    void useReservation(const char* fixture) {
        // SetUp has already saved a file here, so the copy has to overwrite it, and the manager
        // has to load again to replace the values it holds in memory.
        std::filesystem::copy_file(std::filesystem::path(LUMIVANE_HUB_FIXTURES) / fixture, preferenceFile(),
                                   std::filesystem::copy_options::overwrite_existing);
        preferences->loadUserPreferences();
        hub = std::make_unique<UIManager>(*preferences);
        hub->setMainWindowFactory([this] {
            auto made = std::make_unique<RecordingMainWindowController>();
            // Ownership goes to the hub with the return; this pointer only looks at the window and
            // must not outlive it.
            window = made.get();
            return made;
        });
        hub->loadMainWindow();
        window->clearCalls();
        auto p = ports();
        // Comes after ports() because it puts calls to the hub in place of some of the fakes; the
        // flow is given the result, so it is built last.
        app::automation::connectHub(p, *hub);
        hubFlow = std::make_unique<app::automation::AutoCalibrationFlow>(p, *preferences, timer);
    }

    bool windowWasAsked(const std::string& call) const {
        const auto& asked = window->calls();
        return std::find(asked.begin(), asked.end(), call) != asked.end();
    }

    std::unique_ptr<UIManager> hub;
    RecordingMainWindowController* window = nullptr;
    std::unique_ptr<app::automation::AutoCalibrationFlow> hubFlow;
};

TEST_F(HubAutoCalibrationTest, TheSavedReservationOpensTheRunScreenThroughTheHub) {
    useReservation("reserved-1dlut.plist");
    hubFlow->openCalibrationProcessViewForAutoCalibration();
    EXPECT_TRUE(windowWasAsked("launchCalibrationProcessViewController"));
    EXPECT_TRUE(fileRecord().isAutoCalibrationStarted);
}

TEST_F(HubAutoCalibrationTest, TheWaitForTheDisplayChangeIsVisibleInTheHub) {
    useReservation("reserved-hdr-five-knee-points.plist");  // peak option 3: normal of the extended levels
    // Option 3 stands for code 0x100, which is 256; the display reports 1, so the flow has to
    // write and then wait.
    currentPeak = 1;
    hubFlow->openCalibrationProcessViewForAutoCalibration();
    EXPECT_EQ(count("writePeak 6 256"), 1);
    EXPECT_TRUE(hub->readAutoCalibrationInterruptedForPeakBrightness());
    hubFlow->startAutoCalibrationAfterSetPeakBrightnessDisplayChange();
    EXPECT_FALSE(hub->readAutoCalibrationInterruptedForPeakBrightness());
    EXPECT_TRUE(windowWasAsked("launchCalibrationProcessViewController"));
}

TEST_F(HubAutoCalibrationTest, ARefusalRecordsTheReservationsModeAndClosesTheRunScreenThroughTheHub) {
    useReservation("reserved-3dlut.plist");
    autoSchedulerSupported = false;
    // Set to another type first, so that the 1DLUT type at the end shows a change.
    hub->setCurrentCalibrationMenuType(eCalibrationMenuHDR);
    hubFlow->openCalibrationProcessViewForAutoCalibration();
    const auto record = fileRecord();
    EXPECT_EQ(record.calibrationErrorCode, 4);
    ASSERT_TRUE(record.calibrationResultData);
    EXPECT_EQ(record.calibrationResultData->at("CalibrationMode").toInteger(-1), 3);
    EXPECT_TRUE(windowWasAsked("closeCalibrationProcessViewController false false"));
    EXPECT_FALSE(windowWasAsked("launchCalibrationProcessViewController"));
    EXPECT_EQ(hub->getCurrentCalibrationMenuType(), eCalibrationMenu1DLUT);
}

}  // namespace
}  // namespace automation_test
