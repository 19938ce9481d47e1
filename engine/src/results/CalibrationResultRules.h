#pragma once

#include "frame/RunGlobals.h"
#include "results/CalibrationMeasurement.h"

namespace tintor {

// Turns the working record into the result record: roundings, deviations, the
// re-adjustment flags, the reachable brightness range, primaries, white and gamut
// names. A failed tone check is reported as kToneCheckFailed with its flag set.
void fillCalibrationResult(CalibrationResultInfo& result, const _SCalibrationMeasurement& measurement,
                           const _SCalibrationTargetInformation& targets);

}  // namespace tintor
