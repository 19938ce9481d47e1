// Gamut mapping and 3D LUT calibration are not part of this build: each stage
// leaves the monitor as it is and lets the run go on.
#include "lut3d/GamutServices.h"

namespace tintor {

std::int32_t Kest_VEDU_GamutMapping(double, double, double, double, double, float, bool, bool, std::int32_t,
                                    stAPIColorPatchType, stColorSpace) {
    return 0;
}

std::int32_t Kest_VEDU_GamutMapping_With_Whitepoint_Calibration(double, double, double, float, GamutWorkBuffers&,
                                                                stColorSpace, std::int32_t, stAPIColorPatchType) {
    return 0;
}

std::int32_t Kest_VEDU_3DLUT_Calibration(std::int32_t, std::int32_t, double, double, double, double, double, double,
                                         float, stAPIColorPatchType, stColorSpace) {
    return 0;
}

}  // namespace tintor
