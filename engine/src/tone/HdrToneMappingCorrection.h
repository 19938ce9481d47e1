#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "color/HdrCurveRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Closed-loop refinement of written tone-mapping tables: each point's grey is
// shown and measured, and the point's target nits are stepped by 1 cd/m² and
// the record rewritten until the reading lies within ΔE ITP 3.0 of the target
// (at most 5 rounds per point). Nothing in the calibration calls it.
namespace tintor {

inline constexpr double kToneMappingPointTolerance = 3.0;
inline constexpr int kToneMappingPointRounds = 5;

extern "C" {
// Refines `count` records written with the MaxCLLs of `maxCllList` and one
// transfer kind, with the 10-bit pattern kind of that transfer. 0, or the
// first failing record's code (-12 for missing records or list).
TINTOR_EXPORT std::int32_t runToneMappingTableCorrection(sHDRData* records, const std::int32_t* maxCllList,
                                                         std::int32_t transferKind, std::int32_t count,
                                                         std::int32_t bitFormat, bool internalPattern,
                                                         _SMCClrInform colorInformation, stAPIColorPatchType patch);

// Refines one record. The target of a point is its target dNit at the white
// of the colour information (the record's measured white when that has none).
// 0; the code of a patch that could not be shown; -11 for a rejected reading;
// a failed rewrite's code; -12 for a missing record or a white without
// chromaticity.
TINTOR_EXPORT std::int32_t correctOneToneMappingTable(sHDRData* record, std::int32_t maxCll,
                                                      std::int32_t transferKind, _SMCClrInform colorInformation,
                                                      stAPIColorPatchType patch);
}

}  // namespace tintor
