#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the display, power and key event handling asks of the rest of the
// program. The program implements these on the engine facade, the hub and the
// main window; tests implement them with recording fakes. Every call is made
// on the main thread unless its comment says otherwise.
namespace app::events {

// The engine facade, as the restart and the delegate's debounce use it.
class IEngineRestartPort {
public:
    virtual ~IEngineRestartPort() = default;

    // Any thread.
    virtual bool isCalibrationInProgress() const = 0;
    virtual std::int32_t initializationStatus() const = 0;
    // Resets the count of connection attempts of the next start.
    virtual void resetAttemptCount() = 0;
    // The "engine not initialised" announcement to other programs.
    virtual void announceUninitialised() = 0;
    // Cancels the queued engine work a restart replaces: the engine starts not
    // yet begun, and the monitor's progress queue.
    virtual void cancelEngineQueues() = 0;
    // The facade's "engine reset in progress" flag, cleared when a restart is finished with.
    virtual void clearEngineResetInProgress() = 0;
    // The application manager's own flag: monitor writes are refused while it is set.
    virtual void setManagerAppInitInProgress(bool inProgress) = 0;
    virtual bool isAppInitInProgress() const = 0;
    virtual void setAppInitInProgress(bool inProgress) = 0;
    // Both run on the facade's start queue; `completion` runs there once they are done.
    virtual void stopEngine(std::function<void()> completion) = 0;
    virtual void startEngine(std::function<void()> completion) = 0;
    virtual bool isMonitorUsbPluggedIn() const = 0;
    // The display change comes from the picture-mode change after a successful calibration.
    virtual bool isPictureModeChangeOnCalibrationSuccess() const = 0;
};

// The windows: pop-ups, busy indicators, the tray menu and the full-screen pages.
class IShellWindows {
public:
    virtual ~IShellWindows() = default;

    virtual bool isErrorDialogOpen() const = 0;
    virtual void closeErrorDialog() = 0;
    // The main window's busy indicator, shown only while the main window is visible.
    virtual void showAnimation() = 0;
    virtual void removeAnimation() = 0;
    virtual void hideTrayMenuDuringAppInit(bool hide) = 0;
    virtual void enableTrayMenu(std::int32_t state) = 0;
    virtual void closeConfigureReservationPopUp() = 0;
    // The hub's refresh for a new display set-up.
    virtual void handleDisplayChange() = 0;
    // Warns when the screen is too small.
    virtual void showResolutionWindow() = 0;
    virtual void startAutoCalibrationAfterSetPeakBrightnessDisplayChange() = 0;
    virtual bool isAutoCalibrationInterruptedForPeakBrightness() const = 0;
    virtual void restoreWindowStateAfterAutoCalibration() = 0;

    virtual bool isCalibrationProcessViewOpen() const = 0;
    virtual bool isValidationProcessViewOpen() const = 0;
    virtual bool isCalibrationResultViewOpen() const = 0;
    virtual bool isValidationResultViewOpen() const = 0;
    virtual bool isTutorialOpen() const = 0;
    virtual void closeCalibrationProcessViewController(bool showResult, bool clearPattern) = 0;
    virtual void closeValidationProcessViewController(bool showResult) = 0;
    virtual void closeCalibrationResultUI() = 0;
    virtual void closeValidationResultUI() = 0;
    virtual void closeTutorialViewController() = 0;
    virtual void updateCancelCalibrationAnimation(bool show) = 0;
    virtual void updateCancelValidationAnimation(bool show) = 0;
    // The display the main window is on.
    virtual std::uint32_t currentWindowDisplayId() const = 0;
};

// The application manager's run control, as the cancel protocols use it. Any thread.
class IRunControlPort {
public:
    virtual ~IRunControlPort() = default;
    virtual void sendStopCalibrationSemaphore() = 0;
    // Stops the calibration run and joins its thread.
    virtual void stopCalibration() = 0;
    virtual void stopValidation() = 0;
    virtual void cancelValidation() = 0;
    // VCP 0xEB = 0: the monitor drops the new colour matrix.
    virtual void clearNewColorMatrix() = 0;
    virtual void resetMonitorToNormalMode() = 0;
    // Puts back the ICC profile the display had before the run.
    virtual void restoreOriginalMonitorProfile(std::uint32_t displayId) = 0;
};

// The instrument selection, as the maker's calibrator reselection uses it.
class IInstrumentPort {
public:
    virtual ~IInstrumentPort() = default;
    virtual std::int32_t selectedCalibratorType() const = 0;
    virtual std::string selectedCalibratorPortPath() const = 0;
    virtual std::int32_t activeMeasurementMode() const = 0;
    // Whether the active instrument's information can be read (an instrument is active).
    virtual bool hasActiveCalibrator() = 0;
    virtual void unInitCalibrator() = 0;
    // 0 on success.
    virtual int setActiveCalibrator(std::int32_t type, std::int32_t mode, const std::string& portPath) = 0;
};

}  // namespace app::events
