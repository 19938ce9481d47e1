/*
 * Reads up to five full patches from the panel in a fixed order, black, white, red, green and
 * blue, and copies each result into two sets of records before the next patch is shown. The
 * helpers build on each other: one shows and reads a patch, the next adds chromaticity and rejects
 * a dark reading, and a third spreads a value over both arrays. The same patch settings serve all
 * readings, so the values in a record belong together. The first failure ends the sequence.
 */
#include "tone/HdrWhiteBalance.h"

#include <cmath>

#include "color/ColorRecords.h"
#include "monitor/Measurement.h"
#include "monitor/PanelInformation.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "tone/HdrCalibration.h"

namespace tintor {
namespace {

constexpr std::uint32_t kPanelWithoutBlackReading = 4;

// Shows a patch and reads it: 0, the patch's failure code, or -11.
std::int32_t measurePatch(std::int32_t red, std::int32_t green, std::int32_t blue, const stAPIColorPatchType& patch,
                          _sMCColorXYZ& reading) {
    // A display failure keeps its own code, while a failed sensor reading below is turned into
    // -11, so the caller can tell the two apart.
    if (const std::int32_t shown = Kest_VEDU_DrawPatch(red, green, blue, patch); shown != kMonitorOk) {
        platform::log::plain("[HDR] Patch (%d, %d, %d) could not be shown: %d", red, green, blue, shown);
        return shown;
    }
    if (Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) != kMonitorOk) {
        platform::log::plain("[HDR] Reading of patch (%d, %d, %d) failed", red, green, blue);
        return kHdrMeasurementFailed;
    }
    return kMonitorOk;
}

// Measures a patch and its chromaticity; a reading of no light has none (-11).
std::int32_t measureChromaticity(std::int32_t red, std::int32_t green, std::int32_t blue,
                                 const stAPIColorPatchType& patch, _sMCColorXYZ& reading) {
    if (const std::int32_t result = measurePatch(red, green, blue, patch, reading); result != kMonitorOk) {
        return result;
    }
    const double sum = reading.X + reading.Y + reading.Z;
    // The sum is the divisor for x and y. Written as a negation, the test also catches a NaN,
    // which would pass a plain "sum <= 0" check.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        platform::log::plain("[HDR] Patch (%d, %d, %d) read no light", red, green, blue);
        return kHdrMeasurementFailed;
    }
    // For example X 95, Y 100 and Z 109 sum to 304 and give x = 0.3125 and y = 0.3289.
    reading.x = reading.X / sum;
    reading.y = reading.Y / sum;
    return kMonitorOk;
}

// Applies `store` to the first `count` records of each array. `second` may be null, and when both
// pointers are equal each record is stored once; otherwise both arrays must hold at least `count`
// records.
template <class Store>
void storeInBoth(sHDRData* first, sHDRData* second, std::int32_t count, Store store) {
    for (std::int32_t i = 0; i < count; ++i) {
        store(first[i]);
        if (second != nullptr && second != first) store(second[i]);
    }
}

}  // namespace

std::int32_t setRGBWBValueofHDRData(sHDRData* first, sHDRData* second, std::int32_t count,
                                    stAPIColorPatchType patch) {
    if (first == nullptr || count < 1) return kHdrCalibrationFailed;

    // Starts at 0 so that a panel type the call does not fill in leads to the black patch being
    // measured.
    std::uint32_t panelType = 0;
    Kest_VEDU_GetPanelType(&panelType);
    double black = 0.0;
    if (panelType != kPanelWithoutBlackReading) {
        _sMCColorXYZ reading;
        // Black uses the plain reading without chromaticity, because a panel that emits no light
        // gives a sum of 0, which measureChromaticity would reject.
        if (const std::int32_t result = measurePatch(0, 0, 0, patch, reading); result != kMonitorOk) return result;
        black = reading.Y;
    }
    storeInBoth(first, second, count, [&](sHDRData& record) { record.fMinLuminance = static_cast<float>(black); });

    _sMCColorXYZ white;
    if (const std::int32_t result = measureChromaticity(255, 255, 255, patch, white); result != kMonitorOk) {
        return result;
    }
    // The luminance of the white patch becomes the peak luminance, so patch settings that dim the
    // white also lower the peak stored here.
    storeInBoth(first, second, count, [&](sHDRData& record) {
        record.fPeakLuminance = static_cast<float>(white.Y);
        record.fWhiteX = static_cast<float>(white.x);
        record.fWhiteY = static_cast<float>(white.y);
    });

    // Pairs each patch colour with pointers to the record fields that receive its x and y, so one
    // loop serves all three primaries.
    struct Primary {
        std::int32_t red, green, blue;
        float sHDRData::*x;
        float sHDRData::*y;
    };
    constexpr Primary kPrimaries[] = {{255, 0, 0, &sHDRData::fRedX, &sHDRData::fRedY},
                                      {0, 255, 0, &sHDRData::fGreenX, &sHDRData::fGreenY},
                                      {0, 0, 255, &sHDRData::fBlueX, &sHDRData::fBlueY}};
    for (const Primary& primary : kPrimaries) {
        _sMCColorXYZ reading;
        if (const std::int32_t result = measureChromaticity(primary.red, primary.green, primary.blue, patch, reading);
            result != kMonitorOk) {
            return result;
        }
        // Only the chromaticity of a primary is kept; its luminance is dropped.
        storeInBoth(first, second, count, [&](sHDRData& record) {
            record.*primary.x = static_cast<float>(reading.x);
            record.*primary.y = static_cast<float>(reading.y);
        });
    }
    return kMonitorOk;
}

}  // namespace tintor
