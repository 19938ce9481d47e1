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

// Before the first patch: tells the monitor that HDR validation starts (not for
// option 4) and sets the descriptor's pattern kind, range and level for the
// reference curve. 0, or kValidationTargetsUnusable when no memory was left.
std::int32_t prepareHdrValidation(stAPIColorPatchType& patch, const _SCalibrationTargetInformation& targets);

// After the patch statistics: the curve checks into the record's HDR tables,
// then the end of HDR validation. A PQ monitor without MaxCLL choices is "not
// checked": kToneCheckFailed with a mean of 0. 0, or kValidationTargetsUnusable
// for an HDR option outside 1..4 or when no memory was left.
std::int32_t checkHdrValidationCurves(_SValidationResult& record, stAPIColorPatchType& patch,
                                      const _SCalibrationTargetInformation& targets, const _SMCClrInform& target);

}  // namespace tintor
