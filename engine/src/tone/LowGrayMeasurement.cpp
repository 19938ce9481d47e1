/*
 * Shows one colour patch, reads the sensor and adds chromaticity to the reading.
 */
#include "tone/LowGrayMeasurement.h"

#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor {

std::optional<_sMCColorXYZ> showAndMeasure(const _SMCColorRGB& code, stAPIColorPatchType patch) {
    if (Kest_VEDU_DrawPatch(code.iRed, code.iGreen, code.iBlue, patch) != 0) {
        platform::log::plain("[ERROR] Low gray correction: Patch(%d, %d, %d) was not shown", code.iRed, code.iGreen,
                             code.iBlue);
        return std::nullopt;
    }
    _sMCColorXYZ reading;
    if (Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) != 0) return std::nullopt;
    // A reading of 0, 0, 0 would divide by zero, so it is returned without x and y; 20, 20, 10
    // gives 0.4 and 0.4.
    if (const double sum = reading.X + reading.Y + reading.Z; sum > 0.0) {
        reading.x = reading.X / sum;
        reading.y = reading.Y / sum;
    }
    return reading;
}

}  // namespace tintor
