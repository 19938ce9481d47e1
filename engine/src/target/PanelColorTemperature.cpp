/*
 * Shows one white patch, sums the X, Y, Z of five sensor readings of it and turns the chromaticity
 * of their mean into a colour temperature. The patch is drawn once before the loop, and the first
 * rejected reading ends the measurement without a partial average.
 */
#include "target/PanelColorTemperature.h"

#include <cmath>

#include "color/ColorTemperature.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"

namespace tintor {

namespace {

constexpr int kPanelWhiteReadings = 5;

}  // namespace

double Kest_VEDU_Measure_Panel_ColorTemperature(stAPIColorPatchType patch) {
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    double sumX = 0.0, sumY = 0.0, sumZ = 0.0;
    for (int reading = 0; reading < kPanelWhiteReadings; ++reading) {
        double x = 0.0, y = 0.0, z = 0.0;
        if (Kest_VEDU_MeasureSensor(&x, &y, &z) == kMeasurementRejected) return kPanelColorTemperatureFailed;
        sumX += x;
        sumY += y;
        sumZ += z;
    }
    const double meanX = sumX / kPanelWhiteReadings, meanY = sumY / kPanelWhiteReadings,
                 meanZ = sumZ / kPanelWhiteReadings;
    const double sum = meanX + meanY + meanZ;
    // Written as !(sum > 0.0) so that a NaN fails too; sum is the divisor in the next step.
    if (!(sum > 0.0) || !std::isfinite(sum)) return kPanelColorTemperatureFailed;
    const double temperature = Kest_VEDU_CalculateCT(meanX / sum, meanY / sum);
    return temperature == kNoColorTemperature ? kPanelColorTemperatureFailed : temperature;
}

}  // namespace tintor
