/*
 * Turns one measurement and its targets into the numbers and flags of the result record. Each fill
 * function handles one group of fields: it rounds the measured value first, derives the deviation
 * from that rounded value and sets the re-adjustment flag from the deviation or, for tone, from a
 * verdict code. The order matters in two places: the brightness range reads the rounded brightness
 * and flag that the brightness step stored, and the gamut lookup reads the primaries already
 * copied into the result.
 */
#include "results/CalibrationResultRules.h"

#include <cmath>
#include <cstdint>

#include "platform/NumericConversion.h"
#include "results/ResultGamut.h"
#include "color/GammaCode.h"

namespace tintor {
namespace {

// A value for which the clamped conversion yields nothing becomes 0.
template <class Integer>
Integer truncated(double value) {
    return platform::truncateClamped<Integer>(value).value_or(0);
}

// A deviation that is not a number also asks for a re-adjustment.
bool exceeds(float deviation, bool atLimit, float limit) {
    // `atLimit` decides whether the limit itself counts: a brightness or colour temperature
    // deviation of exactly 1.0 is flagged, a gamma deviation of exactly 2.0 is not. NaN needs its
    // own test because every comparison with it is false.
    return std::isnan(deviation) || (atLimit ? deviation >= limit : deviation > limit);
}

// Rounds to one decimal by adding 0.05 and truncating: 119.96 becomes 120.0. With a target of 120,
// a reading of 118.5 deviates by 1.25 % and is flagged. A target of 1000.0 has no deviation, so it
// never sets the flag.
void fillBrightness(CalibrationResultInfo& result, const _SCalibrationMeasurement& measurement,
                    const _SCalibrationTargetInformation& targets) {
    const double target = targets.dTargetBrightness;
    result.iTargetBrightness = truncated<std::int32_t>(target);
    result.fResultBrightness =
        static_cast<float>(std::trunc((measurement.dResultBrightness + 0.05) * 10.0) / 10.0);
    result.fBrightnessDeviation =
        target == 1000.0 ? 0.0F : static_cast<float>(std::fabs(target - result.fResultBrightness) * 100.0 / target);
    result.bBrghtReAdustmentNeeded = exceeds(result.fBrightnessDeviation, true, 1.0F);
}

// Starts from the limits of the targets and replaces one only at the ends of the brightness level,
// 100 or 0. At level 100 a target of 300 measured as 280.4 gives a maximum of 280 and sets the
// flag; a target of 1000.0 takes the measured maximum without the flag.
void fillBrightnessRange(CalibrationResultInfo& result, const _SCalibrationMeasurement& measurement,
                         const _SCalibrationTargetInformation& targets) {
    BrightnessRangeInfo& range = result.stBrightnessRangeInfo;
    range.unBrightnessMaxValue = truncated<std::uint16_t>(targets.iMaxBrightness);
    range.unBrightnessMinValue = truncated<std::uint16_t>(targets.iMinBrightness);
    range.bIsBrghtValOutOfRange = false;
    const double target = targets.dTargetBrightness;
    const double measured = result.fResultBrightness;
    if (measurement.nBrightnessLevel == 100) {
        if (target == 1000.0 || measured < target) {
            range.unBrightnessMaxValue = truncated<std::uint16_t>(measured);
            range.bIsBrghtValOutOfRange = target != 1000.0;
        }
    } else if (measurement.nBrightnessLevel == 0) {
        // A target of 80 tolerates a small excess: 80.5 is off by 0.625 % and stays in range,
        // while 81.0 is off by 1.25 % and raises the minimum to 81.
        range.bIsBrghtValOutOfRange =
            target == 80.0 ? measured > 80.0 && result.bBrghtReAdustmentNeeded : measured > target;
        if (range.bIsBrghtValOutOfRange) range.unBrightnessMinValue = truncated<std::uint16_t>(measured);
    }
}

// Works on whole kelvins. For a target of 6500, a reading of 6434.6 rounds to 6435, deviates by
// exactly 1 % and is flagged; 6436 is not.
void fillColorTemperature(CalibrationResultInfo& result, const _SCalibrationMeasurement& measurement,
                          const _SCalibrationTargetInformation& targets) {
    result.iTargetColorTemp = truncated<std::int32_t>(targets.dTargetColorTemp);
    result.iResultColorTemp = truncated<std::int32_t>(measurement.dResultColorTemp + 0.5);
    result.fColorTempDeviation = static_cast<float>(std::abs(result.iTargetColorTemp - result.iResultColorTemp) *
                                                    100.0 / result.iTargetColorTemp);
    result.bClrTmpReAdustmentNeeded = exceeds(result.fColorTempDeviation, true, 1.0F);
}

void fillTone(CalibrationResultInfo& result, const _SCalibrationMeasurement& measurement,
              const _SCalibrationTargetInformation& targets) {
    const double target = targets.dTargetGamma;
    result.fTargetGamma = static_cast<float>(target);
    // Two decimals, truncated after adding 0.005: a failed check (-1.0) reads -0.99.
    result.fResultGamma = static_cast<float>(std::trunc((measurement.dResultGamma + 0.005) * 100.0) / 100.0);
    result.fGammaDeviation = static_cast<float>(std::fabs(target - result.fResultGamma) * 100.0 / target);
    const std::int32_t code = gammaCodeOf(target);
    // The HDR option is tested before the gamma code because an HDR result holds a pass or fail
    // value, not a gamma. The deviation above is stored in every case but decides only in the last
    // branch, where 2.25 against 2.2 (about 2.27 %) is flagged.
    if (targets.eHDROption != 0) {
        result.bGammaReAdjustmentNeeded = result.fResultGamma != static_cast<float>(kHdrToneCheckPassed);
    } else if (code == kGammaCodeDicom || code == kGammaCodeSrgb || code == kGammaCodeBt1886) {
        result.bGammaReAdjustmentNeeded = result.fResultGamma != static_cast<float>(code);
    } else {
        result.bGammaReAdjustmentNeeded = exceeds(result.fGammaDeviation, false, 2.0F);
    }
}

}  // namespace

void fillCalibrationResult(CalibrationResultInfo& result, const _SCalibrationMeasurement& measurement,
                           const _SCalibrationTargetInformation& targets) {
    fillBrightness(result, measurement, targets);
    fillBrightnessRange(result, measurement, targets);
    fillColorTemperature(result, measurement, targets);
    fillTone(result, measurement, targets);
    result.stPrimaries = {measurement.stRedResult.x,   measurement.stRedResult.y,  measurement.stGreenResult.x,
                          measurement.stGreenResult.y, measurement.stBlueResult.x, measurement.stBlueResult.y};
    result.fWhitePointX = static_cast<float>(measurement.stWhiteResult.x);
    result.fWhitePointY = static_cast<float>(measurement.stWhiteResult.y);
    result.fWhitePointZ = static_cast<float>(measurement.stWhiteResult.z);
    result.dAverageDeltaEITP = measurement.dAverageDeltaEITP;
    result.dTargetBlackBrightness = targets.dTargetBlackBrightness;
    // One lookup supplies both the target and the result name, so the two are equal.
    const ResultGamut gamut = resultGamutOf(targets.eColorSpace, targets.stPrimaries, result.stPrimaries);
    copyGamutName(result.strTargetGamut, gamut.name);
    copyGamutName(result.strResultGamut, gamut.name);
}

}  // namespace tintor
