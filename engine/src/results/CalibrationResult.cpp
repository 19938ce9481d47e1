/*
 * Measures the monitor after a calibration and delivers the result record to the application. A
 * picture-mode monitor is first put into its validation state; then the SDR or HDR measurement
 * runs, and its values are converted, published and displayed. The work relies on the globals
 * stCalibrationInput and sTargets, which must be filled beforehand, and changes sTargets on the
 * way. Monitor commands arrive as a set of functions, so a caller can replace them.
 */
#include "results/CalibrationResult.h"

#include "frame/CallbackTable.h"
#include "frame/PublishedRecords.h"
#include "frame/RunStop.h"
#include "monitor/Events.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/PatchDisplay.h"
#include "monitor/PictureMode.h"
#include "monitor/ProgressBar.h"
#include "monitor/TargetInformation.h"
#include "platform/Logger.h"
#include "results/CalibrationResultRules.h"
#include "results/MakeResults.h"

namespace tintor {
namespace {

stAPIColorPatchType resultPatchType(const AlgorithmInput& input, const _SCalibrationTargetInformation& targets) {
    stAPIColorPatchType patch;
    patch.nPatchMode = targets.bIsInternalPattern ? 1 : 0;
    // A position outside 0 to 6 falls back to 0, so both -1 and 7 give 0.
    patch.nPatchPosition = input.eColorPosition >= 0 && input.eColorPosition <= 6 ? input.eColorPosition : 0;
    return patch;
}

void runIfPresent(const std::function<std::int32_t()>& command) {
    if (command) command();
}

// Puts a picture-mode monitor into its validation state with the result
// targets; false (monitor restored, status 404 sent) when it refused them.
bool enterResultValidationState(const ResultMonitorCommands& commands, stAPIColorPatchType patch) {
    runIfPresent(commands.setStartValidation);
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    if (sTargets.eHDROption != 0) runIfPresent(commands.sdrValidationStarted);
    if (commands.pictureModeType) {
        sTargets.uPictureModeCode = static_cast<std::int32_t>(
            commands.pictureModeType(static_cast<_T_E_PICTUREMODE>(stCalibrationInput.ePictureMode)));
    }
    // The purpose and the picture-mode code must be in sTargets before the send below. Purpose 1
    // selects the short validation block, which carries the mode code but no colour targets.
    sTargets.iTargetPurpose = 1;
    // An empty function counts as a refusal here, whereas the optional commands are simply
    // skipped.
    if (commands.setCalibrationTargetInformation && commands.setCalibrationTargetInformation(sTargets) == 0) {
        return true;
    }
    platform::log::plain("[ERROR] GenerateCalibrationResult(): the monitor refused the result targets");
    drawClosingBlackPatch(patch);
    runIfPresent(commands.hideProgressBar);
    runIfPresent(commands.setStopValidation);
    Event_Algorithm_Error();
    // The status is reported here, so the caller only returns its code.
    frame::reportStatus(MCC_RESULT_TARGETS_REJECTED);
    return false;
}

std::int32_t measurementFailure(std::int32_t status) {
    Event_Algorithm_Error();
    // Only -52 and -51 pass through; another status, such as -1 from the HDR measurement, becomes
    // -53.
    if (status == kResultMonitorSilent || status == kResultReadingFailed) return status;
    return kResultMeasurementFailed;
}

}  // namespace

ResultMonitorCommands defaultResultMonitorCommands() {
    // The initialiser is positional, so its order must follow the members of
    // ResultMonitorCommands.
    return ResultMonitorCommands{Kest_VEDU_SetStartValidation, Kest_VEDU_SDRValidationStarted,
                                 Kest_VEDU_GetPictureModeType,  Kest_VEDU_SetCalibrationTargetInformation,
                                 Kest_VEDU_HideProgressBar,     Kest_VEDU_SetStopValidation};
}

std::int32_t GenerateCalibrationResult(const ResultMonitorCommands& commands) {
    // Cleared first, so a failed run leaves an empty record and not the previous result.
    stCalibrationResult = CalibrationResultInfo{};
    _SCalibrationMeasurement measurement{};
    setInternalPatternRun(stCalibrationInput.bIsInternalPatternMonitor);
    // Copied before the check below, which reads the flag from sTargets.
    sTargets.bIsPictureModeMonitor = stCalibrationInput.bIsPictureModeMonitor;
    const stAPIColorPatchType patch = resultPatchType(stCalibrationInput, sTargets);
    if (sTargets.bIsPictureModeMonitor && !enterResultValidationState(commands, patch)) {
        return kResultTargetsRejected;
    }
    frame::waitMilliseconds(100);
    const std::int32_t status = sTargets.eHDROption != 0
                                    ? Kest_VEDU_MakeResults_for_HDR(&measurement, patch, sTargets)
                                    : Kest_VEDU_MakeResults(&measurement, patch, sTargets);
    if (status != 0) return measurementFailure(status);
    fillCalibrationResult(stCalibrationResult, measurement, sTargets);
    // Publishing and the callback share this one copy, so both deliver the same values. The
    // callback's answer is ignored.
    const CalibrationResultInfo delivered = stCalibrationResult;
    publishCalibrationResult(delivered);
    frame::callApplication(&S_MCC_CALLBACKS::pfnDisplayCalibrationResult, delivered);
    return 0;
}

std::int32_t GenerateCalibrationResult() { return GenerateCalibrationResult(defaultResultMonitorCommands()); }

}  // namespace tintor
