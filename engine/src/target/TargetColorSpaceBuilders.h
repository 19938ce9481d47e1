#pragma once

#include "color/ColorRecords.h"
#include "color/ToneCurveTables.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Builders of the target colour information a calibration converts through.
// Each takes the primaries of the colour-space id, publishes the target white
// (Kest_VEDU_Calculate_TargetWhitePoint), sets the white from the colour
// temperature at the brightness with the published chromaticity, and converts
// (255, 255, 255), then full red, green and blue, into the white's and the
// primaries' X, Y, Z. Primaries without a matrix, or a temperature without a
// white, give zero X, Y, Z throughout. None reports an error.
namespace tintor {

// Measures the primaries for id 4 and id 3 with all six values 0 (a failed
// reading leaves that primary at 0) and converts under the gamma code.
extern "C" TINTOR_EXPORT _SMCClrInform setTargetColorSpace(stColorSpace colorSpace, double colorTemperature,
                                                           double gamma, double brightness, float systemGamma,
                                                           stAPIColorPatchType patch);

// As setTargetColorSpace, converting through the caller's curve. A manual
// white (either of whiteX, whiteY other than -1) is published as given in
// place of the computed one; it sets only the white's x, y.
extern "C" TINTOR_EXPORT _SMCClrInform setTargetColorSpaceWithTargetGammaCurve(
    stColorSpace colorSpace, double colorTemperature, double whiteX, double whiteY, double gamma, double brightness,
    const ToneCurve& targetCurve, stAPIColorPatchType patch);

// As setTargetColorSpace without measuring: ids 3 and 4 take the colour
// space's six values as they are.
extern "C" TINTOR_EXPORT _SMCClrInform assignTargetColorSpace(stColorSpace colorSpace, double colorTemperature,
                                                              double gamma, double brightness, float systemGamma,
                                                              stAPIColorPatchType patch);

}  // namespace tintor
