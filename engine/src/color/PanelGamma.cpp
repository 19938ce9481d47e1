/*
 * Estimates a display's gamma by fitting a straight line, in log-log space, to the luminances of a
 * gray ramp. The last reading is subtracted as black, and only the brighter steps enter the fit.
 */
#include "color/PanelGamma.h"

#include <cmath>

namespace tintor {

namespace {

// Steps 0..15 hold the levels 255 down to 63.
constexpr int kFittedSteps = 16;

}  // namespace

// The cast drops the fraction: step 1 is 242.25 and gives 242, step 10 is 127.5 and gives 127.
int grayRampLevel(int step) {
    return static_cast<int>(255.0 - 12.75 * step);
}

double Kest_VEDU_Measure_Panel_Gamma(const S_COLOR_SAMPLE (&ramp)[kGrayRampSteps]) {
    const double white = ramp[0].stXYZ.Y;
    const double black = ramp[kGrayRampSteps - 1].stXYZ.Y;
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumXY = 0.0;
    for (int step = 0; step < kFittedSteps; ++step) {
        const double x = std::log10(grayRampLevel(step) / 255.0);
        // The level's ratio is fitted in single precision.
        const double y = std::log10(static_cast<float>((ramp[step].stXYZ.Y - black) / white));
        // A reading equal to black gives log10(0) and one below it gives NaN; a single such step
        // abandons the fit.
        if (!std::isfinite(y)) {
            return 0.0;
        }
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    // Dividing by white shifts every y equally, so it moves the intercept and not this slope. An
    // ideal 2.2 panel has x ≈ -0.303 and y ≈ -0.666 at level 127.
    const double slope = (kFittedSteps * sumXY - sumX * sumY) / (kFittedSteps * sumXX - sumX * sumX);
    return std::isfinite(slope) ? slope : 0.0;
}

}  // namespace tintor
