/*
 * Turns a sensor reading into chromaticity and colour temperature, and a target temperature into
 * chromaticity, giving nothing instead of unusable numbers.
 */
#include "tone/WhitePointMeasurement.h"

#include <cmath>

#include "color/ColorTemperature.h"
#include "monitor/Measurement.h"

namespace tintor {

std::optional<WhiteReading> measureWhite() {
    WhiteReading reading;
    if (Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) != 0) {
        return std::nullopt;
    }
    const double sum = reading.X + reading.Y + reading.Z;
    // The negated comparison also rejects a NaN sum, and the divisions below need a sum above
    // zero.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        return std::nullopt;
    }
    reading.x = reading.X / sum;
    reading.y = reading.Y / sum;
    reading.z = reading.Z / sum;
    reading.cct = Kest_VEDU_CalculateCT(reading.x, reading.y);
    if (!std::isfinite(reading.cct)) {
        return std::nullopt;
    }
    return reading;
}

std::optional<TargetChromaticity> targetChromaticityFor(double temperatureKelvin) {
    double x = 0.3127;
    double y = 0.329;
    if (Kest_VEDU_CCT2xy(&x, &y, temperatureKelvin) != 0 || !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    // The three coordinates add up to 1, so x 0.31 and y 0.33 give z 0.36.
    return TargetChromaticity{x, y, 1.0 - x - y};
}

}  // namespace tintor
