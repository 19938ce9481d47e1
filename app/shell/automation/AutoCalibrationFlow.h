#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Value.h"
#include "platform/qt/DelayTimer.h"
#include "screens/data/MainViewData.h"
#include "shell/Ports.h"

namespace app::shell {
class PreferenceManager;
}

namespace app::automation {

// Why a reserved automatic calibration did not run, as "CalibrationCompletedWithErrorCode" keeps it.
enum AutoCalibrationErrorCode : std::int32_t {
    kAutoCalibrationSensorSelectionFailed = 2,
    kAutoCalibrationSensorNotConnected = 3,
    kAutoCalibrationMonitorNotSupported = 4,
    kAutoCalibrationBlocked = 6,
};

// The monitor's built-in colour calibration sensor.
inline constexpr std::int32_t kBuiltInSensorType = 19;
inline constexpr const char* kBuiltInSensorName = "COLOR CALIBRATION SENSOR";

// Everything the flow asks of the engine facade, the hub and the main window.
// Every call is made on the main thread, except setPeakBrightness, which runs
// through runInBackground.
struct AutoCalibrationPorts {
    // Engine facade and instrument list.
    std::function<bool()> isPeakBrightnessSupported;  // the connected model's capability record, read each time
    // The monitor's peak-brightness level code for a picture mode, read and written.
    std::function<std::uint16_t(std::int32_t pictureMode)> getPeakBrightness;
    std::function<void(bool inProgress)> peakBrightnessSetOperationState;
    std::function<bool(std::int32_t pictureMode, std::uint16_t code)> setPeakBrightness;
    std::function<void(std::function<void()>)> runInBackground;
    std::function<bool()> isCalibrationInProgress;
    std::function<bool()> isAutoSchedulerSupportedMonitor;
    std::function<bool(std::int32_t calibratorType)> isRequestedCalibratorConnected;
    // The instrument list's selection: the user's, which the flow moves to the built-in sensor.
    std::function<std::int32_t()> getSelectedCalibratorType;
    std::function<std::int32_t(const std::string& displayName)> setSelectedCalibrator;
    std::function<std::string()> readSelectedCalibratorComportPath;
    std::function<std::int32_t()> getActiveCalibrationMode;  // the selected type's measurement mode
    // The application manager's active instrument, with its serial-port path; 0 when done.
    std::function<std::int32_t(std::int32_t calibratorType, std::int32_t mode, const std::string& portPath)>
        setActiveCalibrator;
    std::function<void(bool)> setPictureModeChangeOnCalibrationSuccess;

    // Hub.
    // The reservation's saved target, reloaded from the preference file; nothing without one.
    std::function<std::optional<MainViewData>()> readSavedTargets;
    std::function<bool()> shouldBlockAutoCalibration;
    std::function<bool()> isMainWindowManuallyClosed;
    std::function<void(bool)> setMainWindowManuallyClosed;
    // The hub's copy of the waiting flag, which the display-change handling reads.
    std::function<void(bool)> setInterruptedForPeakBrightness;
    std::function<void(std::int64_t menuType)> setCurrentCalibrationMenuType;
    std::function<bool()> isTutorialOpen;
    std::function<void()> closeTutorial;
    std::function<void()> launchCalibrationProcessView;
    // Closes the calibration run screen without its result and without clearing the pattern.
    std::function<void()> closeCalibrationProcessView;
    // Activates the program and shows the main window (the tray's "open").
    std::function<void()> openMainWindow;

    // Main window and program.
    std::function<bool()> isMainWindowMinimised;
    std::function<bool()> isMainWindowVisible;
    std::function<void()> showMainWindow;
    std::function<void()> minimiseMainWindow;
    // Takes the main window off the screen and closes it.
    std::function<void()> closeMainWindow;
    // The tray's exit.
    std::function<void()> exitProgram;
    // Brings the program to the front, ignoring other programs.
    std::function<void()> activateProgram;

    // The wall-clock time; empty: the system clock.
    ports::Optional<platform::Date()> now;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("isPeakBrightnessSupported", isPeakBrightnessSupported);
        visit("getPeakBrightness", getPeakBrightness);
        visit("peakBrightnessSetOperationState", peakBrightnessSetOperationState);
        visit("setPeakBrightness", setPeakBrightness);
        visit("runInBackground", runInBackground);
        visit("isCalibrationInProgress", isCalibrationInProgress);
        visit("isAutoSchedulerSupportedMonitor", isAutoSchedulerSupportedMonitor);
        visit("isRequestedCalibratorConnected", isRequestedCalibratorConnected);
        visit("getSelectedCalibratorType", getSelectedCalibratorType);
        visit("setSelectedCalibrator", setSelectedCalibrator);
        visit("readSelectedCalibratorComportPath", readSelectedCalibratorComportPath);
        visit("getActiveCalibrationMode", getActiveCalibrationMode);
        visit("setActiveCalibrator", setActiveCalibrator);
        visit("setPictureModeChangeOnCalibrationSuccess", setPictureModeChangeOnCalibrationSuccess);
        visit("readSavedTargets", readSavedTargets);
        visit("shouldBlockAutoCalibration", shouldBlockAutoCalibration);
        visit("isMainWindowManuallyClosed", isMainWindowManuallyClosed);
        visit("setMainWindowManuallyClosed", setMainWindowManuallyClosed);
        visit("setInterruptedForPeakBrightness", setInterruptedForPeakBrightness);
        visit("setCurrentCalibrationMenuType", setCurrentCalibrationMenuType);
        visit("isTutorialOpen", isTutorialOpen);
        visit("closeTutorial", closeTutorial);
        visit("launchCalibrationProcessView", launchCalibrationProcessView);
        visit("closeCalibrationProcessView", closeCalibrationProcessView);
        visit("openMainWindow", openMainWindow);
        visit("isMainWindowMinimised", isMainWindowMinimised);
        visit("isMainWindowVisible", isMainWindowVisible);
        visit("showMainWindow", showMainWindow);
        visit("minimiseMainWindow", minimiseMainWindow);
        visit("closeMainWindow", closeMainWindow);
        visit("exitProgram", exitProgram);
        visit("activateProgram", activateProgram);
        visit("now", now);
    }
};

// The program's side of a reserved automatic calibration: the scheduler's
// launch request, the HDR peak-brightness write and the wait for the display
// change it causes, the checks with their error codes in the preference file,
// the calibration run screen, and the main window put back as it was. Main thread.
class AutoCalibrationFlow {
public:
    // How long the flow waits for the display change its peak-brightness write causes.
    static constexpr std::chrono::seconds kDisplayChangeWait{60};

    AutoCalibrationFlow(AutoCalibrationPorts ports, app::shell::PreferenceManager& preferences,
                        std::shared_ptr<platform::qt::DelayTimer> timer);
    ~AutoCalibrationFlow();
    AutoCalibrationFlow(const AutoCalibrationFlow&) = delete;
    AutoCalibrationFlow& operator=(const AutoCalibrationFlow&) = delete;

    // The scheduler's request. Of two in a row only the first goes on; one that
    // goes on is dropped while the run screen of an automatic run is open.
    void openCalibrationProcessViewForAutoCalibration();
    void handleMultiEDIDAndContinueWithAutoCalibration();
    void continueWithAutoCalibrationProcess();

    // The flow waits for the display change of its own peak-brightness write.
    bool isAutoCalibrationInteruptedDueToSetPeakBrightness() const { return m_isWaitingForDisplayChange; }
    // At the end of every display-change handling: resumes a waiting flow.
    void startAutoCalibrationAfterSetPeakBrightnessDisplayChange();

    // After a successful run, a refusal or a run a display change broke.
    void handlePellWindowStateForAutoCalibration();
    void launchMainWindowInMinimizedMode();
    // Closes the main window, or exits when the scheduler started the program for this run.
    void closeTheMainWindow();

    // The run screen opened for an automatic run that has not ended.
    bool isUnderWay() const;

private:
    void waitForDisplayChange();
    void setWaitingForDisplayChange(bool waiting);
    // Codes 2, 3 and 4: the failure record, the started flag cleared, the window restored.
    void refuse(std::int32_t code);
    void refuseBlockedRun();
    // Selects the built-in sensor and makes it the active instrument, unless it is selected already.
    bool selectBuiltInSensor();

    AutoCalibrationPorts m_ports;
    app::shell::PreferenceManager& m_preferences;
    std::shared_ptr<platform::qt::DelayTimer> m_timer;
    // 1: the next launch request goes on; 2: it is skipped.
    int m_autoSchedulerCallCount = 1;
    bool m_isWaitingForDisplayChange = false;
    bool m_isRunScreenOpen = false;
    std::uint64_t m_waitNumber = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::automation
