#include "lut3d/Lut3DMeasurement.h"

#include <cmath>

#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"

namespace tintor {

bool showAndReadPatch(_SMCColorRGB code, stAPIColorPatchType patch, _sMCColorXYZ& reading) {
    // A pattern the monitor did not take leaves the one before on the screen;
    // its reading would be taken for this code's and move the node by the
    // colour of another patch.
    if (Kest_VEDU_DrawPatch(code.iRed, code.iGreen, code.iBlue, patch) != 0) return false;
    _sMCColorXYZ read;
    if (Kest_VEDU_MeasureSensor(&read.X, &read.Y, &read.Z) == -1) return false;
    const double sum = read.X + read.Y + read.Z;
    if (sum > 0.0 && std::isfinite(sum)) {
        read.x = read.X / sum;
        read.y = read.Y / sum;
    }
    reading = read;
    return true;
}

}  // namespace tintor
