// The validation thread: instrument preparation, sensor check, scaler check,
// the monitor's validation display, the measurement, the result record and
// its delivery. A validation measures the calibrated monitor; it changes
// nothing of its calibration beyond the white-point search the measurement
// itself runs on some monitors.
#include <memory>

#include "frame/CallbackTable.h"
#include "frame/PublishedRecords.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "monitor/MonitorInterface.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/PatchDisplay.h"
#include "monitor/PictureMode.h"
#include "monitor/ProgressBar.h"
#include "monitor/TargetInformation.h"
#include "platform/Logger.h"
#include "results/ValidationAlgorithm.h"
#include "results/ValidationResult.h"
#include "runs/CalibrationTargets.h"
#include "runs/RunBodies.h"
#include "runs/RunPreparation.h"

namespace tintor {
namespace {

constexpr std::int32_t kNativeColorSpace = 4;

// The calibration's targets, with the validation's own colour space, DICOM
// and HDR luminance ranges and black level taken from the input as given.
void fillValidationTargets(const AlgorithmInput& input) {
    fillCalibrationTargets(input);
    sTargets.dDICOMMinBrightness = input.dDICOMMinBrightness;
    sTargets.dDICOMMaxBrightness = input.dDICOMMaxBrightness;
    sTargets.dHDRMinBrightness = input.dHDRMinBrightness;
    sTargets.dHDRMaxBrightness = input.dHDRMaxBrightness;
    sTargets.dTargetBlackBrightness = input.dTargetBlackBrightness;
    sTargets.eColorSpace = input.bNoGamutMapping ? kNativeColorSpace : colorSpaceCodeForGamut(input.eTargetColorGamut);
}

// A picture-mode monitor in its validation display with the validation
// targets; false when it refused the targets.
bool enterValidationDisplay(const stAPIColorPatchType& patch) {
    Kest_VEDU_SetStartValidation();
    frame::waitMilliseconds(1000);
    Kest_VEDU_Vali_DrawPatch(255, 255, 255, patch);
    frame::waitMilliseconds(1000);
    Kest_VEDU_ShowProgressBar();
    if (sTargets.eHDROption != 0) Kest_VEDU_SDRValidationStarted();
    frame::waitMilliseconds(1000);
    sTargets.uPictureModeCode = static_cast<std::int32_t>(
        Kest_VEDU_GetPictureModeType(static_cast<_T_E_PICTUREMODE>(stCalibrationInput.ePictureMode)));
    sTargets.iTargetPurpose = 1;
    return Kest_VEDU_SetCalibrationTargetInformation(sTargets) == 0;
}

// Back from the validation display: black on the screen when asked, the
// progress bar away, validation stopped on a picture-mode monitor, the menu locked.
void leaveValidationDisplay(const stAPIColorPatchType& patch, bool drawBlack) {
    const bool pictureMode = sTargets.bIsPictureModeMonitor;
    if (drawBlack) drawClosingBlackPatch(patch);
    if (pictureMode || stCalibrationInput.bIsInternalPatternMonitor) Kest_VEDU_HideProgressBar();
    if (pictureMode) Kest_VEDU_SetStopValidation();
    Kest_VEDU_EnableLockOSDMenu();
}

T_ERROR_MCC statusForValidationResult(std::int32_t result) {
    if (result == kValidationMonitorSilent) return MCC_VALIDATION_SCALER_FAILED;
    if (result == kValidationReadingFailed) return MCC_VALIDATION_TARGETS_FAILED;
    return MCC_VALIDATION_FAILED;
}

}  // namespace

void* StartValidation(void* /*unused*/) {
    platform::log::plain("Inside Algorithm Thread:: 0x%0llX\n",
                         static_cast<unsigned long long>(g_pthreadHandle.load()));
    prepareInstrumentForRun();
    // Freed on every way out of the run, a stop included.
    const auto record = std::make_unique<_SValidationResult>();
    InitValidationResult(record.get());
    const AlgorithmInput& input = stCalibrationInput;
    fillValidationTargets(input);
    const stAPIColorPatchType patch = runPatchDescriptor(input);
    clearBrightnessCheckFlags();

    funcGetPanelFrequency();
    if (!confirmSensorPosition({.offScreen = MCC_VALIDATION_SENSOR_CHECK_FAILED,
                                .confirmed = MCC_VALIDATION_SENSOR_CONFIRMED,
                                .recoverWhenOffScreen = false})) {
        return nullptr;
    }

    frame::waitMilliseconds(5000);
    if (Kest_VEDU_GetMonitorScalerModel() == 0) {
        endRun(MCC_VALIDATION_SCALER_FAILED);
        return nullptr;
    }
    frame::waitMilliseconds(1000);
    Kest_VEDU_DisableLockOSDMenu();
    frame::waitMilliseconds(1000);

    sTargets.bIsPictureModeMonitor = input.bIsPictureModeMonitor;
    if (sTargets.bIsPictureModeMonitor && !enterValidationDisplay(patch)) {
        leaveValidationDisplay(patch, true);
        endRunReportingFirst(MCC_VALIDATION_TARGETS_FAILED);
        return nullptr;
    }

    const std::int32_t mode = eValidationType == eValidationMethodISO12646 ? 1 : 0;
    const bool internal = input.bIsInternalPatternMonitor;
    if (const std::int32_t result = Kest_VEDU_Validation(mode, record.get(), patch, sTargets); result != 0) {
        platform::log::plain("[ERROR] Validation failed: %d", result);
        leaveValidationDisplay(patch, internal);
        endRun(statusForValidationResult(result));
        return nullptr;
    }

    fillValidationPatches(stValidationResult, validationPatchList(mode), *record);
    stValidationResult.d_DICOM_Min_Brightness = input.dDICOMMinBrightness;
    stValidationResult.d_DICOM_Max_Brightness = input.dDICOMMaxBrightness;
    leaveValidationDisplay(patch, internal);
    GenerateValidationResult(record.get());

    const ValidationResultInfo delivered = stValidationResult;
    publishValidationResult(delivered);
    frame::callApplication(&S_MCC_CALLBACKS::pfnDisplayValidationResult, delivered);
    endRun(MCC_VALIDATION_FINISHED);
    return nullptr;
}

}  // namespace tintor
