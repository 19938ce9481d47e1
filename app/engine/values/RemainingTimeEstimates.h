#pragma once

#include <cstdint>

#include "engine/values/TimeInHourMinSec.h"

// Remaining-time estimates of calibration and validation runs, from the
// progress percentage and the model's maximum run time.
namespace app::values {

// The weight of the profile-writing phases: 60 for table-based profiles
// (profile format 0), 8.8 for matrix-based ones.
float profileWritingWeight(std::int32_t profileFormat);

TimeInHourMinSec calculateRemainingTimeForCalibration(std::int32_t progressPercent, TimeInHourMinSec maximumTime,
                                                      float profileWeight);
TimeInHourMinSec calculateRemainingTimeForHDRCalibration(std::int32_t progressPercent, TimeInHourMinSec maximumTime,
                                                         float profileWeight);
// Mode 0 fast, 1 accurate; any other mode is estimated as fast.
TimeInHourMinSec calculateRemianingTimeForCalculationFor3DLUTCalibration(std::int32_t progressPercent,
                                                                         TimeInHourMinSec maximumTime,
                                                                         std::int32_t selectedMode,
                                                                         float profileWeight);
// With no patches (0 or fewer) nothing remains: 0:00:00.
TimeInHourMinSec calculateRemainingTimeForValidation(std::int32_t progressPercent, std::int32_t numberOfPatches,
                                                     TimeInHourMinSec maximumTime);

}  // namespace app::values
