#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

namespace tintor {

// Result of Kest_VEDU_CCT2xy for a temperature outside 4000–25000 K or a missing output.
inline constexpr std::int32_t kColorTemperatureOutOfRange = -31;
// Kest_VEDU_CalculateCT of a chromaticity on the pole of McCamy's formula, or of NaN.
inline constexpr double kNoColorTemperature = 0.0;

// Chromaticity of the daylight locus at a colour temperature (K); writes x and y.
// 6500 K gives exactly (0.3127, 0.329) and 5000 K (0.3457, 0.3585). Outside
// 4000–25000 K returns kColorTemperatureOutOfRange and leaves x and y untouched.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_CCT2xy(double* x, double* y, double temperature);

// Correlated colour temperature (K) of a chromaticity by McCamy's cubic.
extern "C" TINTOR_EXPORT double Kest_VEDU_CalculateCT(double x, double y);

// White luminance over the contrast ratio; 0 for a contrast ratio of 0.
extern "C" TINTOR_EXPORT double Kest_VEDU_CalculateTargetBlackBrightness(double contrastRatio, double whiteLuminance);

}  // namespace tintor
