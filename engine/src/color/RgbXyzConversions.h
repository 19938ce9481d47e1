#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "color/ToneCurveTables.h"
#include "tintor/TintorExport.h"

// Conversions between RGB codes and XYZ under a target colour information.
// Codes are clamped to 0..255 before a curve is read. A colour information
// whose primaries give no matrix yields XYZ (0, 0, 0) or RGB (0, 0, 0).
namespace tintor {

// Linear value of a code under the curve that the gamma code of `gamma` selects.
double channelValueForGamma(std::int32_t code, double gamma);

extern "C" TINTOR_EXPORT _sMCColorXYZ& RGB2XYZ(_sMCColorXYZ& out, const _SMCColorRGB& rgb,
                                               const _SMCClrInform& information);
extern "C" TINTOR_EXPORT _sMCColorXYZ& RGB2XYZwithTargetGammaCurve(_sMCColorXYZ& out, const _SMCColorRGB& rgb,
                                                                   const ToneCurve& curve,
                                                                   const _SMCClrInform& information);
// RGB2XYZ and RGB2XYZwithTargetGammaCurve over a black level: the colour
// scaled to (max − min)/max, plus the white's chromaticity at the minimum
// luminance, so code 0 gives the black and, when the white's Y is the maximum,
// code 255 the white. The minimum is held to 0..max; a maximum not above 0, a
// white of no luminance or primaries without a matrix give XYZ (0, 0, 0).
extern "C" TINTOR_EXPORT _sMCColorXYZ& RGB2XYZwitMinMaxBrightness(_sMCColorXYZ& out, const _SMCColorRGB& rgb,
                                                                  double minLuminance, double maxLuminance,
                                                                  const _SMCClrInform& information);
extern "C" TINTOR_EXPORT _sMCColorXYZ& RGB2XYZwithTargetGammaCurveAndMinMaxBrightness(
    _sMCColorXYZ& out, const _SMCColorRGB& rgb, const ToneCurve& curve, double minLuminance, double maxLuminance,
    const _SMCClrInform& information);

extern "C" TINTOR_EXPORT _sMCColorXYZ& RGB2XYZwithPanelNativeGammaLUT(_sMCColorXYZ& out, const _SMCColorRGB& rgb,
                                                                      bool useNativeCurve,
                                                                      const _SMCClrInform& information);

// Codes 0..255 that reproduce the colour: clamped linear values through 1/dGamma,
// or through the measured native curves.
extern "C" TINTOR_EXPORT _SMCColorRGB& XYZ2RGB(_SMCColorRGB& out, bool useNativeCurve, const _sMCColorXYZ& color,
                                               const _SMCClrInform& information);
// As XYZ2RGB with codes 0..topCode.
extern "C" TINTOR_EXPORT _SMCColorRGB& XYZ2RGBwithMaxRange(_SMCColorRGB& out, std::int32_t topCode, bool useNativeCurve,
                                                           const _sMCColorXYZ& color, const _SMCClrInform& information);

}  // namespace tintor
