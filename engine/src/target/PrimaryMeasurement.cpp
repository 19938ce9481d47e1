/*
 * Shows the full primaries one after another, reads each with the sensor and stores its
 * chromaticity straight into the caller's colour information. The caller chooses whether a failure
 * ends the sequence or the remaining primaries are still tried.
 */
#include "target/PrimaryMeasurement.h"

#include <cmath>

#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

namespace tintor {

namespace {

// The chromaticity of one full primary; false when the reading failed or saw no light.
bool measureTargetPrimary(_sMCColorXYZ& primary, const _SMCColorRGB& code, stAPIColorPatchType patch) {
    LV_LOG("measure primary (%d, %d, %d)", code.iRed, code.iGreen, code.iBlue);
    Kest_VEDU_DrawPatch(code.iRed, code.iGreen, code.iBlue, patch);
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    if (Kest_VEDU_MeasureSensor(&X, &Y, &Z) == kMeasurementRejected) {
        return false;
    }
    const double sum = X + Y + Z;
    // The negated comparison also rejects NaN, and nothing is written to primary before this check
    // has passed.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        return false;
    }
    // Only x and y are set. A reading of 40, 20, 2 has the sum 62 and gives x = 0.645, y = 0.323.
    primary.x = X / sum;
    primary.y = Y / sum;
    return true;
}

}  // namespace

bool measureTargetPrimaries(_SMCClrInform& information, stAPIColorPatchType patch, OnFailedPrimary onFailure) {
    struct Primary {
        // A reference into information, so a measured primary needs no copying back.
        _sMCColorXYZ& record;
        _SMCColorRGB code;
    };
    const Primary primaries[] = {{information.stRed, {255, 0, 0}},
                                 {information.stGreen, {0, 255, 0}},
                                 {information.stBlue, {0, 0, 255}}};
    bool allMeasured = true;
    for (const Primary& primary : primaries) {
        if (!measureTargetPrimary(primary.record, primary.code, patch)) {
            allMeasured = false;
            // Primaries measured before the failure keep their new x, y even though the result is
            // false.
            if (onFailure == OnFailedPrimary::Stop) {
                return false;
            }
        }
    }
    return allMeasured;
}

}  // namespace tintor
