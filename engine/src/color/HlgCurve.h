#pragma once

#include <cstdint>

#include "color/HdrCurveRecords.h"
#include "color/ToneCurveTables.h"
#include "tintor/TintorExport.h"

// The 1024-code HLG target curve.
namespace tintor {

// Fills the HLG curve for system gamma, peak and black luminance (cd/m²); each
// channel is normalised by its value at code 1023. kToneCurveFailed, table
// untouched, for a peak or system gamma not above 0 or a black level below 0.
extern "C" TINTOR_EXPORT std::int32_t buildStandardHLGCurve(HLGCurveTable& table, double systemGamma,
                                                            double peakLuminance, double blackLuminance);

// buildStandardHLGCurve with its arguments in the calibration's order.
extern "C" TINTOR_EXPORT std::int32_t calculateTargetHLGCurve(HLGCurveTable& table, double peakLuminance,
                                                              double blackLuminance, double systemGamma);

// The requested HLG system gamma, or that of the peak luminance when the request is 100.
double hlgSystemGamma(float requested, double peakLuminance);

// The 256-point target curve of the HLG curve: entry j is the normalised red
// light of code 4j, entry 255 that of code 1023. kToneCurveFailed, curve
// untouched, when calculateTargetHLGCurve refuses its arguments.
std::int32_t calculateTargetHLGToneCurve(ToneCurve& curve, double peakLuminance, double blackLuminance,
                                         double systemGamma);

// Builds an HLG curve on a work table, with the system gamma of the peak when asked.
extern "C" TINTOR_EXPORT std::int32_t HDRHLGTest(bool useSystemGammaOfPeak, double peakLuminance, double blackLuminance,
                                                 double systemGamma);

}  // namespace tintor
