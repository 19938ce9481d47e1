// The two patch sets of the validation family that keep nothing they measure.
#include <algorithm>
#include <optional>

#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"
#include "results/ValidationAlgorithm.h"
#include "results/ValidationDifferences.h"
#include "target/TargetColorSpaceBuilders.h"

namespace tintor {
namespace {

// The low-grey run covers levels 0 to 54, with equal red, green and blue codes.
constexpr std::int32_t kLowGreyLevels = 55;
// Steps per channel; the full grid visits 17 × 17 × 17 = 4913 colours.
constexpr int kGridLevels = 17;

using DrawOperation = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, stAPIColorPatchType);

// Draws a code, reads it and compares it with its target; nothing when the reading failed.
std::optional<PatchComparison> measureAgainstTarget(DrawOperation draw, const _SMCColorRGB& code,
                                                    const stAPIColorPatchType& patch, const _SMCClrInform& target) {
    // The patch must be on screen before the sensor is read, or the reading would belong to the
    // previous colour. The drawing function is a parameter because the two sets below use
    // different ones.
    draw(code.iRed, code.iGreen, code.iBlue, patch);
    double X = 0.0, Y = 0.0, Z = 0.0;
    // Any non-zero sensor status counts as a failed reading, and X, Y and Z are then not used.
    if (Kest_VEDU_MeasureSensor(&X, &Y, &Z) != 0) return std::nullopt;
    return compareWithTarget(withChromaticity(X, Y, Z), code, target);
}

}  // namespace

std::int32_t Kest_VEDU_Validation_LowGrayColors(stAPIColorPatchType patch, double colorTemperature, double gamma,
                                                double brightness, double /*unused*/, float systemGamma,
                                                stColorSpace colorSpace) {
    // The target is built once, before the loop, and stays fixed, so all levels are judged against
    // the same white and tone settings.
    const _SMCClrInform target =
        assignTargetColorSpace(colorSpace, colorTemperature, gamma, brightness, systemGamma, patch);
    for (std::int32_t level = 0; level < kLowGreyLevels; ++level) {
        const auto comparison = measureAgainstTarget(&Kest_VEDU_DrawPatch, {level, level, level}, patch, target);
        // The first failed reading ends the set at once: the remaining levels are not drawn and
        // the caller gets only the failure code. Levels already measured have been logged but are
        // stored nowhere.
        if (!comparison) return kValidationSetReadingFailed;
        platform::log::plain("Low gray validation [%d]: dE94 %6.4f, dE ITP %6.4f", level, comparison->dDeltaE94,
                             comparison->dDeltaEITP);
    }
    return 0;
}

std::int32_t Kest_VEDU_Validation_full3DLUT(stAPIColorPatchType patch, double colorTemperature, double gamma,
                                            double brightness, float systemGamma, stColorSpace colorSpace) {
    const _SMCClrInform target =
        assignTargetColorSpace(colorSpace, colorTemperature, gamma, brightness, systemGamma, patch);
    // Grid steps lie 16 codes apart. Step 15 gives 240, while step 16 would give 256 and is held
    // at 255, the top of the 8-bit range.
    const auto level = [](int k) { return std::min(16 * k, 255); };
    for (int r = 0; r < kGridLevels; ++r) {
        for (int g = 0; g < kGridLevels; ++g) {
            // Blue changes fastest and red slowest, so the second patch is (0, 0, 16) and the last
            // is (255, 255, 255).
            for (int b = 0; b < kGridLevels; ++b) {
                const auto comparison =
                    measureAgainstTarget(&Kest_VEDU_Vali_DrawPatch, {level(r), level(g), level(b)}, patch, target);
                // Only the success of the reading matters here; the differences are dropped
                // without being logged. One failure leaves all three loops.
                if (!comparison) return kValidationSetReadingFailed;
            }
        }
    }
    return 0;
}

}  // namespace tintor
