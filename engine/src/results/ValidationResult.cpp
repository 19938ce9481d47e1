/*
 * Turns the working record of a validation run into the result handed out, adding the targets,
 * percentage deviations and re-adjustment flags. A run's record is first cleared with
 * InitValidationResult, then filled by the measurements, and finally converted by
 * GenerateValidationResult, which supplies the global targets and writes the global result. The
 * patch list is converted separately by fillValidationPatches because it also needs the list of
 * codes that was measured. Most figures are narrowed from double to float on the way.
 */
#include "results/ValidationResult.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "color/GammaCode.h"
#include "platform/NumericConversion.h"
#include "results/ResultGamut.h"

namespace tintor {
namespace {

// Colour-difference deviation in percent of the target; nothing when the
// target is 0 or the result is not a number (no data).
std::optional<double> deviationPercent(double target, double result) {
    // A target of 120 with a result of 118.5 gives 1.5 × 100 / 120 = 1.25 percent. A target of 0
    // makes the division infinite or NaN, which the finite test below turns into no data.
    const double deviation = std::fabs(target - result) * 100.0 / target;
    if (!std::isfinite(deviation)) return std::nullopt;
    return deviation;
}

// The defaults are the no-data outcome: a deviation of 0 that is nevertheless flagged. Changing
// them changes what judgeDeviation returns for an empty deviation.
struct Deviation {
    float percent = 0.0F;
    bool needsAdjustment = true;
};

// Percent deviation and its flag: flagged at `limit` or above (or strictly
// above with `strictly`), and always when there is no data.
Deviation judgeDeviation(std::optional<double> deviation, float limit, bool strictly) {
    if (!deviation) return {};
    // The value is narrowed before it is compared, so the flag is decided on the same float that
    // the result shows.
    const auto percent = static_cast<float>(*deviation);
    // At a limit of 1.0 a deviation of exactly 1.0 is flagged in the normal mode but not in the
    // strict one.
    return {percent, strictly ? percent > limit : percent >= limit};
}

// Both arrays share the deduced length N, so source and destination tables of different sizes do
// not compile.
template <std::size_t N>
void narrowAll(float (&destination)[N], const double (&source)[N]) {
    std::transform(std::begin(source), std::end(source), std::begin(destination),
                   [](double value) { return static_cast<float>(value); });
}

void fillBrightnessAndWhite(ValidationResultInfo& result, const _SValidationResult& record,
                            const _SCalibrationTargetInformation& targets) {
    const double brightness = targets.dTargetBrightness;
    // The target is shown as a whole number, with 0 when the conversion yields no value. The
    // deviation below still uses the unrounded target.
    result.fTargetBrightness = platform::truncateClamped<std::int32_t>(brightness).value_or(0);
    result.fResultBrightness = static_cast<float>(record.dResultBrightness);
    // A target of exactly 1000.0 is given a deviation of 0 whatever was measured, so its
    // brightness is not flagged. Other targets are flagged from 1 percent upwards.
    const Deviation brightnessDeviation = judgeDeviation(
        brightness == 1000.0 ? std::optional<double>(0.0) : deviationPercent(brightness, record.dResultBrightness),
        1.0F, false);
    result.fBrightnessDeviation = brightnessDeviation.percent;
    result.bBrghtReAdustmentNeeded = brightnessDeviation.needsAdjustment;

    const double colorTemperature = targets.dTargetColorTemp;
    result.fTargetColorTemp = platform::truncateClamped<std::int32_t>(colorTemperature).value_or(0);
    result.fResultColorTemp = static_cast<float>(record.dResultColorTemp);
    // Against 6500 K, a result of 6440 K deviates by 0.92 percent and passes, while 6430 K
    // deviates by 1.08 percent and is flagged.
    const Deviation colorTemperatureDeviation =
        judgeDeviation(deviationPercent(colorTemperature, record.dResultColorTemp), 1.0F, false);
    result.fColorTempDeviation = colorTemperatureDeviation.percent;
    result.bClrTmpReAdustmentNeeded = colorTemperatureDeviation.needsAdjustment;

    narrowAll(result.fGray_CCT, record.dGray_CCT);
    narrowAll(result.fGray_Y, record.dGray_Y);
    result.fWhitePointX = static_cast<float>(record.stWhiteResult.x);
    result.fWhitePointY = static_cast<float>(record.stWhiteResult.y);
}

void fillGamma(ValidationResultInfo& result, const _SValidationResult& record,
               const _SCalibrationTargetInformation& targets) {
    const double target = targets.dTargetGamma;
    result.fTargetGamma = static_cast<float>(target);
    result.fResultGamma = static_cast<float>(record.dResultGamma);
    // The limit is strict here, so exactly 2 percent still passes. Against 2.2, a fitted 2.24 is
    // 1.8 percent off and passes; 2.25 is 2.3 percent off and is flagged.
    const Deviation deviation = judgeDeviation(deviationPercent(target, record.dResultGamma), 2.0F, true);
    result.fGammaDeviation = deviation.percent;
    const std::int32_t code = gammaCodeOf(target);
    // The percentage is stored in every mode, but it decides the flag only for plain exponents.
    // HDR is tested first because dResultGamma then holds a pass value rather than an exponent,
    // whatever gamma the targets name.
    if (targets.eHDROption != 0) {
        result.bGammaReAdjustmentNeeded = record.dResultGamma != kHdrToneCheckPassed;
    } else if (code == kGammaCodeDicom || code == kGammaCodeSrgb || code == kGammaCodeBt1886) {
        // For these curves the tone check reports a pass by returning the gamma code itself. Small
        // whole numbers are exact in a double, so comparing for equality is reliable.
        result.bGammaReAdjustmentNeeded = record.dResultGamma != static_cast<double>(code);
    } else {
        result.bGammaReAdjustmentNeeded = deviation.needsAdjustment;
    }
}

void fillDifferences(ValidationResultInfo& result, const _SValidationResult& record) {
    result.stPrimaries = {record.stRedResult.x,   record.stRedResult.y,  record.stGreenResult.x,
                          record.stGreenResult.y, record.stBlueResult.x, record.stBlueResult.y};
    result.fPrimariedReddEValue = static_cast<float>(record.stRedDiff.dDeltaE94);
    result.fPrimariedReddE2000 = static_cast<float>(record.stRedDiff.dDeltaE2000);
    result.fPrimariedGreendEValue = static_cast<float>(record.stGreenDiff.dDeltaE94);
    result.fPrimariedGreendE2000 = static_cast<float>(record.stGreenDiff.dDeltaE2000);
    result.fPrimariedBluedEValue = static_cast<float>(record.stBlueDiff.dDeltaE94);
    result.fPrimariedBluedE2000 = static_cast<float>(record.stBlueDiff.dDeltaE2000);
    // White is the last grey of the ramp, and the greys lead the patch list, so the same index
    // finds white in the per-patch arrays.
    constexpr std::size_t kWhiteEntry = kValidationGreyCount - 1;
    // The average ΔE94 is published under two field names, which must stay equal.
    result.fDeltaE = result.fAvgDeltaE = static_cast<float>(record.dAvgDeltaE94);
    result.fMaxDeltaE = static_cast<float>(record.dMaxDeltaE94);
    result.fWPDeltaE = static_cast<float>(record.dPatchDeltaE94[kWhiteEntry]);
    result.fMaxDeltaE2000 = static_cast<float>(record.dMaxDeltaE2000);
    result.fAvgDeltaE2000 = static_cast<float>(record.dAvgDeltaE2000);
    result.fWPDeltaE2000 = static_cast<float>(record.dPatchDeltaE2000[kWhiteEntry]);
    result.dAverageDeltaEITP = record.dAverageDeltaEITP;
}

void fillTables(ValidationResultInfo& result, const _SValidationResult& record) {
    std::copy_n(record.d_DICOM_HTML_JND_Target, kDicomValidationLevels, result.d_DICOM_HTML_JND_Target);
    std::copy_n(record.d_DICOM_HTML_Lumi_Measured, kDicomValidationLevels, result.d_DICOM_HTML_Lumi_Measured);
    std::copy_n(record.d_DICOM_HTML_JND_Measured, kDicomValidationLevels, result.d_DICOM_HTML_JND_Measured);
    // Entry 17 of the interval tables has no interval.
    constexpr int kIntervals = kDicomValidationLevels - 1;
    // With one entry fewer copied, the last element of each destination interval table keeps
    // whatever it held before.
    std::copy_n(record.d_DICOM_HTML_K_Delta_Target, kIntervals, result.d_DICOM_HTML_K_Delta_Target);
    std::copy_n(record.d_DICOM_HTML_K_Delta_Measured, kIntervals, result.d_DICOM_HTML_K_Delta_Measured);
    std::copy_n(record.b_DICOM_HTML_K_Delta_Result, kIntervals, result.b_DICOM_HTML_K_Delta_Result);
    std::copy_n(record.HDR_PQ_Clipping_Result, kHdrMaxCllChoices, result.HDR_PQ_Clipping_Result);
    std::copy_n(record.HDR_PQ_Signal_Result, kHdrMaxCllChoices, result.HDR_PQ_Signal_Result);
    result.HDR_HLG_Result = record.HDR_HLG_Result;
}

}  // namespace

// Resets selected fields rather than the whole record: the ITP figures, the primaries'
// differences, and the DICOM and HDR tables keep their values.
void InitValidationResult(_SValidationResult* record) {
    if (record == nullptr) return;
    record->dAvgDeltaE94 = record->dMaxDeltaE94 = 0.0;
    record->dAvgDeltaE2000 = record->dMaxDeltaE2000 = 0.0;
    record->dResultBrightness = record->dResultColorTemp = record->dResultGamma = 0.0;
    std::fill(std::begin(record->dGray_CCT), std::end(record->dGray_CCT), 0.0);
    std::fill(std::begin(record->dGray_Y), std::end(record->dGray_Y), 0.0);
    record->stWhiteResult.x = record->stWhiteResult.y = 0.0;
    for (ResultPrimary* primary : {&record->stRedResult, &record->stGreenResult, &record->stBlueResult}) {
        primary->x = primary->y = 0.0;
    }
    // These arrays are cleared for kValidationPatchCapacity entries, the same bound up to which
    // fillValidationPatches publishes them.
    for (double* values : {record->dPatchL, record->dPatchA, record->dPatchB, record->dPatchDeltaE94,
                           record->dPatchDeltaE2000}) {
        std::fill_n(values, kValidationPatchCapacity, 0.0);
    }
}

void fillValidationPatches(ValidationResultInfo& result, std::span<const ValidationPatchCode> list,
                           const _SValidationResult& record) {
    // A list longer than the result's table is cut off; the surplus patches are not published.
    const std::size_t count = std::min<std::size_t>(list.size(), kValidationPatchCapacity);
    // The loop runs over the whole table, not just the list, so a short list leaves no entries
    // from an earlier, longer one. With three patches, entries 0 to 2 are filled and the rest
    // reset.
    for (std::size_t i = 0; i < kValidationPatchCapacity; ++i) {
        RGBValue& entry = result.stValidationColorPatchesInfo[i];
        if (i >= count) {
            entry = RGBValue{};
            continue;
        }
        entry.iRed = list[i].iRed;
        entry.iGreen = list[i].iGreen;
        entry.iBlue = list[i].iBlue;
        entry.flValue = static_cast<float>(record.dPatchL[i]);
        entry.faValue = static_cast<float>(record.dPatchA[i]);
        entry.fbValue = static_cast<float>(record.dPatchB[i]);
        entry.fdEValue = static_cast<float>(record.dPatchDeltaE94[i]);
        entry.fdE2000 = static_cast<float>(record.dPatchDeltaE2000[i]);
    }
}

void fillValidationResult(ValidationResultInfo& result, const _SValidationResult& record,
                          const _SCalibrationTargetInformation& targets) {
    // The four helpers write separate fields and only read the record and targets, so none depends
    // on another having run.
    fillBrightnessAndWhite(result, record, targets);
    fillGamma(result, record, targets);
    fillDifferences(result, record);
    // Both texts read "sRGB", whatever the target colour space.
    copyGamutName(result.ucarrTargetColorSpace, "sRGB");
    copyGamutName(result.ucarrResultColorSpace, "sRGB");
    fillTables(result, record);
}

void GenerateValidationResult(const _SValidationResult* record) {
    // A null record leaves the previous global result in place.
    if (record == nullptr) return;
    fillValidationResult(stValidationResult, *record, sTargets);
}

}  // namespace tintor
