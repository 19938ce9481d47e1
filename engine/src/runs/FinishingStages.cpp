// 3D LUT and HDR stages, and the luminance range of the BT.1886 and HLG curves.
#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "lut3d/Lut3DCalibration.h"
#include "lut3d/Lut3DTargetCurve.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/CalibrationControl.h"
#include "monitor/ColorEngine.h"
#include "monitor/PanelInformation.h"
#include "runs/CalibrationTargets.h"
#include "runs/StageSequence.h"
#include "color/GammaCode.h"
#include "tone/HdrCalibration.h"
#include "tone/WhitePointSearch.h"

namespace tintor::stages {

// Switches off matrix, gamma and 3D LUT so that the LUT is computed on the uncorrected monitor,
// then enables the new LUT and finishes with a fine white-point search through it. A failed
// brightness reading gives -71 and most other failures -72, but the gamma and LUT enable calls
// return their own codes.
std::int32_t lut3DStage(StageContext& context) {
    frame::reportStatus(MCC_STAGE_3DLUT_STARTED);
    if (Kest_VEDU_ColorMatrixDisable() != 0 || Kest_VEDU_GammaDisableAll() != 0 || Kest_VEDU_3DLUTDisable() != 0) {
        return -72;
    }
    const std::int32_t option = sTargets.e3DLUTOption;
    // Options 3 and 4 combine the LUT with the 1D gamma. Gamma is therefore enabled before the
    // brightness is read, so the LUT is built on top of it, and enabled again once the LUT
    // calibration is over.
    const bool alsoGamma = option == 3 || option == 4;
    if (alsoGamma) {
        if (const std::int32_t result = Kest_VEDU_GammaEnable(); result != 0) return result;
    }
    double brightness = 0.0;
    if (!stageBrightness(context.patch, brightness)) return -71;
    Kest_VEDU_SetRedGain(50);
    Kest_VEDU_SetGreenGain(50);
    Kest_VEDU_SetBlueGain(50);
    // One temperature serves both the LUT calibration and the fine search below, so the two aim at
    // the same white. The search takes it as a whole number: 6503.7 is passed as 6503.
    const double cct = whitePointColorTemperature();
    // An HDR target converts through HDR_Out_Gamma: built here from the run's
    // HDR curve, or left empty so that the calibration refuses it.
    if (gammaCodeOf(sTargets.dTargetGamma) == kGammaCodeHdr) {
        prepareHdrTargetCurve(sTargets.eHDROption, brightness, sTargets.fSystemGamma);
    }
    if (Kest_VEDU_3DLUT_Calibration(option, 1, cct, sTargets.dManualWhitepointX, sTargets.dManualWhitepointY,
                                    sTargets.dTargetGamma, brightness, sTargets.dTargetBlackBrightness,
                                    sTargets.fSystemGamma, context.patch, context.colorSpace) != 0) {
        return -72;
    }
    if (alsoGamma) {
        if (const std::int32_t result = Kest_VEDU_GammaEnable(); result != 0) return result;
    }
    if (const std::int32_t result = Kest_VEDU_3DLUTEnable(option); result != 0) return result;
    // The fine search measures with the brightness checks of the fine white-point stage.
    m_bFineMeasure = false;
    g_bCheckMaxBrightness = true;
    g_bCheckMinBrightness = true;
    g_bSteadyBrightness = true;
    double resultCct = 0.0;
    const std::int32_t fine = Kest_VEDU_WhitePoint_FineSearch_Quarnet(
        255, 255, 255, static_cast<std::uint32_t>(cct), &resultCct, context.patch, sTargets.dTargetBrightness);
    // The flags are cleared before the result is looked at, so a failed search does not leave the
    // checks on for later measurements.
    g_bSteadyBrightness = false;
    g_bCheckMaxBrightness = false;
    g_bCheckMinBrightness = false;
    // A search result of -41 becomes -71, the code this stage also uses for a failed brightness
    // reading; a -5 would become -72.
    if (fine != 0) return fine == -41 ? -71 : -72;
    frame::reportStatus(MCC_STAGE_3DLUT_DONE);
    return 0;
}

// Options 1 to 3 run the HDR calibration. Option 4 does no work here and reports the stage as done
// without a start status, and an option outside 1 to 4 returns 0 with no status at all.
std::int32_t hdrStage(StageContext& context) {
    const std::int32_t option = sTargets.eHDROption;
    if (option == 4) {
        frame::reportStatus(MCC_STAGE_HDR_DONE);
        return 0;
    }
    if (option < 1 || option > 3) return 0;
    frame::reportStatus(MCC_STAGE_HDR_STARTED);
    // Results -12 and -11 pass through unchanged and every other failure becomes -14, so a -5 from
    // any step below leaves the stage as -14.
    const auto failed = [](std::int32_t result) { return (result == -12 || result == -11) ? result : -14; };
    if (const std::int32_t result = Kest_VEDU_ColorMatrixDisable(); result != 0) return failed(result);
    if (const std::int32_t result = Kest_VEDU_GammaDisableAll(); result != 0) return failed(result);
    if (sTargets.i3DLUTSupported) {
        if (const std::int32_t result = Kest_VEDU_3DLUTDisable(); result != 0) return failed(result);
    }
    if (const std::int32_t result = Kest_VEDU_HDR_Calibration(
            option, static_cast<std::int32_t>(sTargets.dTargetBrightness), sTargets.eHDRCurveOption,
            sTargets.fPeakLuminances, sTargets.e3DLUTOption, sTargets.bIsInternalPattern, context.colorSpace,
            context.patch, whitePointColorTemperature(), sTargets.dManualWhitepointX, sTargets.dManualWhitepointY,
            sTargets.fSystemGamma);
        result != 0) {
        return failed(result);
    }
    if (const std::int32_t result = Kest_VEDU_HDRCalibrationCompleted(); result != 0) return failed(result);
    // The colour matrix comes back just for runs without a 3D LUT option. GammaEnableAll
    // additionally needs gamut mapping, whereas the GammaEnable call after this block is made for
    // every option.
    if (sTargets.e3DLUTOption == 0) {
        if (const std::int32_t result = Kest_VEDU_ColorMatrixEnable(); result != 0) return failed(result);
        if (!stCalibrationInput.bNoGamutMapping) {
            if (const std::int32_t result = Kest_VEDU_GammaEnableAll(); result != 0) return failed(result);
        }
    }
    if (const std::int32_t result = Kest_VEDU_GammaEnable(); result != 0) return failed(result);
    // Options 3 and 4 get their LUT back, since it was switched off before the calibration. For
    // options 1 and 2 this stage leaves both the LUT and the colour matrix disabled.
    if (sTargets.i3DLUTSupported && (sTargets.e3DLUTOption == 3 || sTargets.e3DLUTOption == 4)) {
        if (const std::int32_t result = Kest_VEDU_3DLUTEnable(sTargets.e3DLUTOption); result != 0) {
            return failed(result);
        }
    }
    frame::reportStatus(MCC_STAGE_HDR_DONE);
    return 0;
}

// Fills the two global luminance limits according to the target curve. BT.1886 measures white and
// then black, HLG takes the target brightness and zero without measuring, and any other curve
// leaves the globals as they were. A failed measurement gives -51.
std::int32_t curveLuminanceRange(StageContext& context) {
    const std::int32_t code = gammaCodeOf(sTargets.dTargetGamma);
    if (code == kGammaCodeBt1886) {
        if (!measureLuminance(context.patch, 255, g_dHDRMaxBrightness)) return -51;
        Kest_VEDU_GetPanelType(&context.panelType);
        // Panel type 4 takes black as exactly 0.0 with no measurement, so the type has to be read
        // before this test.
        if (context.panelType == 4) {
            g_dHDRMinBrightness = 0.0;
        } else if (!measureLuminance(context.patch, 0, g_dHDRMinBrightness)) {
            return -51;
        }
    } else if (code == kGammaCodeHlg) {
        g_dHDRMaxBrightness = sTargets.dTargetBrightness;
        g_dHDRMinBrightness = 0.0;
    }
    return 0;
}

}  // namespace tintor::stages
