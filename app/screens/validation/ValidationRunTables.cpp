/*
 * Turns the preference, the calibration target and engine status numbers into what the run screen
 * counts, shows and does. The validation type is first reduced to a method, which sets the base
 * patch count; that count then divides the progress into steps and feeds the remaining-time
 * estimate. Status numbers go through a separate lookup that names an action and, for errors, a
 * text key. Nothing is stored here, so the same arguments give the same answer.
 */
#include "screens/validation/ValidationRunTables.h"

#include "engine/values/RemainingTimeEstimates.h"

namespace app::validation {
namespace {

constexpr std::int32_t kModeDICOM = 1;
constexpr std::int32_t kModeHDR = 4;
constexpr float kProgressSnap = 99.6F;

constexpr const char* kMeter = "T_COMMUNICATION_ERROR_WITH_METER";
constexpr const char* kMonitor = "T_COMMUNICATION_ERROR_WITH_MONITOR";
constexpr const char* kNotAttached = "T_DEVICE_NOT_ATTACHED_TO_SCREEN";
// This key is the English sentence itself.
constexpr const char* kNotResponding =
    "The target display is not responding to calibration commands. Lumivane can't proceed calibration "
    "further.Please try calibration again.";

}  // namespace

std::int32_t validationMethod(std::int32_t validationType) {
    return validationType == kMethodISO12646 ? kMethodISO12646 : kMethodBasic;
}

std::int32_t validationPatchCount(std::int32_t validationType, std::int32_t calibrationMode, std::int32_t hdrOption) {
    const std::int32_t base = validationMethod(validationType) == kMethodISO12646 ? 141 : 45;
    // DICOM adds 22 and not the 4 of the other modes: basic gives 67, ISO 12646 gives 163.
    if (calibrationMode == kModeDICOM) return base + 22;
    if (calibrationMode != kModeHDR) return base + 4;
    std::int32_t hdrPatches = 0;
    switch (hdrOption) {
    case 1: hdrPatches = 330; break;
    case 2:
    case 4: hdrPatches = 33; break;
    case 3: hdrPatches = 165; break;
    // An unknown HDR option adds no HDR patches, so basic gives 49, while option 1 gives 45 + 330
    // + 4 = 379.
    default: break;
    }
    return base + hdrPatches + 4;
}

StatusReaction validationStatusReaction(std::int64_t status) {
    switch (status) {
    case 331: return {StatusAction::kStopTimers, nullptr};
    case 354: return {StatusAction::kFailed, nullptr};
    case 355: return {StatusAction::kSucceeded, nullptr};
    case 356: return {StatusAction::kPositionConfirmed, nullptr};
    case 357: return {StatusAction::kPositionFailed, nullptr};
    case 382: return {StatusAction::kStopThenPopUp, kMonitor};
    case 383:
    case 387:
    case 391:
    case 395:
    case 399:
    case 403: return {StatusAction::kPopUpThenStop, kMeter};
    case 385: return {StatusAction::kPopUpThenStop, kNotAttached};
    case 386: return {StatusAction::kPopUpThenStop, kNotResponding};
    // 407 lies inside the range tested below, so it needs its own case to stay ignored.
    case 407: return {};
    default: break;
    }
    // Catches the numbers in the range without a case of their own: 388 reports the monitor, 411
    // is ignored.
    if (status >= 384 && status <= 410) return {StatusAction::kPopUpThenStop, kMonitor};
    return {};
}

float progressAfterPatch(float progress, float patches) {
    // Written as a negation so that NaN is turned away along with zero and negative counts.
    if (!(patches > 0.0F)) return progress;
    const float next = progress + 100.0F / patches;
    // Summed float steps may end just short of 100. With 49 patches the 48th gives about 97.96 and
    // the 49th snaps to 100.
    return next >= kProgressSnap ? 100.0F : next;
}

RemainingTimeText remainingTimeText(std::int32_t progress, std::int32_t patches, TimeInHourMinSec maximum) {
    const TimeInHourMinSec left = values::calculateRemainingTimeForValidation(progress, patches, maximum);
    // Hours are folded into minutes and seconds dropped: 1:05:30 gives 65. With nothing left the
    // label still says 1 second.
    if (left.hour > 0) return {"T_ABOUT_MIN_LEFT", left.hour * 60 + left.minutes};
    if (left.minutes > 0) return {"T_ABOUT_MIN_LEFT", left.minutes};
    if (left.seconds > 0) return {"T_ABOUT_SEC_LEFT", left.seconds};
    return {"T_ABOUT_SEC_LEFT", 1};
}

}  // namespace app::validation
