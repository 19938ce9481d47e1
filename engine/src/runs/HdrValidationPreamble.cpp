/*
 * Chooses the patch mode, opens the validation display, sends the validation targets and leaves
 * white on the screen. The patch is changed in place, so the caller goes on with the chosen mode.
 * The display always opens as SDR and moves to HDR once the targets are accepted and the mode is
 * 3.
 */
#include "runs/HdrValidationPreamble.h"

#include "frame/RunGlobals.h"
#include "monitor/Events.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/PatchDisplay.h"
#include "monitor/PictureMode.h"
#include "monitor/ProgressBar.h"
#include "monitor/TargetInformation.h"
#include "results/HdrCheckSequence.h"

namespace tintor {

bool runHdrValidationPreamble(stAPIColorPatchType& patch) {
    const std::int32_t option = sTargets.eHDROption;
    const bool internal = stCalibrationInput.bIsInternalPatternMonitor;
    if (internal && (option == 1 || option == 3)) {
        patch.nPatchMode = 3;
        patch.nPatternRange = readHdrMonitorFormat().bitFormat;
        patch.nPatternLevel = 10000;
    } else {
        patch.nPatchMode = internal ? 1 : 0;
    }
    Kest_VEDU_SDRValidationStarted();
    sTargets.uPictureModeCode = static_cast<std::int32_t>(
        Kest_VEDU_GetPictureModeType(static_cast<_T_E_PICTUREMODE>(stCalibrationInput.ePictureMode)));
    sTargets.iTargetPurpose = 1;
    // The HDR display has not been started yet at this point, so ending the SDR one is enough
    // whatever the patch mode.
    if (Kest_VEDU_SetCalibrationTargetInformation(sTargets) != 0) {
        drawClosingBlackPatch(patch);
        Kest_VEDU_HideProgressBar();
        Kest_VEDU_SDRValidationCompleted();
        Kest_VEDU_SetStopValidation();
        Event_Algorithm_Error();
        return false;
    }
    if (patch.nPatchMode == 3) {
        Kest_VEDU_SDRValidationCompleted();
        Kest_VEDU_HDRValidationStarted();
    }
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    return true;
}

}  // namespace tintor
