#include "screens/validation_graphs/ValidationGrayscale.h"

#include <cmath>

#include "values/GrayscaleFunction.h"

namespace app::validation {

namespace {

// The luminance-from-index coefficients a to m, each rounded to eight places
// after the point. The engine's own function keeps the full published values;
// at index 1023 these give about 3979.61 cd/m2 where the full ones give 3993.3.
constexpr double kA = -1.3011877;
constexpr double kB = -0.02584019;
constexpr double kC = 0.08024264;
constexpr double kD = -0.10320229;
constexpr double kE = 0.13646699;
constexpr double kF = 0.02874562;
constexpr double kG = -0.0254684;
constexpr double kH = -0.0031979;
constexpr double kK = 0.00012993;
constexpr double kM = 0.00136353;

}  // namespace

double luminanceToJNDIndex(double luminance) {
    return values::jndIndexOfLuminance(luminance);
}

double jndIndexToLuminance(double jndIndex) {
    // No logarithm of an index of 0 or below: no luminance.
    if (!(jndIndex > 0.0)) return 0.0;
    const double x = std::log(jndIndex);
    const double numerator = kA + kC * x + kE * std::pow(x, 2) + kG * std::pow(x, 3) + kM * std::pow(x, 4);
    const double denominator =
        1.0 + kB * x + kD * std::pow(x, 2) + kF * std::pow(x, 3) + kH * std::pow(x, 4) + kK * std::pow(x, 5);
    return std::pow(10.0, numerator / denominator);
}

}  // namespace app::validation
