#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The panel's native per-channel response: entry l of each table is
// (l/255, the channel's response normalised to the white's).
namespace tintor {

// A native-response reading failed or the white gave no light.
inline constexpr std::int32_t kNativeGammaMeasurementFailed = -71;

// Measures full white, then the grey levels 0..limit; the levels above limit
// follow (l/255)^gamma. Returns 0, or kNativeGammaMeasurementFailed with the
// tables untouched.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Measure_Panel_Native_Gamma_LUT(NativeGammaLut& red,
                                                                               NativeGammaLut& green,
                                                                               NativeGammaLut& blue, std::int32_t limit,
                                                                               stAPIColorPatchType patch, double gamma);

// Builds the tables for levels 0..maxCode from grey samples (level = red
// code): at the sampled levels X, Y, Z over the white's (the sample at
// maxCode), between them the power law (l/maxCode)^gamma plus the deviation
// interpolated linearly from the neighbouring samples. copyGreen gives all
// three tables the green one. kToneCurveFailed, tables untouched, when
// maxCode is outside 1..255, gamma is not finite, a sample level lies outside
// 0..maxCode, level 0 or maxCode has no sample, or the white has no X, Y or Z.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Generate_Panel_Native_Gamma_LUT(
    NativeGammaLut& red, NativeGammaLut& green, NativeGammaLut& blue, std::int32_t maxCode,
    const S_COLOR_SAMPLE* samples, std::int32_t count, bool copyGreen, double gamma);

}  // namespace tintor
