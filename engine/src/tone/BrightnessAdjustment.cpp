/*
 * Measures how bright white is at the top, middle and bottom brightness levels, then sets the
 * level whose luminance comes closest to a target. Targets at or beyond the measured ends go
 * straight to that end; others are searched by interpolating between two levels whose luminances
 * enclose the target, narrowing that bracket with each reading. White is drawn once at the start
 * and stays the patch for all readings. Two global check flags are off while the range is
 * measured, on from then on, and off again on each successful return.
 */
#include "tone/BrightnessAdjustment.h"

#include <cmath>
#include <optional>

#include "frame/RunGlobals.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "platform/NumericConversion.h"

namespace tintor {
namespace {

// The search may not run forever on a monitor whose light jumps about.
constexpr int kMaximumSearchSteps = 64;

// tolerance serves two purposes: a move smaller than it counts as a stall, and half of it is the
// luminance error at which the search is satisfied. stallLimit is the number of small moves in a
// row that ends the search.
struct BrightnessScale {
    double top;
    double middle;
    double bottom;
    double tolerance;
    int stallLimit;
};

BrightnessScale scaleFor(bool fullScale) {
    std::uint32_t bottom = 0;
    Kest_VEDU_GetMinBrightnessLevel(&bottom);
    const double top = fullScale ? 255.0 : 100.0;
    // Adding 0.5 before floor rounds the middle to the nearest level: 255 gives 128, 100 gives 50.
    // The search accepts an error of 0.25 on the full scale and 1.0 on the 0..100 scale.
    return BrightnessScale{top, std::floor(top / 2.0 + 0.5), static_cast<double>(bottom), fullScale ? 0.5 : 2.0,
                           fullScale ? 20 : 5};
}

void setLuminanceChecks(bool enabled) {
    g_bCheckMinBrightness = enabled;
    g_bCheckMaxBrightness = enabled;
}

// Fractions are cut off, and a level that cannot be converted counts as a failed write without a
// command being sent.
bool writeLevel(double level) {
    const auto value = platform::truncateClamped<std::uint16_t>(level);
    return value && Kest_VEDU_SetBrightness(*value) == 0;
}

std::optional<double> readLuminance() {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (Kest_VEDU_MeasureSensor(&x, &y, &z) != 0) {
        return std::nullopt;
    }
    return y;
}

// Rounds halves up, so 249.5 becomes 250; a value that cannot be converted becomes 0.
std::uint32_t nearestWhole(double luminance) {
    return platform::truncateClamped<std::uint32_t>(std::floor(luminance + 0.5)).value_or(0);
}

// Sets one end level and measures once more.
std::int32_t settleAt(double level) {
    if (!writeLevel(level)) return kBrightnessCommandFailed;
    if (!readLuminance()) return kBrightnessMeasurementFailed;
    setLuminanceChecks(false);
    return 0;
}

}  // namespace

std::int32_t Kest_VEDU_AdjustBrightness(std::uint32_t* maximumLuminance, std::uint32_t* minimumLuminance,
                                        bool fullScale, stAPIColorPatchType patch, double targetLuminance) {
    const BrightnessScale scale = scaleFor(fullScale);
    std::uint32_t current = 0;
    if (Kest_VEDU_GetBrightness(&current) != 0) {
        return kBrightnessCommandFailed;
    }
    Kest_VEDU_DrawPatch(255, 255, 255, patch);
    setLuminanceChecks(false);

    // Range: white must fall strictly from the top level to the bottom one.
    double rangeReadings[3] = {};
    const double rangeLevels[3] = {scale.top, scale.middle, scale.bottom};
    for (int i = 0; i < 3; ++i) {
        if (!writeLevel(rangeLevels[i])) return kBrightnessCommandFailed;
        const auto luminance = readLuminance();
        if (!luminance) return kBrightnessMeasurementFailed;
        // The top reading must be below 2000, each later one below the reading before it. Readings
        // of 300, 180, 40 pass, 300, 300, 40 fail, and the negated comparison fails a NaN too.
        const double limit = (i == 0) ? 2000.0 : rangeReadings[i - 1];
        if (!(*luminance < limit)) return kBrightnessMeasurementFailed;
        rangeReadings[i] = *luminance;
    }
    const double topLuminance = rangeReadings[0];
    const double middleLuminance = rangeReadings[1];
    const double bottomLuminance = rangeReadings[2];
    // Reached only with all three readings valid; the recorded range can widen here but never
    // shrink.
    g_nMaxLightness = std::max(g_nMaxLightness, topLuminance);
    g_nMinLightness = std::min(g_nMinLightness, bottomLuminance);
    g_bLightnessRangeMeasured = true;

    setLuminanceChecks(true);
    if (maximumLuminance != nullptr) *maximumLuminance = nearestWhole(topLuminance);
    if (minimumLuminance != nullptr) *minimumLuminance = nearestWhole(bottomLuminance);

    // A target of exactly 1000 asks for the top level without a closing measurement. It is tested
    // first, so it applies even when the top level reads above 1000.
    if (targetLuminance == 1000.0) {
        if (!writeLevel(scale.top)) return kBrightnessCommandFailed;
        setLuminanceChecks(false);
        return 0;
    }
    // After these two returns the target lies strictly between the bottom and top luminances,
    // which the bracket below relies on.
    if (targetLuminance >= topLuminance) return settleAt(scale.top);
    if (targetLuminance <= bottomLuminance) return settleAt(scale.bottom);

    // Secant search inside the bracket that holds the target.
    const bool lowerHalf = middleLuminance >= targetLuminance;
    double low = lowerHalf ? scale.bottom : scale.middle;
    double high = lowerHalf ? scale.middle : scale.top;
    double lowLuminance = lowerHalf ? bottomLuminance : middleLuminance;
    double highLuminance = lowerHalf ? middleLuminance : topLuminance;
    double previousLevel = lowerHalf ? 0.0 : 100.0;
    double bestError = 1000.0;
    double bestLevel = 0.0;
    double lastWritten = -1.0;
    int stallCount = 0;
    double error = 0.0;
    for (int step = 0; step < kMaximumSearchSteps; ++step) {
        if (!(highLuminance > lowLuminance)) {
            break;  // both ends read the target: nothing left to interpolate
        }
        // On the 0..100 scale with 180 at level 50, 300 at level 100 and a target of 200, f = 50 +
        // 50 * 20 / 120 = 58.33 and level 58 is written. If that reads 205, the upper end moves to
        // 58.33 and the next f is 50 + 8.33 * 20 / 25 = 56.67.
        const double f = low + (high - low) * (targetLuminance - lowLuminance) / (highLuminance - lowLuminance);
        const double level = std::trunc(f);
        if (!writeLevel(level)) return kBrightnessCommandFailed;
        lastWritten = level;
        const auto luminance = readLuminance();
        if (!luminance) return kBrightnessMeasurementFailed;
        // The bracket keeps the fractional f although the monitor received the truncated level. A
        // reading equal to the target moves the lower end and gives an error of 0.
        if (*luminance > targetLuminance) {
            high = f;
            highLuminance = *luminance;
            error = *luminance - targetLuminance;
        } else {
            low = f;
            lowLuminance = *luminance;
            error = targetLuminance - *luminance;
        }
        if (error < bestError) {
            bestError = error;
            bestLevel = level;
        }
        // Counts small moves in a row; one larger move resets it to 0. This ends a search that
        // hardly moves while its error is still too large.
        stallCount = std::fabs(previousLevel - f) < scale.tolerance ? stallCount + 1 : 0;
        previousLevel = f;
        if (!(error > scale.tolerance / 2.0 && stallCount < scale.stallLimit)) {
            break;
        }
    }
    // The last step need not be the best one, so the level with the smallest error is written
    // again unless it is already set. No reading follows.
    if (bestLevel != lastWritten && !writeLevel(bestLevel)) {
        return kBrightnessCommandFailed;
    }
    setLuminanceChecks(false);
    return 0;
}

}  // namespace tintor
