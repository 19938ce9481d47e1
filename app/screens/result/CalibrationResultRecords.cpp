/*
 * Packs the outcome of a calibration into a keyed dictionary, one form for success and one for
 * failure. Both share the target keys, the completion time and the mode, and add HDR keys in HDR
 * mode alone, so a reader must expect those to be absent. The key texts are the stored format:
 * renaming one hides the value from whoever reads it.
 */
#include "screens/result/CalibrationResultRecords.h"

namespace app::result {

namespace {

using platform::Value;

// Narrowed to single precision, as the record keeps its figures.
Value single(double value) { return Value(static_cast<float>(value)); }

}  // namespace

platform::UserInfo successRecord(const CalibrationResultInfo& result, std::int32_t calibrationMode,
                                 std::int32_t hdrOption, platform::Date completedAt) {
    platform::UserInfo record{
        {"iTargetBrightness", Value(result.iTargetBrightness)},
        {"fResultBrightness", Value(result.fResultBrightness)},
        {"fBrightnessDeviation", Value(result.fBrightnessDeviation)},
        {"iTargetColorTemp", Value(result.iTargetColorTemp)},
        {"iResultColorTemp", Value(result.iResultColorTemp)},
        {"fColorTempDeviation", Value(result.fColorTempDeviation)},
        {"fTargetGamma", Value(result.fTargetGamma)},
        {"fResultGamma", Value(result.fResultGamma)},
        {"fGammaDeviation", Value(result.fGammaDeviation)},
        {"bGammaReAdjustmentNeeded", Value(result.bGammaReAdjustmentNeeded)},
        {"LastReservationCompletedTime", Value(completedAt)},
        {"calibrationMode", Value(calibrationMode)},
        {"dTargetBlackBrightness", single(result.dTargetBlackBrightness)},
        {"dWhiteContrastRatio", single(result.dWhiteValueOfContrastRatio)},
    };
    // Outside HDR mode the option argument is not stored at all.
    if (calibrationMode == kHDRCalibrationMode) {
        record["INPUT_HDR_OPTION_KEY"] = Value(hdrOption);
        record["DELTA_ITP_KEY"] = single(result.dAverageDeltaEITP);
    }
    return record;
}

platform::UserInfo failureRecord(const MainViewData* target, std::int32_t calibrationMode, platform::Date completedAt) {
    // Stands in for a missing target and must live as long as the reference below, which may be
    // bound to it.
    const MainViewData none{};
    const MainViewData& data = target ? *target : none;
    platform::UserInfo record{
        {"iTargetBrightness", Value(data.brightness)},
        {"iTargetColorTemp", Value(data.colorTemp)},
        {"fTargetGamma", Value(data.gamma)},
        {"LastReservationCompletedTime", Value(completedAt)},
        {"calibrationMode", Value(calibrationMode)},
    };
    // Here the HDR option comes from the target, where the success record takes it as an argument.
    if (calibrationMode == kHDRCalibrationMode) record["INPUT_HDR_OPTION_KEY"] = Value(data.iInputHDROption);
    return record;
}

}  // namespace app::result
