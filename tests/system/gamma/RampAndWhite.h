#pragma once

#include <cmath>
#include <vector>

#include "lab/description/Colorimetry.h"

// What the system tests compute from instrument readings themselves: the gamma
// of a 21-step grey ramp and the colour temperature of a white.
namespace ramp {

// Code of step k of the ramp: round(255 k / 20).
inline int codeOfStep(int k) { return static_cast<int>(std::lround(255.0 * k / 20.0)); }

// Least-squares exponent of (L - black)/(white - black) against code/255 over
// the ramp's inner steps that rise clear of the noise (1 % of the span).
inline double fittedGamma(const std::vector<double>& luminances) {
    double sxx = 0.0, sxy = 0.0;
    for (int k = 1; k < 20; ++k) {
        const double relative = (luminances[k] - luminances[0]) / (luminances[20] - luminances[0]);
        if (relative < 0.01) continue;
        const double lx = std::log(codeOfStep(k) / 255.0);
        sxx += lx * lx;
        sxy += lx * std::log(relative);
    }
    return sxy / sxx;
}

// McCamy's correlated colour temperature of a reading.
inline double mcCamyTemperature(const lab::Xyz& xyz) {
    const double sum = xyz.X + xyz.Y + xyz.Z;
    const double n = (xyz.X / sum - 0.3320) / (xyz.Y / sum - 0.1858);
    return -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
}

}  // namespace ramp
