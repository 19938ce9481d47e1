/*
 * Runs the three SDR tone checks on one shared loop that draws a grey, reads it and tests the
 * monitor link. Each check picks its ramp, the scalers exempt from the link test and the status
 * for a silent monitor, then hands the readings to a judging function. A non-zero status ends the
 * check before judging, so resultGamma then stays 0.0. Only the sRGB and BT.1886 check needs
 * target colours and a prepared curve table.
 */
#include "results/ToneResults.h"

#include <array>
#include <initializer_list>
#include <span>

#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "color/GammaCode.h"
#include "color/TargetToneCurves.h"
#include "color/ToneCurveTables.h"
#include "results/CalibrationMeasurement.h"
#include "results/ValidationVerdicts.h"
#include "tintor/ValidationPatches.h"

namespace tintor {
namespace {

bool scalerIsOneOf(std::initializer_list<std::int32_t> scalers) {
    for (const std::int32_t scaler : scalers) {
        if (m_stMonitorInterface.nScalerType == scaler) return true;
    }
    return false;
}

// Shows and reads each grey into `readings`, in order; after each reading the
// monitor must still answer, unless its scaler is one of `unchecked`. Answers
// 0, kResultReadingFailed or `silentStatus`.
std::int32_t readGreys(std::span<const std::int32_t> greys, stAPIColorPatchType patch,
                       std::initializer_list<std::int32_t> unchecked, std::int32_t silentStatus,
                       std::span<_sMCColorXYZ> readings) {
    for (std::size_t i = 0; i < greys.size(); ++i) {
        Kest_VEDU_DrawPatch(greys[i], greys[i], greys[i], patch);
        // The slot matches the grey's index, so `readings` must be at least as long as `greys`.
        // Only X, Y and Z are filled in.
        _sMCColorXYZ& reading = readings[i];
        if (Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) != 0) return kResultReadingFailed;
        // The scaler test comes first, so exempt scalers get no link query at all.
        if (!scalerIsOneOf(unchecked) && Kest_VEDU_CHECK_DDCCI() != 0) return silentStatus;
    }
    return 0;
}

template <std::size_t Count>
std::array<double, Count> luminancesOf(const std::array<_sMCColorXYZ, Count>& readings) {
    std::array<double, Count> luminance{};
    for (std::size_t i = 0; i < Count; ++i) luminance[i] = readings[i].Y;
    return luminance;
}

}  // namespace

ToneResult checkDicomTone(stAPIColorPatchType patch, CalibrationResultInfo& result) {
    std::array<_sMCColorXYZ, kDicomValidationGreyCount> readings{};
    const std::int32_t status = readGreys(kDicomValidationGreys, patch,
                                          {kScalerQuarnet, kScalerRealtek, kScalerMStar21}, kResultMonitorSilent, readings);
    if (status != 0) return {status};
    const auto luminance = luminancesOf(readings);
    // Takes the first grey as black and the last as white, which relies on the ramp running from
    // dark to light. Both values are kept even when the verdict fails.
    result.d_DICOM_Min_Brightness = luminance.front();
    result.d_DICOM_Max_Brightness = luminance.back();
    return {0, checkDicomRamp(luminance).resultGamma};
}

ToneResult checkAdvancedTone(std::int32_t gammaCode, stAPIColorPatchType patch, const _SMCClrInform& target,
                             const CalibrationResultInfo& result) {
    // Rebuilds the shared Advanced_Out_Gamma table before any grey is shown, so a curve that
    // cannot be built fails without drawing. Any code other than sRGB is treated as BT.1886.
    const std::int32_t built = gammaCode == kGammaCodeSrgb
                                   ? calculateSRGBgammaCurve(Advanced_Out_Gamma)
                                   : calculateBT1886gammaCurve(Advanced_Out_Gamma, result.d_HDR_Max_Brightness,
                                                               result.d_HDR_Min_Brightness);
    if (built != 0) return {kResultMeasurementFailed};
    // Grey 0 is not shown.
    std::array<_sMCColorXYZ, kValidationGreyCount> readings{};
    // Both spans skip their first element together, so readings[i] still belongs to ramp entry i
    // and readings[0] keeps its initial value.
    const std::int32_t status = readGreys(std::span(kValidationGreyRamp).subspan(1), patch, {kScalerRealtek},
                                          kResultMonitorSilent, std::span(readings).subspan(1));
    if (status != 0) return {status};
    return {0, judgeToneCurveRamp(gammaCode, readings, target)};
}

ToneResult checkPowerLawTone(stAPIColorPatchType patch) {
    std::array<_sMCColorXYZ, kValidationGreyCount> readings{};
    const std::int32_t status = readGreys(kValidationGreyRamp, patch, {kScalerQuarnet, kScalerRealtek, kScalerMStar21},
                                          kMonitorSequenceFailed, readings);
    if (status != 0) return {status};
    // The fit takes luminance only; neither the target gamma nor the target white plays a part.
    return {0, fitPowerLaw(luminancesOf(readings)).gamma};
}

}  // namespace tintor
