#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "color/ToneCurveTables.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The chromaticity of the white a calibration aims at, published for the
// target builders and the gamut mapping.
namespace tintor {

// Chromaticity of the current target white.
extern double g_targetWhite_X, g_targetWhite_Y;

// A primary reading failed, or the primaries and white give no white.
inline constexpr std::int32_t kTargetWhitePointFailed = -11;

// Clears the published target white (a run starts from none).
void resetTargetWhitePoint();

// Prepares the engine's tone table of the gamma code (DICOM, sRGB, BT.1886 or
// HLG; system gamma 100 takes that of the brightness), then publishes the
// chromaticity of RGB (255, 255, 255) under the colour space's primaries
// (measured on the panel where the id leaves them to it) and the white of the
// colour temperature (6504 K counts as D65) at the brightness. Returns 0;
// kTargetWhitePointFailed, kColorTemperatureOutOfRange or the curve's failure
// code with nothing published.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Calculate_TargetWhitePoint(stColorSpace colorSpace,
                                                                           stAPIColorPatchType patch,
                                                                           double colorTemperature, double gamma,
                                                                           double brightness, float systemGamma);

// As above through the caller's curve; of the engine's tables only the DICOM
// one is prepared.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Calculate_TargetWhitePointWithTargetGammaCurve(
    stColorSpace colorSpace, const ToneCurve& targetCurve, stAPIColorPatchType patch, double colorTemperature,
    double gamma, double brightness);

}  // namespace tintor
