#pragma once

#include <cstdint>

#include "tone/HdrCurveRecords.h"

// The 1024-code HLG target curve.
namespace tintor {

// Fills the HLG curve for system gamma, peak and black luminance (cd/m²); each
// channel is normalised by its value at code 1023. kToneCurveFailed, table
// untouched, for a peak or system gamma not above 0 or a black level below 0.
std::int32_t buildStandardHLGCurve(HLGCurveTable& table, double systemGamma, double peakLuminance,
                                   double blackLuminance);

// buildStandardHLGCurve with its arguments in the calibration's order.
std::int32_t calculateTargetHLGCurve(HLGCurveTable& table, double peakLuminance, double blackLuminance,
                                     double systemGamma);

// Builds an HLG curve on a work table, with the system gamma of the peak when asked.
std::int32_t HDRHLGTest(bool useSystemGammaOfPeak, double peakLuminance, double blackLuminance,
                        double systemGamma);

}  // namespace tintor
