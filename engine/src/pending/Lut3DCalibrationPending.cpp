// 3D LUT calibration is not part of this build: the stage leaves the monitor as
// it is and lets the run go on.
#include "lut3d/GamutServices.h"

namespace tintor {

std::int32_t Kest_VEDU_3DLUT_Calibration(std::int32_t, std::int32_t, double, double, double, double, double, double,
                                         float, stAPIColorPatchType, stColorSpace) {
    return 0;
}

}  // namespace tintor
