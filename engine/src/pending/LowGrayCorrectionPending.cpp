// Low-grey correction is not part of this build: the LUT registers stay as they are.
#include "tone/LowGrayCorrection.h"

namespace tintor {

std::int32_t Kest_VEDU_LowGrayLUTCorrection(std::uint32_t, stAPIColorPatchType, double, double, double, double,
                                            double, double, float, stColorSpace) {
    return 0;
}

}  // namespace tintor
