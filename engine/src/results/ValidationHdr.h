#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"
#include "results/ValidationRecords.h"

// The HDR part of a validation (HDR options 1 to 4): switching the monitor to
// HDR validation, the PQ or HLG target curve with HDR_Out_Gamma, and the curve
// checks that set dResultGamma (100.0 or kToneCheckFailed) and dAverageDeltaEITP.
namespace tintor {

// Before the first patch: may change the descriptor's pattern kind, range and level. 0 or a failure.
std::int32_t prepareHdrValidation(stAPIColorPatchType& patch, const _SCalibrationTargetInformation& targets);

// After the patch statistics: 0 or a failure.
std::int32_t checkHdrValidationCurves(_SValidationResult& record, stAPIColorPatchType& patch,
                                      const _SCalibrationTargetInformation& targets, const _SMCClrInform& target);

}  // namespace tintor
