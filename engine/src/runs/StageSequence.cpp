/*
 * Runs a whole calibration as one fixed chain: targets, checks, monitor initialisation, gamut,
 * gamma, low gray, white point, 3D LUT, HDR, luminance range, then finish and save. The stages
 * share the global targets and one StageContext, so what one stage stores is visible to the next.
 * The first failing step ends the chain, and its negative code travels back through
 * recoverAndFail. A separate table turns such a code into the status the application sees.
 */
#include "runs/StageSequence.h"

#include "color/ColorTemperature.h"
#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "monitor/CalibrationControl.h"
#include "monitor/Events.h"
#include "monitor/MonitorInterface.h"
#include "monitor/OsdAndValidation.h"
#include "monitor/PictureMode.h"
#include "monitor/Registers.h"
#include "monitor/SavedSettings.h"
#include "monitor/TargetInformation.h"
#include "runs/CalibrationTargets.h"

namespace tintor {
namespace {

// A failed stage first takes the monitor out of calibration state.
std::int32_t recoverAndFail(std::int32_t code) {
    Event_Algorithm_Error();
    return code;
}

}  // namespace

// Must run after the run input is stored, because everything here is derived from
// stCalibrationInput. Progress statuses are sent only once their stage has succeeded, so the last
// one received tells how far a failed run came.
std::int32_t PerformAlgOperation() {
    const AlgorithmInput& input = stCalibrationInput;
    fillCalibrationTargets(input);
    const TargetColorSpace target = targetColorSpaceOf(input);
    // Panel type and monitor id start at 0 and are filled in when a stage reads them from the
    // monitor.
    StageContext context{target.colorSpace, target.isNativeGamut, runPatchDescriptor(input), 0, 0};

    if (bIsManualWhitePoint(sTargets.dManualWhitepointX, sTargets.dManualWhitepointY)) {
        const double manualCct = whitePointColorTemperature();
        // Both limits are accepted: 4850 and 9450 pass, 9451 is rejected. Written as a negated
        // range, the test also rejects a temperature that is not a number.
        if (!(manualCct >= 4850.0 && manualCct <= 9450.0)) {
            frame::reportStatus(MCC_TARGETS_REJECTED);
            return recoverAndFail(kRegisterCommandFailed);
        }
    }

    sTargets.bIsPictureModeMonitor = input.bIsPictureModeMonitor;
    if (sTargets.bIsPictureModeMonitor) {
        sTargets.uPictureModeCode =
            static_cast<std::int32_t>(Kest_VEDU_GetPictureModeType(static_cast<_T_E_PICTUREMODE>(input.ePictureMode)));
        // The validation run sends the same record with purpose 1, so this has to be set before
        // the targets go to the monitor.
        sTargets.iTargetPurpose = 0;
        if (Kest_VEDU_SetCalibrationTargetInformation(sTargets) != 0) {
            frame::reportStatus(MCC_TARGETS_REJECTED);
            return recoverAndFail(kRegisterCommandFailed);
        }
    }

    sTargets.dReserved = 0.0;
    if (Kest_VEDU_Initialize() != 0) return recoverAndFail(kRegisterCommandFailed);

    if (!input.bNoGamutMapping) {
        frame::reportStatus(MCC_STAGE_GAMUT_STARTED);
        if (const std::int32_t result = stages::gamutStage(context); result != 0) return recoverAndFail(result);
        frame::reportStatus(MCC_STAGE_GAMUT_DONE);
    }
    const std::int32_t option = sTargets.e3DLUTOption;
    // With 3D LUT support, option 0 runs gamma only, options 3 and 4 run gamma and later the 3D
    // LUT stage, and other options run the 3D LUT stage alone. Without support, gamma always runs
    // and the 3D LUT stage never does.
    if (!sTargets.i3DLUTSupported || option == 0 || option == 3 || option == 4) {
        frame::reportStatus(MCC_STAGE_GAMMA_STARTED);
        if (const std::int32_t result = stages::gammaStage(context); result != 0) return recoverAndFail(result);
        frame::reportStatus(MCC_STAGE_GAMMA_DONE);
    }
    // Option 0 also satisfies the gamma condition above, so this stage always follows a completed
    // gamma stage. It has no result and cannot end the run.
    if (option == 0 && sTargets.dTargetGamma != 3.0 && input.iUseContrastRatio != 1) {
        stages::lowGrayStage(context);
        frame::reportStatus(MCC_STAGE_LOW_GRAY_DONE);
    }
    if (const std::int32_t result = stages::whitePointStages(context); result != 0) return recoverAndFail(result);
    if (sTargets.i3DLUTSupported && option != 0) {
        if (const std::int32_t result = stages::lut3DStage(context); result != 0) return recoverAndFail(result);
    }
    if (const std::int32_t result = stages::hdrStage(context); result != 0) return recoverAndFail(result);
    if (const std::int32_t result = stages::curveLuminanceRange(context); result != 0) return recoverAndFail(result);

    // The order matters: finish, unlock the menu, save. The first failure skips the rest, so
    // nothing is saved after a failed finish.
    if (Kest_VEDU_FinishCalibration() != 0 || Kest_VEDU_DisableLockOSDMenu() != 0 ||
        Kest_VEDU_SaveAfterSetting() != 0) {
        return recoverAndFail(kRegisterCommandFailed);
    }
    return 0;
}

// Meant for failures only: 0 would fall to the default and be reported as a failed calibration.
// The tens group the codes by stage: -4x gamut, -3x white point, -2x brightness, -1x gamma and
// luminance.
T_ERROR_MCC statusForStageResult(std::int32_t internalCode) {
    switch (internalCode) {
        case -43: return MCC_GAMUT_FAILED;
        case -42: return MCC_GAMUT_COMMAND_FAILED;
        case -41: return MCC_GAMUT_MEASUREMENT_FAILED;
        case -33: return MCC_WHITE_POINT_NOT_REACHED;
        case -32: return MCC_WHITE_POINT_COMMAND_FAILED;
        case -31: return MCC_WHITE_POINT_MEASUREMENT_FAILED;
        case -23: return MCC_BRIGHTNESS_FAILED;
        case -22: return MCC_BRIGHTNESS_COMMAND_FAILED;
        case -21: return MCC_BRIGHTNESS_MEASUREMENT_FAILED;
        case -14: return MCC_GAMMA_FAILED;
        case -13: return MCC_GAMMA_TRANSFER_ERROR;
        case -12: return MCC_COLOR_ENGINE_FAILED;
        case -11: return MCC_LUMINANCE_MEASUREMENT_FAILED;
        case -5:
        case -2: return MCC_TARGETS_REJECTED;
        default: return MCC_CALIBRATION_FAILED;
    }
}

}  // namespace tintor
