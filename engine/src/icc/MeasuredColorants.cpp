/*
 * Measures the display's white and primaries and turns them into the adapted white and colorants
 * of a profile. Four patches are shown and read in turn; the measured white contributes its
 * luminance, which scales the primaries, while the white that gets adapted is the caller's.
 * Results are collected locally and handed over after the last check, so a failure leaves the
 * output arrays untouched.
 */
#include "icc/MeasuredColorants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "icc/ChromaticAdaptation.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr double kD50Snap = 0.002;

using ColorantTriple = std::array<double, 3>;

// The matrix is stored row by row, and v is multiplied as a column vector.
ColorantTriple applyAdaptation(const float* matrix, const ColorantTriple& v) {
    ColorantTriple result{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) result[row] += matrix[3 * row + column] * v[column];
    }
    return result;
}

// The patch has to be on screen before the sensor reads it, so a failed draw skips the
// measurement.
std::optional<ColorantTriple> showAndMeasureColorant(std::int32_t red, std::int32_t green, std::int32_t blue,
                                                     stAPIColorPatchType patch) {
    if (Kest_VEDU_DrawPatch(red, green, blue, patch) != 0) return std::nullopt;
    platform::log::plain("Kest_VEDU_GeneratePWB(): measure Patch(%d, %d, %d)", red, green, blue);
    ColorantTriple reading{};
    if (Kest_VEDU_MeasureSensor(&reading[0], &reading[1], &reading[2]) != 0) return std::nullopt;
    return reading;
}

// All failures share one return code; the log line tells them apart.
std::int32_t failed(const char* why) {
    platform::log::plain("[ERROR] Kest_VEDU_GeneratePWB(): %s", why);
    return kColorantReadingFailed;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_GeneratePWB(const float* white, double* adaptedWhite, const float* adaptation,
                                              double* colorants, stAPIColorPatchType patch) {
    if (white == nullptr || adaptedWhite == nullptr || adaptation == nullptr || colorants == nullptr) {
        return failed("an argument is missing");
    }
    // White must stay first and the primaries in red, green, blue order: the code below takes
    // readings[0] as white and readings[c + 1] as primary c.
    constexpr std::int32_t kPatches[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::array<ColorantTriple, 4> readings{};
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const auto reading = showAndMeasureColorant(kPatches[i][0], kPatches[i][1], kPatches[i][2], patch);
        if (!reading) return failed("a patch was not shown or its reading was rejected");
        readings[i] = *reading;
    }
    const double whiteLuminance = readings[0][1];
    // Written as a negated comparison so that a NaN luminance is refused too; the value is a
    // divisor below.
    if (!(whiteLuminance > 0.0) || !std::isfinite(whiteLuminance)) return failed("the white has no luminance");

    ColorantTriple whiteOut = applyAdaptation(adaptation, {white[0], white[1], white[2]});
    for (std::size_t k = 0; k < 3; ++k) {
        // Works per component, so one may snap to D50 while another keeps its value. A NaN fails
        // the comparison and is left for the finite check.
        if (std::fabs(whiteOut[k] - kD50White[k]) <= kD50Snap) whiteOut[k] = kD50White[k];
    }
    std::array<double, 9> colorantsOut{};
    for (std::size_t c = 0; c < 3; ++c) {
        const ColorantTriple& primary = readings[c + 1];
        // Scales to a white luminance of 1: with white at 80 and a primary's Y at 16, that Y
        // becomes 0.2 before adaptation.
        const ColorantTriple adapted = applyAdaptation(
            adaptation, {primary[0] / whiteLuminance, primary[1] / whiteLuminance, primary[2] / whiteLuminance});
        // Three values per primary, one primary after another: green's X, Y, Z land at 3 to 5.
        std::copy(adapted.begin(), adapted.end(), colorantsOut.begin() + static_cast<std::ptrdiff_t>(3 * c));
    }
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!std::all_of(whiteOut.begin(), whiteOut.end(), finite) ||
        !std::all_of(colorantsOut.begin(), colorantsOut.end(), finite)) {
        return failed("the white or a colorant is not finite");
    }
    std::copy(whiteOut.begin(), whiteOut.end(), adaptedWhite);
    std::copy(colorantsOut.begin(), colorantsOut.end(), colorants);
    return 0;
}

}  // namespace tintor
