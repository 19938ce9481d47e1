#pragma once

#include <optional>

#include "color/ColorRecords.h"
#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"
#include "results/CalibrationMeasurement.h"

// The first part of every result measurement: white and the three primaries of
// the calibrated monitor, and the target colours judged against them.
namespace tintor {

// Shows white and takes five readings without redrawing (their mean gives the
// white, the result brightness and colour temperature), then full red, green
// and blue once each, through the calibration patch slot. False when a reading
// was rejected.
bool measureResultAnchors(_SCalibrationMeasurement& measurement, const stAPIColorPatchType& patch);

// The target colour information of a result: the gamut table's primaries (the
// measured ones where it has none), the white of the target colour temperature
// at the target brightness (the measured white's when the target is 1000.0),
// and `gamma` in its data set. Nothing when the colour temperature has no white.
std::optional<_SMCClrInform> resultTargetColorInformation(const _SCalibrationMeasurement& measurement,
                                                          const _SCalibrationTargetInformation& targets,
                                                          double gamma);

}  // namespace tintor
