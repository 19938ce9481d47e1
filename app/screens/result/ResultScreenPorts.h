#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include "platform/Clock.h"
#include "screens/data/MainViewData.h"
#include "tintor/ResultRecords.h"

namespace app::result {

// What the calibration result screen asks of the engine facade, the hub and
// the main window. An empty port answers as "nothing there": false, 0, a
// zeroed record, no picture, or no call.
struct ResultScreenPorts {
    // The facade's picture-mode-change flag of a successful multi-EDID calibration.
    std::function<bool()> isPictureModeChangeOnCalibrationSuccess;
    std::function<void(bool)> setPictureModeChangeOnCalibrationSuccess;
    // The result kept across the multi-EDID restart, and the current one.
    std::function<CalibrationResultInfo()> keptResult;
    std::function<CalibrationResultInfo()> currentResult;
    std::function<std::shared_ptr<const MainViewData>()> currentTarget;
    std::function<std::int32_t()> currentCalibrationMode;
    std::function<bool()> showTargetBrightnessHDR;
    std::function<bool()> isGamutMappingSRGBMonitor;
    // The engine's preview of a picture with the parameters.
    std::function<std::optional<QImage>(const std::string& name, const _SMOCAParamSet& parameters)> preview;
    std::function<std::int32_t()> numberOfConnectedCalibrators;
    std::function<bool()> isLastCalibratedDataAvailable;
    // The instrument check: an attached instrument whose derived name is its stored one.
    std::function<bool()> findsMatchingCalibrator;
    // The application manager's state switches; empty when the facade has no manager.
    std::function<int()> setMonitorInPreCalibrationMode;
    std::function<int()> setMonitorInPostCalibrationMode;
    std::function<void(const std::string& message)> showErrorDialog;
    std::function<void(std::int32_t source)> launchValidationProcessViewController;
    std::function<void()> closeCalibrationResultUI;
    std::function<void()> removeMainWindowAnimation;
    // An outside automated test started the run: its duties once the screen is shown
    // (results, "CalibrationResult_<tab>" picture, then after 1 s the validation,
    // when the request is still served and `mayStartValidation` answers YES).
    std::function<bool()> isAutoAppRequest;
    std::function<void(std::function<bool()> mayStartValidation)> automatedResultShown;
    // Ends the automated request being served with the text as its error reply;
    // false when none is served.
    std::function<bool(const std::string& text)> reportAutomatedRunError;
    // A task on the main thread after a delay on the platform clock.
    std::function<void(platform::Clock::Duration, std::function<void()>)> postAfter;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("isPictureModeChangeOnCalibrationSuccess", isPictureModeChangeOnCalibrationSuccess);
        visit("setPictureModeChangeOnCalibrationSuccess", setPictureModeChangeOnCalibrationSuccess);
        visit("keptResult", keptResult);
        visit("currentResult", currentResult);
        visit("currentTarget", currentTarget);
        visit("currentCalibrationMode", currentCalibrationMode);
        visit("showTargetBrightnessHDR", showTargetBrightnessHDR);
        visit("isGamutMappingSRGBMonitor", isGamutMappingSRGBMonitor);
        visit("preview", preview);
        visit("numberOfConnectedCalibrators", numberOfConnectedCalibrators);
        visit("isLastCalibratedDataAvailable", isLastCalibratedDataAvailable);
        visit("findsMatchingCalibrator", findsMatchingCalibrator);
        visit("setMonitorInPreCalibrationMode", setMonitorInPreCalibrationMode);
        visit("setMonitorInPostCalibrationMode", setMonitorInPostCalibrationMode);
        visit("showErrorDialog", showErrorDialog);
        visit("launchValidationProcessViewController", launchValidationProcessViewController);
        visit("closeCalibrationResultUI", closeCalibrationResultUI);
        visit("removeMainWindowAnimation", removeMainWindowAnimation);
        visit("isAutoAppRequest", isAutoAppRequest);
        visit("automatedResultShown", automatedResultShown);
        visit("reportAutomatedRunError", reportAutomatedRunError);
        visit("postAfter", postAfter);
    }
};

}  // namespace app::result
