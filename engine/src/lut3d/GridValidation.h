#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "lut3d/InterpolationUtility.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Replaying a 3D LUT's grid on the monitor: for every level triple (red
// outermost) the map's code for it (0, 0, 0 when it has none) is shown and
// measured, and its colour difference from the triple's target colour is
// computed (against `white`) and not kept. The panel information plays no
// part. 0; kLut3DReadingFailed at the first failed reading.
namespace tintor {

// The 17-level grid (0, 16, ..., 240, 255): 4,913 readings.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Validate(Lut3DMap map, _SMCClrInform panel, _SMCClrInform target,
                                                               _sMCColorXYZ white, stAPIColorPatchType patch);
// The 5-level grid (0, 64, 128, 192, 255): 125 readings.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Validate_5X5X5(Lut3DMap map, _SMCClrInform panel,
                                                                     _SMCClrInform target, _sMCColorXYZ white,
                                                                     stAPIColorPatchType patch);
// The 9-level grid (0, 32, ..., 224, 255): 729 readings.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Validate_9X9X9(Lut3DMap map, _SMCClrInform panel,
                                                                     _SMCClrInform target, _sMCColorXYZ white,
                                                                     stAPIColorPatchType patch);

}  // namespace tintor
