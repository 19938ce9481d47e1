// HDR calibration is not part of this build: the HDR tables stay as they are.
#include "tone/HdrCalibration.h"

namespace tintor {

std::int32_t Kest_VEDU_HDR_Calibration(std::int32_t, std::int32_t, std::int32_t, const float*, std::int32_t, bool,
                                       stColorSpace, stAPIColorPatchType, double, double, double, float) {
    return 0;
}

}  // namespace tintor
