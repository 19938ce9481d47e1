#pragma once

#include <cstdint>
#include <span>

#include "color/ColorRecords.h"
#include "frame/RunGlobals.h"
#include "monitor/PatchTypes.h"
#include "results/ValidationRecords.h"
#include "tintor/TintorExport.h"

// The measuring and judging core of a validation run.
namespace tintor {

// The list a validation mode measures: 1 the ISO 12646 list, any other mode the basic list.
std::span<const ValidationPatchCode> validationPatchList(std::int32_t mode);

// Measures white, the primaries and the list of `mode` through the validation
// patch slot, judges the grey ramp by the target gamma code and fills `record`
// (which the caller has cleared). It measures only, except on scalers 6, 20
// and 21 with extended ids 12, 53, 57, 59, 72 and 89: there a white that misses
// a target of 6500 K by more than 100 K, or of 5000 K or 9300 K by more than
// 150 K, is searched again and read once more. 0, kValidationReadingFailed,
// kValidationMonitorSilent, kValidationDicomReadingFailed or
// kValidationTargetsUnusable; after a failure the record is partly filled.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Validation(std::int32_t mode, _SValidationResult* record,
                                                           stAPIColorPatchType patch,
                                                           _SCalibrationTargetInformation targets);

// Two further patch sets that keep nothing of what they measure (nothing in the
// system calls them): greys 0..54 drawn as calibration patches, and the 17³
// grid of levels min(16k, 255). 0, or kValidationSetReadingFailed.
inline constexpr std::int32_t kValidationSetReadingFailed = -71;
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Validation_LowGrayColors(stAPIColorPatchType patch,
                                                                         double colorTemperature, double gamma,
                                                                         double brightness, double unused,
                                                                         float systemGamma, stColorSpace colorSpace);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Validation_full3DLUT(stAPIColorPatchType patch, double colorTemperature,
                                                                     double gamma, double brightness, float systemGamma,
                                                                     stColorSpace colorSpace);

}  // namespace tintor
