#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"

namespace tintor {

// Corrects the darkest entries of the picture mode's own 1D LUT registers.
std::int32_t Kest_VEDU_LowGrayLUTCorrection(std::uint32_t pictureMode, stAPIColorPatchType patch, double whiteX,
                                            double whiteY, double colorTemperature, double gamma,
                                            double targetLuminance, double spare, float systemGamma,
                                            stColorSpace colorSpace);

}  // namespace tintor
