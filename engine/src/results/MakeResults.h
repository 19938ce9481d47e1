#pragma once

#include <cstdint>

#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"
#include "results/CalibrationMeasurement.h"

namespace tintor {

// Measures an SDR result: white (five readings), the primaries, the tone check
// chosen by the target gamma and the brightness level. 0; kResultReadingFailed
// for a rejected reading; kResultMonitorSilent when the monitor stopped answering
// in the DICOM or sRGB/BT.1886 ramp or its level could not be read;
// kMonitorSequenceFailed when it stopped answering in the power-law ramp.
std::int32_t Kest_VEDU_MakeResults(_SCalibrationMeasurement* measurement, stAPIColorPatchType patch,
                                   _SCalibrationTargetInformation targets);

// The HDR counterpart (PQ and HLG curve checks).
std::int32_t Kest_VEDU_MakeResults_for_HDR(_SCalibrationMeasurement* measurement, stAPIColorPatchType patch,
                                           _SCalibrationTargetInformation targets);

}  // namespace tintor
