#pragma once

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

namespace tintor {

inline constexpr int kGrayRampSteps = 21;

// Gray level of ramp step k (0 = white, 20 = black): trunc(255 − 12.75·k).
int grayRampLevel(int step);

// The panel's gamma exponent from a 21-step gray ramp ordered white to black:
// the least-squares slope of log10((Y − Y0)/Y255) against log10(level/255)
// over the levels 63 to 255. 0 when a reading leaves a logarithm undefined.
extern "C" TINTOR_EXPORT double Kest_VEDU_Measure_Panel_Gamma(const S_COLOR_SAMPLE (&ramp)[kGrayRampSteps]);

}  // namespace tintor
