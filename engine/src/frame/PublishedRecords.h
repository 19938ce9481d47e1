#pragma once

#include "tintor/DIRIEngWrapper.h"

// Copies of the run's result records for other threads. The run thread fills
// its working records (stCalibrationResult, stValidationResult) and publishes a
// copy once a record is complete; readers on other threads get a whole copy
// under the lock, never a record half-written.
namespace tintor {

void publishCalibrationResult(const CalibrationResultInfo& result);
CalibrationResultInfo publishedCalibrationResult();

void publishValidationResult(const ValidationResultInfo& result);
ValidationResultInfo publishedValidationResult();

}  // namespace tintor
