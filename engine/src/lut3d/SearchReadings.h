#pragma once

#include <cstdint>
#include <string>

#include "color/ColorRecords.h"
#include "lut3d/CubeLut.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// One reading of the oscillation searches: show a candidate code, measure it,
// judge it against the requested code's target colour and keep the best.
//
// The searches share the caller's search state, passed by reference:
// X, Y, Z and dE of the last reading; bestDE, bestRGB and bestXYZ (X, Y, Z
// only) of the best reading (the caller starts bestDE high); the requested
// code, whose target colour is sought; `measured`, the last successful
// measurement; `current`, the code last shown for measuring; `record` and
// `key`, the log entry and key last used.
namespace tintor {

// calculateDeltaE under its second name: CIE94 of the measured colour (against
// `white`) from the requested code's target colour; `code` plays no part.
extern "C" TINTOR_EXPORT double calculateDeltaE_9_POINTS(_SMCColorRGB requested, _SMCColorRGB code,
                                                         _sMCColorXYZ measured, _SMCClrInform target,
                                                         _sMCColorXYZ white);

// Shows and measures `code`: measured, X, Y, Z and dE take the reading, and
// the best takes it when dE is strictly below bestDE. 0; kLut3DReadingFailed
// when the patch could not be shown or read, with the state unchanged.
extern "C" TINTOR_EXPORT std::int32_t DisplayRGBAndMeasureDeltaE(double& X, double& Y, double& Z, double& dE,
                                                                 double& bestDE, _SMCColorRGB& bestRGB,
                                                                 _sMCColorXYZ& bestXYZ, _SMCColorRGB code,
                                                                 const _SMCColorRGB& requested, _sMCColorXYZ& measured,
                                                                 const _SMCClrInform& target, const _sMCColorXYZ& white,
                                                                 stAPIColorPatchType patch);

// A reading of (R, G, B) through the iterative RGB log of `log`: a code the
// log holds is neither shown nor measured; X, Y, Z (at float precision) and dE
// come from the log and the best is updated as above (current and measured
// stay). Any other code becomes `current`, is read with
// DisplayRGBAndMeasureDeltaE and, when the reading succeeded, logged. The
// result of the reading, 0 from the log. A null `log` means the store's one.
extern "C" TINTOR_EXPORT std::int32_t DisplayReadColorHelper(
    std::string& key, CInterpolationUtility& utility, CCubeLUT* log, std::int32_t R, std::int32_t G, std::int32_t B,
    C_XYZ_DELTA_E& record, _SMCColorRGB& current, double& X, double& Y, double& Z, double& dE, double& bestDE,
    _SMCColorRGB& bestRGB, _sMCColorXYZ& bestXYZ, const _SMCColorRGB& requested, _sMCColorXYZ& measured,
    const _SMCClrInform& target, const _sMCColorXYZ& white, stAPIColorPatchType patch);

}  // namespace tintor
