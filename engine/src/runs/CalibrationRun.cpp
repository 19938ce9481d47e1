// The calibration thread: instrument preparation, sensor check, calibration
// state, the stage sequence, the result, the profile and the finish.
#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "icc/ProfileBuffer.h"
#include "monitor/CalibrationControl.h"
#include "monitor/MonitorInterface.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/PatchDisplay.h"
#include "monitor/ProgressBar.h"
#include "platform/Logger.h"
#include "runs/CalibrationTargets.h"
#include "runs/HdrValidationPreamble.h"
#include "runs/ResultSeams.h"
#include "runs/RunBodies.h"
#include "runs/RunPreparation.h"
#include "runs/StageSequence.h"
#include "color/GammaCode.h"

namespace tintor {
namespace {

// With internal patterns: black on the screen and the progress bar away.
void clearInternalPattern(const stAPIColorPatchType& patch) {
    if (!stCalibrationInput.bIsInternalPatternMonitor) return;
    drawClosingBlackPatch(patch);
    Kest_VEDU_HideProgressBar();
}

// Rewrites the profile request inside stCalibrationInput, which startProfiling reads afterwards,
// so it has to run first. Without gamut mapping the request is fixed at version 0 and type 1.
// Otherwise any type but 1 becomes 0 (a 2 turns into 0), and a DICOM target forces version 0,
// which startProfiling turns into ICC version 2.0.
void setProfileParameters() {
    AlgorithmInput& input = stCalibrationInput;
    if (input.bNoGamutMapping) {
        input.iProfileVersion = 0;
        input.iProfileType = 1;
        return;
    }
    input.iProfileType = input.iProfileType == 1 ? 1 : 0;
    if (gammaCodeOf(sTargets.dTargetGamma) == kGammaCodeDicom) input.iProfileVersion = 0;
}

// Patch mode 3 is what runHdrValidationPreamble sets when it moves the monitor from SDR to HDR
// validation display, so the mode picks the matching completion call. With HDR option 0 there is
// nothing to end.
void endValidationDisplay(const stAPIColorPatchType& patch) {
    if (sTargets.eHDROption == 0) return;
    if (patch.nPatchMode == 3) {
        Kest_VEDU_HDRValidationCompleted();
    } else {
        Kest_VEDU_SDRValidationCompleted();
    }
}

}  // namespace

// Runs the whole calibration on its own thread and returns nullptr on every path, so the outcome
// reaches the application through status reports alone. Each exit, early or not, reports a final
// status and releases the engine once.
void* StartCalibration(void* /*unused*/) {
    platform::log::plain("Enter StartCalibration\n");
    stAPIColorPatchType patch = runPatchDescriptor(stCalibrationInput);
    platform::log::plain("Inside Algorithm Thread:: 0x%0llX\n",
                         static_cast<unsigned long long>(g_pthreadHandle.load()));
    // A failed run must leave no earlier run's profile to be saved as its own.
    sizeProfile = 0;
    prepareInstrumentForRun();
    // These flags are globals that the stages switch on around their own measurements, so the run
    // starts with all four off.
    clearBrightnessCheckFlags();
    g_bBlockToChangeProgressBar = false;

    funcGetPanelFrequency();
    // On false the run has already been ended in there, with its status sent and the engine
    // released, hence the bare return. Calling endRun here would do both a second time.
    if (!confirmSensorPosition({.offScreen = MCC_SENSOR_NOT_ON_SCREEN,
                                .confirmed = MCC_SENSOR_POSITION_CONFIRMED,
                                .recoverWhenOffScreen = true})) {
        return nullptr;
    }

    if (Kest_VEDU_InitCalibration() != 0) {
        endRun(MCC_CALIBRATION_STATE_FAILED);
        return nullptr;
    }
    if (stCalibrationInput.bIsInternalPatternMonitor) {
        Kest_VEDU_DrawPatch(255, 255, 255, patch);
        Kest_VEDU_ShowProgressBar();
    }

    if (const std::int32_t result = PerformAlgOperation(); result != 0) {
        clearInternalPattern(patch);
        endRun(statusForStageResult(result));
        return nullptr;
    }

    frame::reportStatus(MCC_STAGES_FINISHED);
    if (generateCalibrationResultStage(patch) != 0) {
        clearInternalPattern(patch);
        if (stCalibrationInput.bIsInternalPatternMonitor) Kest_VEDU_SetStopValidation();
        Kest_VEDU_EnableLockOSDMenu();
        endRun(MCC_CALIBRATION_FAILED);
        return nullptr;
    }

    setProfileParameters();
    // The preamble also changes the patch descriptor, so the profile's patches are shown in the
    // mode it chose. On refusal it has already closed the validation display, which leaves just
    // the ending of the run to do here.
    if (!stCalibrationInput.bNoGamutMapping && sTargets.bIsPictureModeMonitor && sTargets.eHDROption != 0 &&
        !runHdrValidationPreamble(patch)) {
        endRun(MCC_TARGETS_REJECTED);
        return nullptr;
    }

    if (!startProfiling(patch)) {
        if (stCalibrationInput.bIsInternalPatternMonitor) {
            clearInternalPattern(patch);
            if (!stCalibrationInput.bNoGamutMapping) endValidationDisplay(patch);
            Kest_VEDU_SetStopValidation();
        }
        Kest_VEDU_EnableLockOSDMenu();
        // A run whose profile could not be built still ends with a status:
        // without one the run screen would wait forever for a run that has ended.
        endRun(MCC_CALIBRATION_FAILED);
        return nullptr;
    }
    frame::reportStatus(MCC_PROFILE_BUILT);

    if (stCalibrationInput.bIsInternalPatternMonitor) {
        Kest_VEDU_HideProgressBar();
        endValidationDisplay(patch);
        Kest_VEDU_SetStopValidation();
    }
    frame::waitMilliseconds(500);
    Kest_VEDU_EnableLockOSDMenu();
    // The final status goes out before the instrument is uninitialised, the order of
    // endRunReportingFirst and the reverse of endRun.
    frame::reportFinalStatus(MCC_CALIBRATION_SUCCEEDED);
    frame::callApplicationUnstoppable(&S_MCC_CALLBACKS::pfnUnInitCalibrator);
    releaseMCCEngine();
    platform::log::plain("Exiting calibration algorithm");
    return nullptr;
}

}  // namespace tintor
