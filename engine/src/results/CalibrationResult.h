#pragma once

#include <cstdint>
#include <functional>

#include "frame/RunGlobals.h"
#include "results/CalibrationMeasurement.h"
#include "tintor/TintorExport.h"

// The result step of a calibration run: measure the calibrated monitor, fill
// stCalibrationResult and deliver a copy through the calibration-result slot.
namespace tintor {

// The monitor commands that put a picture-mode monitor into its validation
// state for the result measurement. An empty command is skipped, except the
// target information: without it the monitor counts as having refused them.
struct ResultMonitorCommands {
    std::function<std::int32_t()> setStartValidation;
    std::function<std::int32_t()> sdrValidationStarted;
    std::function<std::uint32_t(_T_E_PICTUREMODE)> pictureModeType;
    std::function<std::int32_t(_SCalibrationTargetInformation)> setCalibrationTargetInformation;
    std::function<std::int32_t()> hideProgressBar;
    std::function<std::int32_t()> setStopValidation;
};

// The engine's own commands for the validation state.
ResultMonitorCommands defaultResultMonitorCommands();

// Reads stCalibrationInput and sTargets. 0 when the record was delivered;
// kResultTargetsRejected (-2) when a picture-mode monitor refused the result
// targets (status 404 sent); -51 a rejected reading; -52 the monitor stopped
// answering; -53 any other measurement failure (HDR results included).
// stCalibrationResult is cleared first, so it never carries an earlier run's values.
std::int32_t GenerateCalibrationResult(const ResultMonitorCommands& commands);
extern "C" TINTOR_EXPORT std::int32_t GenerateCalibrationResult();

}  // namespace tintor
