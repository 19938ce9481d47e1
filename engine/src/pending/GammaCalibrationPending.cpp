// The colour-space 1D gamma stage is not part of this build: it leaves the monitor's LUTs as they are.
#include "tone/GammaCalibration.h"

namespace tintor {

std::int32_t Kest_VEDU_GammaCorrectionWithColorSpaceConversion(bool, bool, double, double, double, double, double,
                                                               double, float, stAPIColorPatchType, stColorSpace) {
    return 0;
}

}  // namespace tintor
