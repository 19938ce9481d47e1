/*
 * Records what an auto-calibration flow asks of its surroundings and lets a test set the answers.
 * SetUp writes a reservation to the preference file and fills the saved targets; ports() then
 * builds callbacks that read their answers from the fixture's fields and either append a line to
 * calls or set a field. flow() hands these ports, the preferences and the fake timer to one flow,
 * built at first use. Because the callbacks capture the fixture, a test can change an answer
 * between two steps, and a derived fixture can replace single ports and build a flow of its own.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HelperTestSupport.h"
#include "platform/qt/testing/FakeDelayTimer.h"
#include "shell/PreferenceManager.h"
#include "shell/automation/AutoCalibrationFlow.h"
#include "shell/hub/HubTypes.h"

namespace automation_test {

using namespace std::chrono_literals;

// The flow on fakes of the engine facade, the hub and the main window, with a
// preference file of its own and a hand-moved clock.
class FlowBench : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        preferences = std::make_unique<app::shell::PreferenceManager>(preferenceFile());
        // The reservation's target as the reservation screen saved it.
        auto saved = std::make_shared<platform::UserInfo>(platform::UserInfo{{"calibrationMode", std::int32_t{2}}});
        // The file and savedTargets below are separate: a test that changes savedTargets changes
        // what the readSavedTargets port returns and leaves the file as it is.
        preferences->updatePreviouslySavedCalibrationData(saved);
        preferences->saveUserPreference();
        savedTargets = MainViewData{};
        savedTargets->calibrationMode = eCalibrationMode1DLUT;
        savedTargets->PictureMode = 5;
        savedTargets->iPeakBrightnessOption = 4;  // high of the extended levels: code 0x101
    }

    app::automation::AutoCalibrationFlow& flow() {
        // Built late so that a test can set its fields first; later calls return the same flow
        // with whatever state it has kept.
        if (!m_flow) m_flow = std::make_unique<app::automation::AutoCalibrationFlow>(ports(), *preferences, timer);
        return *m_flow;
    }

    app::automation::AutoCalibrationPorts ports() {
        app::automation::AutoCalibrationPorts p;
        p.isPeakBrightnessSupported = [this] { return peakBrightnessSupported; };
        p.getPeakBrightness = [this](std::int32_t mode) {
            note("readPeak " + std::to_string(mode));
            return currentPeak;
        };
        p.peakBrightnessSetOperationState = [this](bool on) { peakWriteState = on; };
        p.setPeakBrightness = [this](std::int32_t mode, std::uint16_t code) {
            note("writePeak " + std::to_string(mode) + " " + std::to_string(code));
            return true;
        };
        // The task runs inside the call, so what it notes comes right after "background", and it
        // has finished when the port returns.
        p.runInBackground = [this](std::function<void()> task) {
            note("background");
            task();
        };
        p.isCalibrationInProgress = [this] { return runInProgress; };
        p.isAutoSchedulerSupportedMonitor = [this] { return autoSchedulerSupported; };
        p.isRequestedCalibratorConnected = [this](std::int32_t type) { return type == 19 && sensorConnected; };
        p.getSelectedCalibratorType = [this] { return selectedCalibrator; };
        // As the instrument list selects: the name's type, unless the selection is refused.
        p.setSelectedCalibrator = [this](const std::string& name) {
            note("select " + name);
            // A refusal still returns 0, so it shows only when the selected type is read again:
            // with type 9 selected before, a refused sensor leaves 9.
            if (!selectionRefused) {
                selectedCalibrator = name == "COLOR CALIBRATION SENSOR" ? 19 : 9;
                selectedPort = name == "COLOR CALIBRATION SENSOR" ? sensorPort : std::string();
            }
            return 0;
        };
        p.readSelectedCalibratorComportPath = [this] { return selectedPort; };
        p.getActiveCalibrationMode = [this] { return selectedCalibrator == 19 ? 13 : 5; };
        p.setActiveCalibrator = [this](std::int32_t type, std::int32_t mode, const std::string& port) {
            note("setActive " + std::to_string(type) + " mode " + std::to_string(mode) + " port " + port);
            return activationResult;
        };
        p.setPictureModeChangeOnCalibrationSuccess = [this](bool on) { pictureModeChangeFlag = on; };
        p.readSavedTargets = [this] { return savedTargets; };
        p.shouldBlockAutoCalibration = [this] { return blocked; };
        p.isMainWindowManuallyClosed = [this] { return manuallyClosed; };
        p.setMainWindowManuallyClosed = [this](bool closed) { manuallyClosed = closed; };
        p.setInterruptedForPeakBrightness = [this](bool waiting) { hubInterrupted = waiting; };
        p.setCurrentCalibrationMenuType = [this](std::int64_t type) { menuType = type; };
        p.isTutorialOpen = [this] { return tutorialOpen; };
        p.closeTutorial = [this] { note("closeTutorial"); };
        p.launchCalibrationProcessView = [this] { note("openRunScreen"); };
        p.closeCalibrationProcessView = [this] { note("closeRunScreen"); };
        p.openMainWindow = [this] { note("openMainWindow"); };
        p.isMainWindowMinimised = [this] { return minimised; };
        p.isMainWindowVisible = [this] { return !manuallyClosed; };
        p.showMainWindow = [this] { note("showMainWindow"); };
        p.minimiseMainWindow = [this] { note("minimiseMainWindow"); };
        p.closeMainWindow = [this] { note("closeMainWindow"); };
        p.exitProgram = [this] { note("exitProgram"); };
        p.activateProgram = [this] { note("activate"); };
        // The date is fixed and does not move when the timer is advanced.
        p.now = [] { return platform::Date(std::chrono::milliseconds(1'766'000'000'000)); };
        return p;
    }

    // The preference file as another program would read it now.
    app::shell::preferenceSettingInformation fileRecord() const {
        // A new manager reads the file from scratch, so changes that are only in the memory of
        // preferences do not show here.
        return app::shell::PreferenceManager(preferenceFile()).getUserPreference();
    }

    // Two launch requests in a row: the first goes on, the second is skipped.
    void requestTwice() {
        flow().openCalibrationProcessViewForAutoCalibration();
        flow().openCalibrationProcessViewForAutoCalibration();
    }

    void note(std::string call) { calls.push_back(std::move(call)); }
    // Matches whole lines, with numbers in decimal: code 0x101 written for mode 5 is counted as
    // "writePeak 5 257".
    long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

public:
    std::shared_ptr<platform::qt::testing::FakeDelayTimer> timer =
        std::make_shared<platform::qt::testing::FakeDelayTimer>();
    std::unique_ptr<app::shell::PreferenceManager> preferences;
    std::optional<MainViewData> savedTargets;
    bool peakBrightnessSupported = true;
    // 0 differs from 0x101, the code for option 4 in SetUp, so the display starts out without the
    // target's peak.
    std::uint16_t currentPeak = 0;
    bool peakWriteState = false;
    bool runInProgress = false;
    bool autoSchedulerSupported = true;
    bool sensorConnected = true;
    std::int32_t selectedCalibrator = 19;
    // Empty until the sensor is selected through the port, even though type 19 is already selected
    // at the start.
    std::string selectedPort;
    std::string sensorPort = "/dev/ttyACM3";
    bool selectionRefused = false;
    std::int32_t activationResult = 0;
    bool pictureModeChangeFlag = true;
    bool blocked = false;
    bool manuallyClosed = false;
    bool hubInterrupted = false;
    std::int64_t menuType = 3;
    bool tutorialOpen = false;
    bool minimised = false;
    std::vector<std::string> calls;

private:
    // Declared last so that it is destroyed first, while the preferences, the timer and the fields
    // its callbacks read still exist.
    std::unique_ptr<app::automation::AutoCalibrationFlow> m_flow;
};

}  // namespace automation_test
