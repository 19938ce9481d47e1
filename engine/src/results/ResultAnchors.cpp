/*
 * Measures the white and primaries of a result and derives from them the colours the tone check
 * compares with. The measuring half writes into the measurement record, and the target half reads
 * the brightness and chromaticities back from it, so measureResultAnchors has to succeed first.
 * Target luminance and white come from the targets, while the primaries combine measured
 * tristimulus values with target chromaticities.
 */
#include "results/ResultAnchors.h"

#include "color/ColorTemperature.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "results/ResultGamut.h"

namespace tintor {
namespace {

constexpr int kResultWhiteReadings = 5;

template <class Chromaticity>
void setChromaticity(Chromaticity& record, double X, double Y, double Z) {
    const double sum = X + Y + Z;
    record.X = X;
    record.Y = Y;
    record.Z = Z;
    record.x = X / sum;
    record.y = Y / sum;
}

// Averages X, Y and Z and derives the chromaticity from the means, not from five separate x, y
// pairs. A rejected reading returns before anything is stored.
bool measureResultWhite(_SCalibrationMeasurement& measurement, const stAPIColorPatchType& patch) {
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    double sumX = 0.0, sumY = 0.0, sumZ = 0.0;
    for (int i = 0; i < kResultWhiteReadings; ++i) {
        double X = 0.0, Y = 0.0, Z = 0.0;
        if (Kest_VEDU_MeasureSensor(&X, &Y, &Z) != 0) return false;
        sumX += X;
        sumY += Y;
        sumZ += Z;
    }
    ResultWhite& white = measurement.stWhiteResult;
    setChromaticity(white, sumX / kResultWhiteReadings, sumY / kResultWhiteReadings, sumZ / kResultWhiteReadings);
    white.z = white.Z / (white.X + white.Y + white.Z);
    measurement.dResultBrightness = white.Y;
    measurement.dResultColorTemp = Kest_VEDU_CalculateCT(white.x, white.y);
    return true;
}

bool measureResultPrimary(ResultPrimary& primary, std::int32_t red, std::int32_t green, std::int32_t blue,
                          const stAPIColorPatchType& patch) {
    Kest_VEDU_DrawPatch(red, green, blue, patch);
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (Kest_VEDU_MeasureSensor(&X, &Y, &Z) != 0) return false;
    setChromaticity(primary, X, Y, Z);
    return true;
}

// Keeps the measured X, Y and Z next to the target x and y, so the two halves of the record
// generally describe different colours.
_sMCColorXYZ targetPrimary(const ResultPrimary& measured, double x, double y) {
    return {measured.X, measured.Y, measured.Z, x, y};
}

}  // namespace

bool measureResultAnchors(_SCalibrationMeasurement& measurement, const stAPIColorPatchType& patch) {
    // The chain stops at the first rejected reading: later colours are not drawn, but earlier ones
    // stay in the record.
    return measureResultWhite(measurement, patch) && measureResultPrimary(measurement.stRedResult, 255, 0, 0, patch) &&
           measureResultPrimary(measurement.stGreenResult, 0, 255, 0, patch) &&
           measureResultPrimary(measurement.stBlueResult, 0, 0, 255, patch);
}

std::optional<_SMCClrInform> resultTargetColorInformation(const _SCalibrationMeasurement& measurement,
                                                          const _SCalibrationTargetInformation& targets,
                                                          double gamma) {
    _SMCClrInform information;
    const double luminance =
        targets.dTargetBrightness == 1000.0 ? measurement.dResultBrightness : targets.dTargetBrightness;
    information.stDataSet = {luminance, targets.dTargetColorTemp, gamma};
    double x = 0.0, y = 0.0;
    if (Kest_VEDU_CCT2xy(&x, &y, targets.dTargetColorTemp) != 0) return std::nullopt;
    // Scales the white so that Y equals the luminance. With x = 0.3, y = 0.3 and a luminance of
    // 120, X is 0.3 * 120 / 0.3 = 120 and Z is 0.4 * 120 / 0.3 = 160.
    information.stWhite = {x * luminance / y, luminance, (1.0 - x - y) * luminance / y, x, y};
    const ClrSpaceTraiangleCoords measured = {measurement.stRedResult.x,   measurement.stRedResult.y,
                                              measurement.stGreenResult.x, measurement.stGreenResult.y,
                                              measurement.stBlueResult.x,  measurement.stBlueResult.y};
    const ClrSpaceTraiangleCoords p = resultGamutOf(targets.eColorSpace, targets.stPrimaries, measured).primaries;
    information.stRed = targetPrimary(measurement.stRedResult, p.RedX1, p.RedY1);
    information.stGreen = targetPrimary(measurement.stGreenResult, p.GreenX2, p.GreenY2);
    information.stBlue = targetPrimary(measurement.stBlueResult, p.BlueX3, p.BlueY3);
    return information;
}

}  // namespace tintor
