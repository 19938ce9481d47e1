/*
 * Turns engine status codes into what the run screen shows: the kind of reaction, the lit step,
 * the percentage, the timer interval and the time left. runStatusReaction sorts a code, and
 * stepCodeEffect then gives the details for stage codes. Between codes, progressAfterTick creeps
 * up by one per timer tick until the step's cap. The figures vary with the ProgressFamily derived
 * from calibration and LUT mode. No state is kept here, so the caller passes in the current step
 * and percentage.
 */
#include "screens/run/RunProgressTables.h"

#include <algorithm>

#include "engine/values/RemainingTimeEstimates.h"
#include "models/MonitorModelInformation.h"
#include "tintor/StatusCodes.h"

namespace app::run {
namespace {

using std::chrono::milliseconds;

constexpr std::int32_t kDICOMMode = 1;
constexpr std::int32_t k3DLUTMode = 3;
constexpr std::int32_t kHDRMode = 4;

// From 382 on, monitor and instrument codes interleave, so both functions list single values
// instead of ranges. 385 belongs to neither and is handled in runStatusReaction.
bool isMonitorError(std::int64_t status) {
    switch (status) {
    case 329: case 331: case 382: case 386: case 388: case 389: case 392:
    case 394: case 396: case 398: case 400: case 402: case 404: case 406:
        return true;
    default:
        return false;
    }
}

bool isInstrumentError(std::int64_t status) {
    switch (status) {
    case 383: case 384: case 387: case 390: case 391: case 393:
    case 395: case 397: case 399: case 401: case 403: case 405:
        return true;
    default:
        return false;
    }
}

// A percentage per column (1D LUT and DICOM, HDR, 3D LUT fast, 3D LUT accurate); none: unchanged.
struct ByFamily {
    // The braces in kCaps and stepCodeEffect fill these in this order.
    std::optional<std::int32_t> oneD, hdr, fast, accurate;

    std::optional<std::int32_t> of(ProgressFamily family) const {
        switch (family) {
        case ProgressFamily::kHDR: return hdr;
        case ProgressFamily::k3DLUTFast: return fast;
        case ProgressFamily::k3DLUTAccurate: return accurate;
        case ProgressFamily::k1DLUT: break;
        }
        return oneD;
    }
};

// The timer's caps, by step.
constexpr ByFamily kCaps[] = {
    {6, 2, std::nullopt, std::nullopt},  // gamut mapping
    {45, 15, std::nullopt, std::nullopt},  // grey balance
    {78, 30, 20, 2},                       // white point
    {88, 35, 30, 4},                       // brightness
    {std::nullopt, std::nullopt, 90, 98},  // 3D LUT
    {std::nullopt, 85, std::nullopt, std::nullopt},  // HDR calibration
    {99, 100, 100, 100},                   // check status
};

// Adding a half before the cast rounds to the nearest millisecond, so 2.2 gives 2200 even if the
// product falls just short of it. This holds for non-negative values only.
milliseconds seconds(double value) { return milliseconds(static_cast<std::int64_t>(value * 1000.0 + 0.5)); }

// The interval of a step's timer by column: 1D LUT (and DICOM, HDR), 3D LUT fast, 3D LUT accurate.
milliseconds intervalFor(ProgressFamily family, double other, double fast, double accurate) {
    if (family == ProgressFamily::k3DLUTFast) return seconds(fast);
    if (family == ProgressFamily::k3DLUTAccurate) return seconds(accurate);
    // HDR shares this value with 1D LUT and DICOM, although it has a column of its own in
    // ByFamily.
    return seconds(other);
}

}  // namespace

RunStatusReaction runStatusReaction(std::int64_t status) {
    // The error lists are tested before the stage range below, so a listed code counts as an error
    // wherever that range lies.
    if (isMonitorError(status)) return {RunStatusKind::kError, "T_COMMUNICATION_ERROR_WITH_MONITOR"};
    if (isInstrumentError(status)) return {RunStatusKind::kError, "T_COMMUNICATION_ERROR_WITH_METER"};
    switch (status) {
    case 385: return {RunStatusKind::kError, "T_DEVICE_NOT_ATTACHED_TO_SCREEN"};
    case MCC_CALIBRATION_SUCCEEDED: return {RunStatusKind::kSucceeded};
    case MCC_SENSOR_NOT_ON_SCREEN: return {RunStatusKind::kPositionRejected};
    case MCC_SENSOR_POSITION_CONFIRMED: return {RunStatusKind::kPositionAccepted};
    case MCC_ANALOG_ADJUSTMENT_PATCH: return {RunStatusKind::kDSubInit};
    default: break;
    }
    // Relies on the stage codes lying between these two. A code in the range that stepCodeEffect
    // does not know is still a step here, but has no effect there.
    if (status >= MCC_STAGE_GAMUT_STARTED && status <= MCC_PROFILE_BUILT) return {RunStatusKind::kStep};
    return {};
}

ProgressFamily progressFamily(std::int32_t calibrationMode, std::int32_t lutMode) {
    if (calibrationMode == kHDRMode) return ProgressFamily::kHDR;
    // `lutMode` counts only in the 3D LUT mode, where 0 is fast and any other value accurate.
    if (calibrationMode == k3DLUTMode) return lutMode == 0 ? ProgressFamily::k3DLUTFast : ProgressFamily::k3DLUTAccurate;
    return ProgressFamily::k1DLUT;
}

std::optional<std::int32_t> progressCap(ProgressFamily family, std::int32_t step) {
    if (step < kStepGamutMapping || step > kStepCheckStatus) return std::nullopt;
    // The step is used directly as the row of kCaps, so the kStep constants must follow the
    // table's order from 0. An empty result can also mean that the family has no figure for this
    // step.
    return kCaps[step].of(family);
}

std::int32_t progressAfterTick(ProgressFamily family, std::int32_t step, std::int32_t percentage) {
    const std::optional<std::int32_t> cap = progressCap(family, step);
    // In the HDR white point step, with its cap of 30, 29 becomes 30 and 30 stays; a higher value
    // would be pulled down to 30. Without a cap the percentage does not move.
    return cap ? std::min(percentage + 1, *cap) : percentage;
}

// Codes that start a step return its flow step, step and timer interval; codes that end one set
// only a percentage and leave the other fields at their defaults. The leading numbers match the
// flow steps of flowIndicator, such as 5 for gamut mapping and 8 for check status.
std::optional<StepCodeEffect> stepCodeEffect(std::int64_t status, std::int32_t calibrationMode, std::int32_t lutMode,
                                             std::int32_t profileFormat) {
    const ProgressFamily family = progressFamily(calibrationMode, lutMode);
    const bool dicom = calibrationMode == kDICOMMode;
    StepCodeEffect effect;
    switch (status) {
    case MCC_STAGE_GAMUT_STARTED:
        return StepCodeEffect{5, kStepGamutMapping, std::nullopt, seconds(17.0)};
    case MCC_STAGE_GAMUT_DONE:
        // Jumps to the figure the timer was creeping towards. The percentages set by the done
        // codes repeat the caps in kCaps, so a change in one place needs the other too.
        effect.percentage = ByFamily{6, 2, std::nullopt, std::nullopt}.of(family);
        return effect;
    case MCC_STAGE_GAMMA_STARTED:
        // DICOM is set to 6 here, the figure at which gamut mapping ends; the other modes keep
        // their percentage.
        return StepCodeEffect{1, kStepGrayBalance, dicom ? std::optional<std::int32_t>(6) : std::nullopt, seconds(7.5)};
    case MCC_STAGE_GAMMA_DONE:
        effect.percentage = ByFamily{45, 15, std::nullopt, std::nullopt}.of(family);
        return effect;
    case MCC_STAGE_LOW_GRAY_DONE:
        // A fast 3D LUT run now gains one percent every 9 seconds up to 20, an accurate one every
        // 90 seconds up to 2.
        return StepCodeEffect{2, kStepWhitePoint, std::nullopt, intervalFor(family, 2.2, 9.0, 90.0)};
    case MCC_STAGE_WHITE_POINT_DONE:
        effect.percentage = ByFamily{78, 30, 20, 2}.of(family);
        return effect;
    case MCC_STAGE_NOVATEK_WHITE_POINT_DONE:
        return StepCodeEffect{3, kStepBrightness, std::nullopt, intervalFor(family, 6.2, 7.5, 45.0)};
    case MCC_STAGE_FINE_WHITE_POINT_DONE:
        effect.percentage = ByFamily{88, 35, 30, 4}.of(family);
        return effect;
    case MCC_STAGE_3DLUT_STARTED:
        // Chosen by the 3D LUT mode alone, whatever the calibration mode.
        return StepCodeEffect{6, kStep3DLUT, std::nullopt, seconds(lutMode == 0 ? 30.0 : 90.0)};
    case MCC_STAGE_3DLUT_DONE:
        effect.percentage = ByFamily{std::nullopt, std::nullopt, 90, 98}.of(family);
        return effect;
    case MCC_STAGE_HDR_STARTED:
        return StepCodeEffect{7, kStepHDR, std::nullopt, seconds(10.0)};
    case MCC_STAGE_HDR_DONE:
        // Set whatever the family, although the cap for this step exists only for HDR.
        effect.percentage = 85;
        return effect;
    case MCC_STAGES_FINISHED:
        return StepCodeEffect{8, kStepCheckStatus, std::nullopt, seconds(profileFormat == 0 ? 60.0 : 8.8)};
    case MCC_PROFILE_BUILT:
        effect.percentage = 100;
        // The flag, not the percentage, marks the end: the timer's cap for check status is 99 in
        // the 1D family but 100 in the others, so 100 can show before the profile is built.
        effect.completed = true;
        return effect;
    default:
        return std::nullopt;
    }
}

std::string maxCalibrationTime(const models::T_S_MONITOR_MODEL_INFORMATION& model, std::int32_t profileFormat,
                               std::int32_t calibrationMode, std::int32_t lutMode, std::int32_t hdrOption) {
    // Any other format gives an empty text. Past this check, `matrix` being false therefore means
    // format 0.
    if (profileFormat != 0 && profileFormat != 1) return {};
    const bool matrix = profileFormat == 1;
    switch (calibrationMode) {
    case kDICOMMode:
        return matrix ? model.strMaxDICOMCalibrationTime : model.strMaxDICOMCalibrationTimeWithLUTProfile;
    case k3DLUTMode:
        if (lutMode == 0) {
            return matrix ? model.strMaxFast3DCalibrationTime : model.str3DLUTFastMaxCalibrationTimeWithLUTProfile;
        }
        return matrix ? model.strMaxAccurate3DCalibrationTime : model.str3DLUTAccurateMaxCalibrationTimeWithLUTProfile;
    case kHDRMode:
        // Options 2 and 4 take the HLG times; any other value, known or not, takes the PQ times.
        if (hdrOption == 2 || hdrOption == 4) {
            return matrix ? model.strHDRHLGCalibrationTime : model.strHDRHLGCalibrationTimeWithLUTProfile;
        }
        return matrix ? model.strHDRPQCalibrationTime : model.strHDRPQCalibrationTimeWithLUTProfile;
    // Any mode other than DICOM, 3D LUT and HDR ends here with the 1D times.
    default:
        return matrix ? model.strMax1DCalibrationTime : model.str1DMaxCalibrationTimeWithLUTProfile;
    }
}

TimeInHourMinSec remainingCalibrationTime(std::int32_t percentage, TimeInHourMinSec maximum,
                                          std::int32_t calibrationMode, std::int32_t lutMode,
                                          std::int32_t profileFormat) {
    // The profile format enters the estimate only through this weight, which goes into all three
    // calculations; `lutMode` matters to the 3D LUT one alone.
    const float weight = values::profileWritingWeight(profileFormat);
    if (calibrationMode == k3DLUTMode) {
        return values::calculateRemianingTimeForCalculationFor3DLUTCalibration(percentage, maximum, lutMode, weight);
    }
    if (calibrationMode == kHDRMode) return values::calculateRemainingTimeForHDRCalibration(percentage, maximum, weight);
    return values::calculateRemainingTimeForCalibration(percentage, maximum, weight);
}

RemainingTimeText remainingTimeText(TimeInHourMinSec left) {
    // Hours are folded into minutes and smaller units dropped: 1 h 5 min 40 s reads 65 minutes,
    // and 2 min 50 s reads 2.
    if (left.hour > 0) return {"T_ABOUT_MIN_LEFT", left.hour * 60 + left.minutes};
    if (left.minutes > 0) return {"T_ABOUT_MIN_LEFT", left.minutes};
    if (left.seconds > 0) return {"T_ABOUT_SEC_LEFT", left.seconds};
    // With nothing left the text stays at one second, so it never shows zero while the run is
    // still finishing.
    return {"T_ABOUT_SEC_LEFT", 1};
}

}  // namespace app::run
