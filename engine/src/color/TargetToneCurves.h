#pragma once

#include <cstdint>
#include <span>

#include "color/ToneCurveTables.h"
#include "tintor/TintorExport.h"

// Generators of the normalised target tone curves. Each returns 0, or
// kToneCurveFailed (curve untouched) when its input gives no curve.
namespace tintor {

// curve[i] = (i/(n − 1))^gamma; needs at least two points.
extern "C" TINTOR_EXPORT std::int32_t calculateNormalgammaCurve(std::span<double> curve, double gamma);

// sRGB decoding curve, linear below 0.03928.
extern "C" TINTOR_EXPORT std::int32_t calculateSRGBgammaCurve(std::span<double> curve);

// BT.1886 EOTF between black and white luminance (cd/m²), normalised to its last entry.
extern "C" TINTOR_EXPORT std::int32_t calculateBT1886gammaCurve(std::span<double> curve, double whiteLuminance,
                                                                double blackLuminance);

// DICOM GSDF curve between the two luminances; also rewrites DICOM_New_Index.
extern "C" TINTOR_EXPORT std::int32_t calculateDICOMgammaCurve(ToneCurve& curve, double maximumLuminance,
                                                               double minimumLuminance);

// The curves above lifted to a black level: with offset o = b − k and span
// s = w − o, curve[i] = (curve[i]·s + o)/(curve[255]·s + o).
extern "C" TINTOR_EXPORT std::int32_t calculateNormalgammaCurveWithTargetBlackBrightness(ToneCurve& curve, double gamma,
                                                                                         double white, double black,
                                                                                         double blackOffset);
extern "C" TINTOR_EXPORT std::int32_t calculateSRGBgammaCurveWithTargetBlackBrightness(ToneCurve& curve, double white,
                                                                                       double black,
                                                                                       double blackOffset);
extern "C" TINTOR_EXPORT std::int32_t calculateBT1886gammaCurveWithTargetBlackBrightness(ToneCurve& curve, double white,
                                                                                         double black,
                                                                                         double blackOffset);
extern "C" TINTOR_EXPORT std::int32_t calculateDICOMgammaCurveWithTargetBlackBrightness(ToneCurve& curve, double white,
                                                                                        double black,
                                                                                        double blackOffset);

}  // namespace tintor
