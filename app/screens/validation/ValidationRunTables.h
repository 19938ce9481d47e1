#pragma once

#include <cstdint>

#include "engine/values/TimeInHourMinSec.h"

// The validation run's fixed tables: the validation method, the steps of the
// run screen, the number of patches a run measures, what each engine status
// does, the per-patch progress and the remaining-time text.
namespace app::validation {

// The engine's validation methods.
inline constexpr std::int32_t kMethodBasic = 1;
inline constexpr std::int32_t kMethodISO12646 = 2;

// The run screen's steps as its tick marks show them; kStepNone shows none.
inline constexpr std::int32_t kStepPictureMode = 0;
inline constexpr std::int32_t kStepCheckMeter = 1;
inline constexpr std::int32_t kStepMeasurement = 2;
inline constexpr std::int32_t kStepNone = 4;

// The preference's validation type as the engine's method: 2 the ISO 12646
// set; 1, the basic set, for every other value.
std::int32_t validationMethod(std::int32_t validationType);

// Patches a validation measures after a calibration of `calibrationMode`
// (1 DICOM, 4 HDR with `hdrOption`, else 1D or 3D LUT). The run and result
// screens share it.
std::int32_t validationPatchCount(std::int32_t validationType, std::int32_t calibrationMode, std::int32_t hdrOption);

// What the run screen does on an engine status.
enum class StatusAction {
    kIgnore,
    kStopTimers,
    kFailed,             // the validation failed
    kSucceeded,          // the validation succeeded
    kPositionConfirmed,  // the instrument sees the placement patch
    kPositionFailed,     // it does not
    kStopThenPopUp,      // stop the timers, then the error pop-up
    kPopUpThenStop,      // the error pop-up, then stop the timers
};
struct StatusReaction {
    StatusAction action = StatusAction::kIgnore;
    const char* popUpKey = nullptr;  // the pop-up's localisation key
};
StatusReaction validationStatusReaction(std::int64_t status);

// The progress after one more of `patches` patches; 99.6 or more is 100.
float progressAfterPatch(float progress, float patches);

// The remaining-time label's key and number for a progress in percent.
struct RemainingTimeText {
    const char* key = nullptr;
    std::int32_t value = 0;
};
RemainingTimeText remainingTimeText(std::int32_t progress, std::int32_t patches, TimeInHourMinSec maximum);

}  // namespace app::validation
