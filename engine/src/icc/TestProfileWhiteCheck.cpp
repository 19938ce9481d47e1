/*
 * Carries out one measure-and-correct step for the white of the test profile. It saves and
 * installs the profile, measures white through it, and either accepts the result or moves the
 * caller's target white half the error the other way. The saved file is the last built profile, so
 * a moved white shows in a later check once the profile has been rebuilt from it. False stands for
 * both a correction and a failure; the unchanged temperature input marks the failure. The test
 * profile stays installed on return, and undoing that is left to restoreTemporalProfile.
 */
#include "icc/TestProfileWhiteCheck.h"

#include <cmath>
#include <optional>

#include "color/ColorTemperature.h"
#include "color/RgbXyzConversions.h"
#include "icc/ChromaticAdaptation.h"
#include "icc/TestProfile.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr int kReadings = 3;

double toleranceFor(double targetColorTemperature) {
    return targetColorTemperature == 9300.0 || targetColorTemperature == 5000.0 ? 100.0 : 70.0;
}

// The colour temperature of the white through the test profile; nothing when
// the white could not be shown or read, or its reading has no temperature.
std::optional<double> measureWhiteColorTemperature(stAPIColorPatchType patch) {
    if (Kest_VEDU_DrawTestPatch(255, 255, 255, patch) != 0) return std::nullopt;
    double sum[3] = {};
    for (int i = 0; i < kReadings; ++i) {
        double reading[3] = {};
        // One failed reading gives up the whole measurement instead of going on with fewer.
        if (Kest_VEDU_MeasureSensor(&reading[0], &reading[1], &reading[2]) == -1) return std::nullopt;
        for (int k = 0; k < 3; ++k) sum[k] += reading[k];
    }
    // The sums need no division by the number of readings, because chromaticity is a ratio in
    // which that factor cancels out.
    const double total = sum[0] + sum[1] + sum[2];
    // Refuses a black or NaN reading before it becomes a divisor.
    if (!(total > 0.0)) return std::nullopt;
    const double temperature = Kest_VEDU_CalculateCT(sum[0] / total, sum[1] / total);
    if (temperature == kNoColorTemperature || !std::isfinite(temperature)) return std::nullopt;
    return temperature;
}

bool refuse(const char* why) {
    platform::log::plain("[ERROR] AdjustColorTempOnProfile(): %s", why);
    return false;
}

}  // namespace

bool AdjustColorTempOnProfile(double* colorTemperature, _SMCClrInform* information, float* normalisedWhite,
                              float* luminance, float* adaptation, stAPIColorPatchType patch,
                              double targetColorTemperature) {
    if (!colorTemperature || !information || !normalisedWhite || !luminance || !adaptation) {
        return refuse("an output is missing");
    }
    // The order matters: the installation takes the file that the save has just written, and is
    // skipped if the save fails.
    if (!saveTestICCProfile() || !installTemporalProfile()) return refuse("the test profile is not on the display");
    const auto measured = measureWhiteColorTemperature(patch);
    if (!measured) return refuse("the white through the test profile has no reading");

    // Positive when the white measures too high. Measured 6700 K against a target of 6500 K gives
    // 200, outside the 70 K tolerance, so an input of 6500 K moves to 6400 K.
    const double error = *measured - targetColorTemperature;
    const double tolerance = toleranceFor(targetColorTemperature);
    platform::log::plain("AdjustColorTempOnProfile(): measured %.1f K, target %.1f K", *measured,
                         targetColorTemperature);
    if (error >= -tolerance && error <= tolerance) return true;

    // The moved white is worked out in full before any output changes.
    const double moved = *colorTemperature - error / 2.0;
    double x = 0.0;
    double y = 0.0;
    if (Kest_VEDU_CCT2xy(&x, &y, moved) != 0) return refuse("the moved colour temperature has no daylight white");
    // The correction is built on a copy, so the refusals below leave the caller's record as it
    // was.
    _SMCClrInform movedInformation = *information;
    movedInformation.stDataSet.dColorTemperature = moved;
    const double whiteLuminance = information->stDataSet.dBrightness;
    // Only the chromaticity moves; the white keeps its luminance.
    movedInformation.stWhite = {x * whiteLuminance / y, whiteLuminance, (1.0 - x - y) * whiteLuminance / y, x, y};
    _sMCColorXYZ white;
    RGB2XYZ(white, {255, 255, 255}, movedInformation);
    // The ratios are tested, not just X and Z, because the ratios are what the caller receives.
    if (!(white.Y > 0.0) || !std::isfinite(white.X / white.Y) || !std::isfinite(white.Z / white.Y)) {
        return refuse("the target colour information gives no white");
    }
    *colorTemperature = moved;
    *information = movedInformation;
    normalisedWhite[0] = static_cast<float>(white.X / white.Y);
    normalisedWhite[1] = 1.0F;
    normalisedWhite[2] = static_cast<float>(white.Z / white.Y);
    // Elements 0 to 8 are left alone, so the caller's array must have room for at least 12 floats.
    luminance[9] = 0.0F;
    luminance[10] = static_cast<float>(white.Y);
    luminance[11] = 0.0F;
    // Has to follow the three assignments to normalisedWhite, from which the matrix is computed.
    Kest_VEDU_chromAdaptMatrix_wXYZ(normalisedWhite, adaptation);
    // The moved white has not been measured yet, so the answer is still false.
    return false;
}

}  // namespace tintor
