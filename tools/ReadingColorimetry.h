#pragma once

#include <array>
#include <optional>

#include "lab/description/Colorimetry.h"

// Colorimetry of instrument readings for the engine run, computed here and
// never by the engine: chromaticity, CIE 1976 u'v', correlated colour
// temperature (Robertson's isotherms), the distance of a white to a target
// chromaticity, and the gamma of a grey ramp.
namespace driver {

struct UvPrime {
    double u = 0.0;
    double v = 0.0;
};

// Nothing for a reading with no light (X + Y + Z not above 0).
std::optional<lab::Chromaticity> chromaticityOf(const lab::Xyz& reading);

UvPrime uvPrimeOf(lab::Chromaticity c);

// Robertson's method on the CIE 1960 UCS; nothing outside its 1667 K to
// infinity range.
std::optional<double> correlatedColourTemperature(lab::Chromaticity c);

// How far a white lies from the target white's chromaticity, luminance aside.
struct WhiteDistance {
    double deltaUvPrime = 0.0;
    double deltaE2000 = 0.0;  // CIEDE2000 (Little CMS), both at equal luminance, the target as reference white
};

WhiteDistance distanceToTarget(lab::Chromaticity white, lab::Chromaticity target);

// A grey ramp of 21 equal code steps (0, 255/20, ..., 255), luminance of each.
inline constexpr int kGreyRampSteps = 21;
using GreyRamp = std::array<double, kGreyRampSteps>;

// The 8-bit code of ramp step k.
int greyRampCode(int step);

// Least-squares exponent of the ramp's black-corrected relative luminance
// against the relative code (steps below 1 % of white left out). Nothing when
// white is not above black or no step qualifies.
std::optional<double> fittedGamma(const GreyRamp& luminance);

}  // namespace driver
