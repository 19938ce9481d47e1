#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/values/TimeInHourMinSec.h"

namespace app::models {
struct T_S_MONITOR_MODEL_INFORMATION;
}

// The calibration run's fixed tables: what each engine status does, the
// progress ranges and tick intervals of the steps, the maximum run time of the
// model record and the remaining-time text.
namespace app::run {

// What the run screen does on an engine status.
enum class RunStatusKind {
    kIgnored,
    kError,              // stop the timers, then the error pop-up with `popUpKey`
    kSucceeded,          // 330
    kPositionRejected,   // 332
    kPositionAccepted,   // 333
    kStep,               // 334 to 347: see stepCodeEffect
    kDSubInit,           // 353
};
struct RunStatusReaction {
    RunStatusKind kind = RunStatusKind::kIgnored;
    const char* popUpKey = nullptr;
};
RunStatusReaction runStatusReaction(std::int64_t status);

// The running step (what the progress timer raises the percentage within).
enum RunStep : std::int32_t {
    kStepGamutMapping = 0,
    kStepGrayBalance = 1,
    kStepWhitePoint = 2,
    kStepBrightness = 3,
    kStep3DLUT = 4,
    kStepHDR = 5,
    kStepCheckStatus = 6,
};

// The columns of the progress tables.
enum class ProgressFamily { k1DLUT, kHDR, k3DLUTFast, k3DLUTAccurate };
// Mode 3 is fast with 3D LUT mode 0, accurate otherwise; 4 is HDR; every other mode 1D LUT.
ProgressFamily progressFamily(std::int32_t calibrationMode, std::int32_t lutMode);

// The highest percentage the timer reaches in a step; none: a tick changes nothing.
std::optional<std::int32_t> progressCap(ProgressFamily family, std::int32_t step);
// One tick of the progress timer: one percent more, at most the step's cap
// (a percentage above the cap comes down to it).
std::int32_t progressAfterTick(ProgressFamily family, std::int32_t step, std::int32_t percentage);

// What a step code (334 to 347) does.
struct StepCodeEffect {
    std::optional<std::int32_t> flowStep;    // the step indicator's flow step
    std::optional<std::int32_t> stepNumber;  // the running step
    std::optional<std::int32_t> percentage;  // the percentage set
    // Start codes restart the progress timer at this interval; the others stop it.
    std::optional<std::chrono::milliseconds> interval;
    bool completed = false;  // 347: the completed text instead of the in-progress one
};
// `profileFormat` 0 (table-based profiles) makes the check-status step 60 s per percent, else 8.8 s.
std::optional<StepCodeEffect> stepCodeEffect(std::int64_t status, std::int32_t calibrationMode, std::int32_t lutMode,
                                             std::int32_t profileFormat);

// The model record's maximum run time for a profile format (0 or 1; other
// formats give an empty text), calibration mode, 3D LUT mode and HDR option.
std::string maxCalibrationTime(const models::T_S_MONITOR_MODEL_INFORMATION& model, std::int32_t profileFormat,
                               std::int32_t calibrationMode, std::int32_t lutMode, std::int32_t hdrOption);

// The time left at a percentage of a run of `maximum`.
TimeInHourMinSec remainingCalibrationTime(std::int32_t percentage, TimeInHourMinSec maximum,
                                          std::int32_t calibrationMode, std::int32_t lutMode,
                                          std::int32_t profileFormat);

// The remaining-time label: its key and the number it shows (minutes from a
// minute on, whole hours counted in; at least one second).
struct RemainingTimeText {
    const char* key = nullptr;
    std::int32_t value = 0;
};
RemainingTimeText remainingTimeText(TimeInHourMinSec left);

}  // namespace app::run
