/*
 * Fills one SDR measurement step by step and stops at the first failure, leaving the values
 * written so far. The anchors come first because the sRGB and BT.1886 check builds its target from
 * the measured primaries and, for some targets, the measured brightness. Luminance limits reach
 * the tone checks through the shared stCalibrationResult.
 */
#include "results/MakeResults.h"

#include "color/GammaCode.h"
#include "monitor/BrightnessAndGains.h"
#include "results/ResultAnchors.h"
#include "results/ToneResults.h"

namespace tintor {
namespace {

ToneResult checkTone(const _SCalibrationMeasurement& measurement, const _SCalibrationTargetInformation& targets,
                     stAPIColorPatchType patch) {
    const std::int32_t code = gammaCodeOf(targets.dTargetGamma);
    if (code == kGammaCodeDicom) return checkDicomTone(patch, stCalibrationResult);
    if (code == kGammaCodeSrgb || code == kGammaCodeBt1886) {
        const auto information = resultTargetColorInformation(measurement, targets, targets.dTargetGamma);
        // Returns before any ramp patch is shown.
        if (!information) return {kResultMeasurementFailed};
        return checkAdvancedTone(code, patch, *information, stCalibrationResult);
    }
    return checkPowerLawTone(patch);
}

}  // namespace

std::int32_t Kest_VEDU_MakeResults(_SCalibrationMeasurement* measurement, stAPIColorPatchType patch,
                                   _SCalibrationTargetInformation targets) {
    if (measurement == nullptr) return kResultMeasurementFailed;
    if (!measureResultAnchors(*measurement, patch)) return kResultReadingFailed;
    // checkAdvancedTone builds the BT.1886 curve from these two fields, so they have to be set
    // before checkTone runs.
    if (gammaCodeOf(targets.dTargetGamma) == kGammaCodeBt1886) {
        stCalibrationResult.d_HDR_Min_Brightness = g_dHDRMinBrightness;
        stCalibrationResult.d_HDR_Max_Brightness = g_dHDRMaxBrightness;
    }
    const ToneResult tone = checkTone(*measurement, targets, patch);
    if (tone.status != 0) return tone.status;
    measurement->dResultGamma = tone.resultGamma;
    std::uint32_t level = 0;
    if (Kest_VEDU_GetBrightness(&level) != 0) return kResultMonitorSilent;
    measurement->nBrightnessLevel = static_cast<std::int32_t>(level);
    return 0;
}

}  // namespace tintor
