#pragma once

#include <cstdint>
#include <functional>

#include "screens/data/RunInputBuilder.h"
#include "shell/Ports.h"
#include "screens/instrument_prep/CAChannelPanel.h"
#include "screens/instrument_prep/PreparationPorts.h"
#include "screens/instrument_prep/ReferenceSensorCorrection.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"

namespace app::run {

// What the run screens ask of the engine facade, the application manager and
// the window. An empty port answers as "nothing there": false, 0 or no-op.
// Instrument calls answer the application manager's code, 0 for success.
struct RunScreenPorts {
    std::function<std::int32_t()> selectedCalibratorType;
    std::function<bool()> isInternalPatternMonitor;
    std::function<bool()> isPictureModeMonitor;
    // The monitor maps its gamut to sRGB: the 1D LUT step list shows its gamut-mapping row.
    std::function<bool()> isGamutmappingSupportedsRGBMonitor;
    // The program's error pop-up is open (this screen's or another part's). The
    // calibration run screen reads it; the validation run screen, which leaves
    // it empty, does not.
    ports::Optional<bool()> isErrorDialogOpen;
    std::function<bool()> isCalibrationInProgress;
    std::function<void(bool)> updateCalibrationProgressStatus;
    std::function<bool()> readCancelCalibrationState;
    std::function<bool()> isMonitorUSBPluggedIn;
    // The target's instrument is among the attached ones.
    std::function<bool()> isCalibratorConnected;
    // The run input's context for the selected instrument (capabilities, preferences).
    std::function<screens::RunInputContext(std::int32_t instrument)> runInputContext;
    // Keeps the profile the main window's display has now, so that it can be put back.
    std::function<void()> storeOriginalProfile;
    // Installs the model's reference profile on that display; false when it failed.
    std::function<bool()> installReferenceProfile;
    // Puts back the profile kept before the run (a run that ended without a result).
    std::function<void()> restoreOriginalProfile;
    // Starts the engine's calibration and records its thread; the manager's code.
    std::function<int(const AlgorithmInput&)> startCalibration;
    std::function<void(bool)> setPictureModeChangeOnCalibrationSuccess;
    // The facade's cancel of a calibration, which also puts the original profile
    // back and closes the screen; `stopped`: the run already ended by itself.
    std::function<void(bool stopped)> cancelCalibration;
    std::function<void(std::int32_t)> updateSelectCAChannel;
    std::function<int()> unInitCalibrator;
    // Selects the instrument afresh on its port; `remoteOnly` only switches a CA-410 to remote.
    std::function<int(std::int32_t type, bool remoteOnly)> setActiveCalibrator;
    // 2 into the measuring position, 1 out of it (built-in sensor only).
    std::function<int(std::int32_t position)> moveSensor;
    std::function<void(std::int32_t state)> enableTrayMenu;
    // The engine's run ended with success: the run thread is stopped.
    std::function<void()> stopFinishedRun;
    // The percentage on the monitor's own progress bar.
    std::function<void(std::int32_t percentage)> updatePercentageToMonitor;
    // The main window leaves full screen for a window showing the run screen.
    std::function<void()> switchToWindowSize;
    // The instrument preparation's ports (Initialize, Next, the correction, the CA-410 channels).
    app::prep::PreparationPorts preparation;
    app::prep::CorrectionPorts correction;
    app::prep::ChannelPanelPorts channels;  // the screen adds its buttons and its GUI-thread post
    app::prep::UserCalibrationPorts userCalibration;  // the CR-100's panel; the screen adds Next

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("selectedCalibratorType", selectedCalibratorType);
        visit("isInternalPatternMonitor", isInternalPatternMonitor);
        visit("isPictureModeMonitor", isPictureModeMonitor);
        visit("isGamutmappingSupportedsRGBMonitor", isGamutmappingSupportedsRGBMonitor);
        visit("isErrorDialogOpen", isErrorDialogOpen);
        visit("isCalibrationInProgress", isCalibrationInProgress);
        visit("updateCalibrationProgressStatus", updateCalibrationProgressStatus);
        visit("readCancelCalibrationState", readCancelCalibrationState);
        visit("isMonitorUSBPluggedIn", isMonitorUSBPluggedIn);
        visit("isCalibratorConnected", isCalibratorConnected);
        visit("runInputContext", runInputContext);
        visit("storeOriginalProfile", storeOriginalProfile);
        visit("installReferenceProfile", installReferenceProfile);
        visit("restoreOriginalProfile", restoreOriginalProfile);
        visit("startCalibration", startCalibration);
        visit("setPictureModeChangeOnCalibrationSuccess", setPictureModeChangeOnCalibrationSuccess);
        visit("cancelCalibration", cancelCalibration);
        visit("updateSelectCAChannel", updateSelectCAChannel);
        visit("unInitCalibrator", unInitCalibrator);
        visit("setActiveCalibrator", setActiveCalibrator);
        visit("moveSensor", moveSensor);
        visit("enableTrayMenu", enableTrayMenu);
        visit("stopFinishedRun", stopFinishedRun);
        visit("updatePercentageToMonitor", updatePercentageToMonitor);
        visit("switchToWindowSize", switchToWindowSize);
        visit("preparation", ports::handedOn(preparation));
        visit("correction", ports::handedOn(correction));
        visit("channels", ports::handedOn(channels));
        visit("userCalibration", ports::handedOn(userCalibration));
    }
};

}  // namespace app::run
