#pragma once

#include <cstdint>

#include "color/HdrCurveRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The panel's black, white and primaries, measured into HDR records.
namespace tintor {

inline constexpr std::int32_t kHdrMeasurementFailed = -11;

// Measures black (taken as 0 without showing it on panel type 4), white, red,
// green and blue, and stores the same values in the first `count` records of
// both arrays (which may be the same). 0; the code of a patch that could not be
// shown; -11 for a rejected reading or one without chromaticity; -12 for no
// records. On failure the records hold what was measured before it.
extern "C" TINTOR_EXPORT std::int32_t setRGBWBValueofHDRData(sHDRData* first, sHDRData* second, std::int32_t count,
                                                             stAPIColorPatchType patch);

}  // namespace tintor
