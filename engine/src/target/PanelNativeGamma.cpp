/*
 * Fills the red, green and blue response tables either by showing and reading greys on the panel
 * or from grey samples already taken. In both cases X feeds the red table, Y the green and Z the
 * blue, each divided by the same component of a white reading, and a power law helps to fill the
 * levels without a reading. Both functions work on a local NativeTables and copy it to the
 * caller's tables as their last step, so an early failure return leaves those unchanged.
 */
#include "target/PanelNativeGamma.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "color/ToneCurveTables.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

namespace tintor {

namespace {

constexpr int kLevels = 256;

struct Xyz {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Each component becomes a divisor, so each must be above zero on its own; one isfinite test on
// the sum is enough because an infinite component makes the sum infinite.
bool hasLightInEveryChannel(const Xyz& white) {
    return white.X > 0.0 && white.Y > 0.0 && white.Z > 0.0 && std::isfinite(white.X + white.Y + white.Z);
}

// Shows the grey level and reads it; false when the reading was rejected.
bool measureGray(std::int32_t level, stAPIColorPatchType patch, Xyz& reading) {
    LV_LOG("measure native response of level %d", level);
    Kest_VEDU_DrawPatch(level, level, level, patch);
    return Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) == kMonitorOk;
}

struct NativeTables {
    NativeGammaLut red{};
    NativeGammaLut green{};
    NativeGammaLut blue{};

    void set(int level, double code, double redValue, double greenValue, double blueValue) {
        red[level] = {code, redValue};
        green[level] = {code, greenValue};
        blue[level] = {code, blueValue};
    }
};

}  // namespace

std::int32_t Kest_VEDU_Measure_Panel_Native_Gamma_LUT(NativeGammaLut& red, NativeGammaLut& green,
                                                      NativeGammaLut& blue, std::int32_t limit,
                                                      stAPIColorPatchType patch, double gamma) {
    Xyz white;
    if (!measureGray(255, patch, white) || !hasLightInEveryChannel(white)) {
        return kNativeGammaMeasurementFailed;
    }
    // A negative limit becomes -1, so only the white is measured and the whole table follows the
    // power law; a limit of 300 becomes 255, the last index.
    const int lastMeasured = std::clamp(limit, -1, kLevels - 1);
    NativeTables tables;
    for (int level = 0; level < kLevels; ++level) {
        const double code = level / 255.0;
        if (level <= lastMeasured) {
            Xyz reading;
            if (!measureGray(level, patch, reading)) {
                return kNativeGammaMeasurementFailed;
            }
            // With limit 255 the white is read a second time here, so entry 255 can differ
            // slightly from 1.
            tables.set(level, code, reading.X / white.X, reading.Y / white.Y, reading.Z / white.Z);
        } else {
            const double value = std::pow(code, gamma);
            tables.set(level, code, value, value, value);
        }
    }
    red = tables.red;
    green = tables.green;
    blue = tables.blue;
    return 0;
}

std::int32_t Kest_VEDU_Generate_Panel_Native_Gamma_LUT(NativeGammaLut& red, NativeGammaLut& green,
                                                       NativeGammaLut& blue, std::int32_t maxCode,
                                                       const S_COLOR_SAMPLE* samples, std::int32_t count,
                                                       bool copyGreen, double gamma) {
    // A maxCode of at most 255 keeps the indexing of the 256-entry arrays in range, and at least 1
    // keeps level / maxCode defined.
    if (maxCode < 1 || maxCode >= kLevels || samples == nullptr || count <= 0 || !std::isfinite(gamma)) {
        return kToneCurveFailed;
    }
    // Readings by level; the last sample of a level counts.
    std::array<bool, kLevels> sampled{};
    std::array<Xyz, kLevels> readings{};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t level = samples[i].stRGB.iRed;
        // Must come before level is used as an index into sampled and readings.
        if (level < 0 || level > maxCode) {
            return kToneCurveFailed;
        }
        sampled[level] = true;
        readings[level] = {samples[i].stXYZ.X, samples[i].stXYZ.Y, samples[i].stXYZ.Z};
    }
    const Xyz white = readings[maxCode];
    // Both ends need a sample: the interpolation starts from level 0, and maxCode supplies the
    // white and closes the last gap.
    if (!sampled[0] || !sampled[maxCode] || !hasLightInEveryChannel(white)) {
        return kToneCurveFailed;
    }

    // Deviation of each channel from the power law, linear between sampled levels.
    std::array<std::array<double, kLevels>, 3> deviation{};
    // Relative to maxCode, so it reaches 1 there; the white normalised by itself is also 1, which
    // makes the deviation at maxCode 0.
    const auto reference = [&](int level) { return std::pow(static_cast<double>(level) / maxCode, gamma); };
    int previous = 0;
    for (int level = 0; level <= maxCode; ++level) {
        if (!sampled[level]) continue;
        const Xyz& reading = readings[level];
        const double normalised[3] = {reading.X / white.X, reading.Y / white.Y, reading.Z / white.Z};
        for (int channel = 0; channel < 3; ++channel) {
            auto& values = deviation[channel];
            values[level] = normalised[channel] - reference(level);
            // Fills the gap back to the previous sample. With deviations of 0.01 at level 10 and
            // 0.03 at level 20, level 15 gets 0.01 + 0.02 * 5 / 10 = 0.02.
            for (int between = previous + 1; between < level; ++between) {
                values[between] = values[previous] + (values[level] - values[previous]) *
                                                         (between - previous) / (level - previous);
            }
        }
        previous = level;
    }

    NativeTables tables;
    // Starts from the caller's tables because the loop sets only 0..maxCode; the entries above
    // keep what the caller had in them.
    tables.red = red;
    tables.green = green;
    tables.blue = blue;
    for (int level = 0; level <= maxCode; ++level) {
        const double r = reference(level);
        const int source[3] = {copyGreen ? 1 : 0, 1, copyGreen ? 1 : 2};
        // The code stays on the 255 scale whatever maxCode is: with maxCode 127, entry 127 holds
        // the code 127/255 (about 0.498) and the response 1.
        tables.set(level, level / 255.0, r + deviation[source[0]][level], r + deviation[source[1]][level],
                   r + deviation[source[2]][level]);
    }
    red = tables.red;
    green = tables.green;
    blue = tables.blue;
    return 0;
}

}  // namespace tintor
