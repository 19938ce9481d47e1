// Gamut, 1D gamma and low-grey stages of the calibration.
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "lut3d/GamutServices.h"
#include "monitor/ColorEngine.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PanelInformation.h"
#include "monitor/Registers.h"
#include "monitor/TargetInformation.h"
#include "runs/CalibrationTargets.h"
#include "runs/StageSequence.h"
#include "tone/BrightnessAdjustment.h"
#include "tone/GammaCalibration.h"
#include "tone/LowGrayCorrection.h"

namespace tintor::stages {
namespace {

// Both limits are stored in sTargets even when the adjustment fails. They start at 0, so a failure
// that fills neither leaves 0 in the record. Callers translate the returned code into their own
// stage's codes.
std::int32_t adjustBrightness(const StageContext& context) {
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
    const std::int32_t result = Kest_VEDU_AdjustBrightness(&maximum, &minimum, sTargets.bIsHDR, context.patch,
                                                           sTargets.dTargetBrightness);
    sTargets.iMaxBrightness = static_cast<std::int32_t>(maximum);
    sTargets.iMinBrightness = static_cast<std::int32_t>(minimum);
    return result;
}

// Measures black, then white. If black fails, white is not measured and the old maximum stays in
// place.
bool measureDicomRange(const StageContext& context) {
    return measureLuminance(context.patch, 0, g_b_DICOM_Bright_Min) &&
           measureLuminance(context.patch, 255, g_b_DICOM_Bright_Max);
}

std::int32_t mapGamutCode(std::int32_t result) {
    if (result == -42 || result == -41) return result;
    return -43;
}

}  // namespace

// Prepares the mapping, turns the 3D LUT off, adjusts brightness and then maps the gamut. A
// Novatek USB scaler skips all of it and counts as success. The adjustment codes -22 and -21 leave
// as -42 and -41, and any other failure as -43.
std::int32_t gamutStage(StageContext& context) {
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    if (scaler == kScalerNovatekUSB) return 0;
    if (const std::int32_t result = Kest_VEDU_PrepareGamutMapping(1); result != 0) return result;
    if (sTargets.i3DLUTSupported && Kest_VEDU_3DLUTDisable() != 0) return -42;
    switch (adjustBrightness(context)) {
        case 0: break;
        case -22: return -42;
        case -21: return -41;
        default: return -43;
    }
    if (isDicomTarget() && !measureDicomRange(context)) return -11;
    // The matrix mapping is done when no 3D LUT will be built. With LUT support and option 2, for
    // example, it is skipped, and the stage ends by preparing the mapping again and switching the
    // LUT off.
    if (!sTargets.i3DLUTSupported || sTargets.e3DLUTOption == 0) {
        Kest_VEDU_GetPanelType(&context.panelType);
        const std::int32_t result = Kest_VEDU_GamutMapping(
            whitePointColorTemperature(), sTargets.dManualWhitepointX, sTargets.dManualWhitepointY,
            sTargets.dTargetGamma, sTargets.dTargetBrightness, sTargets.fSystemGamma, context.panelType == 5,
            scaler == kScalerQuarnet && context.panelType == 4, 1, context.patch, context.colorSpace);
        if (result != 0) return mapGamutCode(result);
    }
    if (!sTargets.i3DLUTSupported || sTargets.e3DLUTOption == 0) {
        return Kest_VEDU_FinishGamutMapping(1);
    }
    if (const std::int32_t result = Kest_VEDU_PrepareGamutMapping(1); result != 0) return result;
    return Kest_VEDU_3DLUTDisable();
}

// Measures and corrects the 1D gamma with matrix, gamma and LUT switched off, then puts back the
// parts this target and LUT option need. Codes -12, -2x and -11 come from the steps before the
// correction, -13, -12, -11 or -14 from the correction itself, and -2 from switching parts back
// on.
std::int32_t gammaStage(StageContext& context) {
    if (Kest_VEDU_ColorMatrixDisable() != 0 || Kest_VEDU_GammaDisableAll() != 0 ||
        (sTargets.i3DLUTSupported && Kest_VEDU_3DLUTDisable() != 0)) {
        return -12;
    }
    switch (adjustBrightness(context)) {
        case 0: break;
        case -22: return -22;
        case -21: return -21;
        default: return -23;
    }
    if (isDicomTarget() && !measureDicomRange(context)) return -11;

    // Stays on for the correction only. Every exit between here and the reset after the correction
    // has to clear it, as the failed brightness reading does.
    g_bCheckMaxBrightness = true;
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    if (scaler == kScalerRealtek) Kest_VEDU_GetMonitorID(&context.monitorId);
    Kest_VEDU_GetPanelType(&context.panelType);
    std::int32_t result = 0;
    // The monitor ID is read for Realtek scalers alone, so the comparison with 46 has to stay
    // behind the Realtek test. All scalers outside this list take the plain correction.
    const bool usesColorSpaceConversion = scaler == kScalerQuarnet || scaler == kScalerMStar20 ||
                                          scaler == kScalerMStar21 ||
                                          (scaler == kScalerRealtek && context.monitorId == 46);
    if (usesColorSpaceConversion) {
        double brightness = 0.0;
        if (!stageBrightness(context.patch, brightness)) {
            g_bCheckMaxBrightness = false;
            return -11;
        }
        // The second argument is false just for a Quarnet scaler with panel type 4, which is why
        // the panel type is read beforehand.
        result = Kest_VEDU_GammaCorrectionWithColorSpaceConversion(
            sTargets.bIsHDR, !(scaler == kScalerQuarnet && context.panelType == 4), sTargets.dTargetGamma,
            whitePointColorTemperature(), sTargets.dManualWhitepointX, sTargets.dManualWhitepointY, brightness,
            sTargets.dTargetBlackBrightness, sTargets.fSystemGamma, context.patch, context.colorSpace);
    } else {
        result = Kest_VEDU_GammaCorrection(sTargets.dTargetGamma, whitePointColorTemperature(), context.patch,
                                           context.colorSpace);
    }
    g_bCheckMaxBrightness = false;
    if (result != 0) {
        return (result == -13 || result == -12 || result == -11) ? result : -14;
    }

    const std::int32_t option = sTargets.e3DLUTOption;
    const bool realtekDicom = isDicomTarget() && scaler == kScalerRealtek;
    // Three outcomes: LUT options 3 and 4 leave gamma and matrix off, a DICOM target on Realtek
    // touches neither here, and all other runs turn the matrix on, plus gamma when gamut mapping
    // is wanted.
    if (sTargets.i3DLUTSupported && (option == 3 || option == 4)) {
        if (Kest_VEDU_GammaDisableAll() != 0 || Kest_VEDU_ColorMatrixDisable() != 0) return -12;
    } else if (!realtekDicom) {
        if (Kest_VEDU_ColorMatrixEnable() != 0) return -2;
        if (!stCalibrationInput.bNoGamutMapping && Kest_VEDU_GammaEnableAll() != 0) return -2;
    }
    // This last switch-on is for runs without a 3D LUT option. With option 1, for instance, matrix
    // and gamma are enabled above and the stage ends there.
    if (option == 0) {
        const std::int32_t enabled = realtekDicom ? Kest_VEDU_GammaEnable_RTK_DICOM() : Kest_VEDU_GammaEnable();
        if (enabled != 0) return -2;
    }
    return 0;
}

// Applies the low-grey correction when the register correction reads 1, the panel type is 4 and
// the white-point temperature is a supported one; otherwise it returns having only read from the
// monitor. It returns nothing, so no step in it can fail the run.
void lowGrayStage(StageContext& context) {
    std::uint32_t correction = 1;
    Kest_VEDU_Get1DLUTRegisterCorrection(&correction);
    Kest_VEDU_GetPanelType(&context.panelType);
    if (correction != 1 || context.panelType != 4 || !bIsSupportedTargetColorTemperature(whitePointColorTemperature())) {
        return;
    }
    Kest_VEDU_ColorMatrixDisable();
    frame::waitMilliseconds(100);
    // The three values go to the colour engine in this order, each followed by 100 ms before the
    // next command. The correction that follows therefore starts 100 ms after the last write.
    for (const std::uint16_t value : {std::uint16_t{1}, std::uint16_t{3}, std::uint16_t{4}}) {
        Kest_VEDU_SetOpcodeVal(vcp::kColorEngine, value);
        frame::waitMilliseconds(100);
    }
    Kest_VEDU_LowGrayLUTCorrection(static_cast<std::uint32_t>(sTargets.uPictureModeCode), context.patch,
                                   sTargets.dManualWhitepointX, sTargets.dManualWhitepointY,
                                   whitePointColorTemperature(), sTargets.dTargetGamma, sTargets.dTargetBrightness,
                                   sTargets.dTargetBlackBrightness, sTargets.fSystemGamma, context.colorSpace);
    // Gamma is switched on before the matrix, again with a pause after each command, so the matrix
    // disabled at the start is back on when the stage ends.
    Kest_VEDU_GammaEnableAll();
    frame::waitMilliseconds(100);
    Kest_VEDU_ColorMatrixEnable();
    frame::waitMilliseconds(100);
}

}  // namespace tintor::stages
