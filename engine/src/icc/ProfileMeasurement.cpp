/*
 * Shows patches and reads the sensor for a profile build, one patch at a time through
 * showAndMeasureProfilePatch. The primaries come first, as raw readings; the grid pass needs an
 * adaptation matrix and stores adapted values. One failed patch ends the pass without a result, so
 * callers do not see a partly filled set.
 */
#include "icc/ProfileMeasurement.h"

#include "monitor/Measurement.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr int kRampPatches = 21;

std::optional<_sMCColorXYZ> showAndMeasureProfilePatch(std::int32_t red, std::int32_t green,
                                                       std::int32_t blue, stAPIColorPatchType patch) {
    // The patch has to be on screen before the sensor is read; otherwise the reading would belong
    // to the previous patch.
    if (Kest_VEDU_DrawPatch(red, green, blue, patch) != 0) {
        platform::log::plain("[ERROR] Kest_VEDU_PerformProfiling(): Patch(%d, %d, %d) was not shown", red, green,
                             blue);
        return std::nullopt;
    }
    platform::log::plain("Kest_VEDU_PerformProfiling(): measure Patch(%d, %d, %d)", red, green, blue);
    _sMCColorXYZ reading;
    if (Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) != 0) return std::nullopt;
    return reading;
}

// Ramp patch k: red, green and blue in turn at 32, 64, ..., 224.
_SMCColorRGB rampPatch(int k) {
    // k = 7 gives level 32 × (2 + 1) = 96 in green, and k = 20 ends the ramp with blue at 224.
    const std::int32_t level = 32 * (k / 3 + 1);
    return {k % 3 == 0 ? level : 0, k % 3 == 1 ? level : 0, k % 3 == 2 ? level : 0};
}

bool measureUnusedRamp(stAPIColorPatchType patch) {
    for (int k = 0; k < kRampPatches; ++k) {
        // A grey of the same level goes before each red, green and blue triple. These readings are
        // dropped, yet a failure among them still fails the grid.
        if (k % 3 == 0) {
            const std::int32_t grey = 32 * (k / 3 + 1);
            if (!showAndMeasureProfilePatch(grey, grey, grey, patch)) return false;
        }
        const _SMCColorRGB ramp = rampPatch(k);
        if (!showAndMeasureProfilePatch(ramp.iRed, ramp.iGreen, ramp.iBlue, patch)) return false;
    }
    return true;
}

}  // namespace

std::optional<ProfileReadings> measureProfilePrimaries(stAPIColorPatchType patch) {
    ProfileReadings readings;
    // Same order as kPatches: the loop pairs the two by index, so an entry moved in one must move
    // in the other.
    _sMCColorXYZ* const targets[] = {&readings.white, &readings.black, &readings.red, &readings.green,
                                     &readings.blue};
    constexpr std::int32_t kPatches[][3] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (std::size_t i = 0; i < std::size(kPatches); ++i) {
        const auto reading = showAndMeasureProfilePatch(kPatches[i][0], kPatches[i][1], kPatches[i][2], patch);
        if (!reading) return std::nullopt;
        *targets[i] = *reading;
    }
    return readings;
}

std::optional<MeasurementGrid> measureProfileGrid(stAPIColorPatchType patch, const std::array<float, 9>& a) {
    MeasurementGrid samples{};
    for (int i = 0; i < kMeasurementGridSamples; ++i) {
        const _SMCColorRGB code = measurementGridPatch(i);
        const auto reading = showAndMeasureProfilePatch(code.iRed, code.iGreen, code.iBlue, patch);
        if (!reading) return std::nullopt;
        // The matrix is stored row by row. Adapting here means the last sample, code 255, 255,
        // 255, is already the adapted white when the grid is normalised.
        samples[static_cast<std::size_t>(i)] = {a[0] * reading->X + a[1] * reading->Y + a[2] * reading->Z,
                                                a[3] * reading->X + a[4] * reading->Y + a[5] * reading->Z,
                                                a[6] * reading->X + a[7] * reading->Y + a[8] * reading->Z, 0.0, 0.0};
        // Checked after each patch, so a lost connection ends the long series at once and not
        // after the remaining patches.
        if (Kest_VEDU_CHECK_DDCCI() != 0) {
            platform::log::plain("[ERROR] Kest_VEDU_PerformProfiling(): the monitor stopped answering");
            return std::nullopt;
        }
    }
    // Runs after the last grid sample, so a failure here discards 64 good readings.
    if (!measureUnusedRamp(patch)) return std::nullopt;
    return samples;
}

}  // namespace tintor
