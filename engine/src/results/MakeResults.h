#pragma once

#include <cstdint>

#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"
#include "results/CalibrationMeasurement.h"
#include "tintor/TintorExport.h"

namespace tintor {

// Measures an SDR result: white (five readings), the primaries, the tone check
// chosen by the target gamma and the brightness level. 0; kResultReadingFailed
// for a rejected reading; kResultMonitorSilent when the monitor stopped answering
// in the DICOM or sRGB/BT.1886 ramp or its level could not be read;
// kMonitorSequenceFailed when it stopped answering in the power-law ramp.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_MakeResults(_SCalibrationMeasurement* measurement,
                                                            stAPIColorPatchType patch,
                                                            _SCalibrationTargetInformation targets);

// The HDR counterpart: white and the primaries with the reference HDR pattern,
// then the PQ or HLG curve checks of the targets' HDR option. dResultGamma is
// 100.0 when every check passed, kToneCheckFailed when one failed or none
// could run (a PQ monitor without MaxCLL choices); dAverageDeltaEITP is the
// mean of the checks that read all their points. Writes the HDR black and peak
// into stCalibrationResult first. 0; kResultReadingFailed for a rejected
// reading of white or a primary; kResultMeasurementFailed when no memory was
// left or the target colour temperature has no white; -1 for an HDR option
// outside 1..4 (after white and the primaries).
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_MakeResults_for_HDR(_SCalibrationMeasurement* measurement,
                                                                    stAPIColorPatchType patch,
                                                                    _SCalibrationTargetInformation targets);

}  // namespace tintor
