#pragma once

#include <cstdint>

#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The calibration run's last two stages: the measured result record and the
// ICC profile of the calibrated monitor.
namespace tintor {

// Measures the calibrated monitor and delivers the result record: 0 or a failure.
std::int32_t generateCalibrationResultStage(const stAPIColorPatchType& patch);

// Builds the profile of the result: true when built.
extern "C" TINTOR_EXPORT bool startProfiling(const stAPIColorPatchType& patch);

}  // namespace tintor
