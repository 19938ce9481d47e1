#pragma once

#include "color/ColorRecords.h"
#include "lut3d/Lut3DResultCodes.h"
#include "monitor/PatchTypes.h"

// One reading of the 3D LUT calibration.
namespace tintor {

// Shows the code with `patch` and reads its X, Y, Z (x and y from them when
// they have light). False when the patch could not be shown or the reading
// failed: a reading of another patch is no reading of this one.
bool showAndReadPatch(_SMCColorRGB code, stAPIColorPatchType patch, _sMCColorXYZ& reading);

}  // namespace tintor
