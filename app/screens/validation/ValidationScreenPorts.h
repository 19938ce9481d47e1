#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/values/GamutTable.h"
#include "records/ProfileData.h"
#include "screens/instrument_prep/CAChannelPanel.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"
#include "screens/run/RunScreenPorts.h"
#include "shell/Ports.h"

namespace app::validation {

// What the validation run screen asks of the engine facade, the application
// manager, the record handler and the model record, besides the run screens'
// shared ports. An empty port answers as "nothing there": false, 0, an empty
// record or no-op.
struct ValidationScreenPorts {
    run::RunScreenPorts run;

    // The record handler: the latest calibration mode for a serial number, the
    // stored record of a picture mode, the picture modes of all stored records
    // (stored order) and the record last calibrated.
    std::function<std::string()> monitorSerialNumber;
    std::function<std::int32_t(const std::string& serial)> latestCalibrationMode;
    std::function<records::profileData(std::int32_t mode, std::int32_t pictureMode)> calibrationRecord;
    std::function<std::vector<std::int32_t>()> calibratedPictureModes;
    std::function<records::profileData(std::int32_t mode)> lastCalibratedRecord;

    // The preference's validation type and the model's longest validation
    // ("h:m:s") for a validation method.
    std::function<std::int32_t()> validationType;
    std::function<std::string(std::int32_t method)> maximumValidationTime;
    std::function<bool()> showHDRTargetBrightness;
    values::CataloguePrimariesLookup cataloguePrimaries;

    // The engine: start (the manager's code, 0 started; the facade keeps the
    // run's thread), stop after success.
    std::function<int(const AlgorithmInput& input, std::int32_t method)> startValidation;
    std::function<void()> stopValidation;
    // The program's validation cancel: it stops the engine's run unless
    // `stopped` (the run has already ended), cancels it in the engine and
    // closes the screen, handing `closeWithResult` to the closing.
    std::function<void(bool closeWithResult, bool stopped)> cancelValidation;
    std::function<void(bool)> setPictureModeChangeOnValidationSuccess;
    std::function<void(const ClrSpaceTraiangleCoords&)> updateColorTriangle;
    std::function<void(std::int32_t percent)> updatePercentageToMCC;
    // Multi-EDID monitors: the picture mode is forced back after a success.
    std::function<bool()> isForceChangePictureModeSupported;
    std::function<void(std::int32_t pictureMode)> forceChangePictureMode;
    std::function<bool()> isEngineResetInProgress;
    std::function<void()> resetKestCalibrator;
    // The validation result and calibration target are kept across a display change.
    std::function<void()> saveForMultiEDID;
    // The CA-410's channel calls for its panel (its buttons and posting are the screen's).
    prep::ChannelPanelPorts channels;
    // The CR-100's user-calibration calls for its panel (Next is the screen's).
    prep::UserCalibrationPorts userCalibration;
    // The main window's busy animation while the engine restarts.
    std::function<void()> showBusyAnimation;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("run", run);
        visit("monitorSerialNumber", monitorSerialNumber);
        visit("latestCalibrationMode", latestCalibrationMode);
        visit("calibrationRecord", calibrationRecord);
        visit("calibratedPictureModes", calibratedPictureModes);
        visit("lastCalibratedRecord", lastCalibratedRecord);
        visit("validationType", validationType);
        visit("maximumValidationTime", maximumValidationTime);
        visit("showHDRTargetBrightness", showHDRTargetBrightness);
        visit("cataloguePrimaries", cataloguePrimaries);
        visit("startValidation", startValidation);
        visit("stopValidation", stopValidation);
        visit("cancelValidation", cancelValidation);
        visit("setPictureModeChangeOnValidationSuccess", setPictureModeChangeOnValidationSuccess);
        visit("updateColorTriangle", updateColorTriangle);
        visit("updatePercentageToMCC", updatePercentageToMCC);
        visit("isForceChangePictureModeSupported", isForceChangePictureModeSupported);
        visit("forceChangePictureMode", forceChangePictureMode);
        visit("isEngineResetInProgress", isEngineResetInProgress);
        visit("resetKestCalibrator", resetKestCalibrator);
        visit("saveForMultiEDID", saveForMultiEDID);
        visit("channels", ports::handedOn(channels));
        visit("userCalibration", ports::handedOn(userCalibration));
        visit("showBusyAnimation", showBusyAnimation);
    }
};

}  // namespace app::validation
