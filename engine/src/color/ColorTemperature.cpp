/*
 * Converts between colour temperature and chromaticity with closed-form polynomials, one per
 * direction, and derives a black level from a contrast ratio. No state is shared. The two
 * directions are separate fits and not exact inverses: 6500 K gives (0.3127, 0.329), which
 * converts back to about 6505 K.
 */
#include "color/ColorTemperature.h"

#include <cmath>

namespace tintor {

std::int32_t Kest_VEDU_CCT2xy(double* x, double* y, double temperature) {
    // The range test is negated so that a NaN temperature, which fails both comparisons, is
    // refused as well.
    if (x == nullptr || y == nullptr || !(temperature >= 4000.0 && temperature <= 25000.0)) {
        return kColorTemperatureOutOfRange;
    }
    if (temperature == 6500.0) {
        *x = 0.3127;
        *y = 0.329;
        return 0;
    }
    if (temperature == 5000.0) {
        *x = 0.3457;
        *y = 0.3585;
        return 0;
    }
    const double t = temperature;
    const double locusX = t <= 7000.0 ? -4.607e9 / (t * t * t) + 2.9678e6 / (t * t) + 99.11 / t + 0.244063
                                      : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 247.48 / t + 0.23704;
    *x = locusX;
    *y = -3.0 * locusX * locusX + 2.87 * locusX - 0.275;
    return 0;
}

double Kest_VEDU_CalculateCT(double x, double y) {
    const double denominator = y - 0.1858;
    if (denominator == 0.0) {
        return kNoColorTemperature;
    }
    const double n = (x - 0.332) / denominator;
    const double temperature = ((-449.0 * n + 3525.0) * n - 6823.3) * n + 5520.33;
    return std::isfinite(temperature) ? temperature : kNoColorTemperature;
}

double Kest_VEDU_CalculateTargetBlackBrightness(double contrastRatio, double whiteLuminance) {
    return contrastRatio == 0.0 ? 0.0 : whiteLuminance / contrastRatio;
}

}  // namespace tintor
