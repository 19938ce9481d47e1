#pragma once

#include <cstdint>

#include "color/ToneCurveTables.h"

// What the colour-space 1D gamma stage aims at: the target tone curve of a gamma
// code, the scaler's LUT range, and when the panel's native response is derived
// from the measured grey ramp.
namespace tintor::gamma {

// Largest LUT value of the scaler type (1023 for a type without its own range).
std::int32_t colorSpaceLutTop(std::int32_t scalerType);

struct PowerLawTarget {
    double exponent = 0.0;
    bool derivesNativeResponse = false;
};

// The power law a gamma code asks for on this scaler and monitor (extended id 0
// when the monitor has none), with the panel-specific exponent adjustments.
PowerLawTarget powerLawTargetFor(std::int32_t gammaCode, std::int32_t scalerType, std::uint32_t extendedId);

// The target curve of a gamma code: DICOM between the measured luminance range,
// sRGB, BT.1886 and HLG up to the white luminance, otherwise the power law of
// `powerExponent`. A system gamma of 100 asks for the HLG system gamma of the
// white luminance. 0, or kToneCurveFailed when the code's curve cannot be built.
std::int32_t buildTargetToneCurve(ToneCurve& curve, std::int32_t gammaCode, double powerExponent,
                                  double whiteLuminance, float systemGamma);

struct ColorSpaceTarget {
    ToneCurve curve{};
    bool derivesNativeResponse = false;
};

// The stage's target curve, its power law adjusted for the scaler and monitor,
// and whether the native response is derived. 0, or kToneCurveFailed.
std::int32_t buildColorSpaceTarget(std::int32_t gammaCode, std::int32_t scalerType, std::uint32_t extendedId,
                                   double whiteLuminance, float systemGamma, ColorSpaceTarget& target);

}  // namespace tintor::gamma
