#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"

namespace tintor {

// HDR calibration: 1 PQ, 2 HLG, 3 PQ HDR-signal only. 0 or -12.
std::int32_t Kest_VEDU_HDR_Calibration(std::int32_t hdrMode, std::int32_t peakLuminance, std::int32_t curveOption,
                                       const float* peakLuminances, std::int32_t lut3DOption, bool internalPattern,
                                       stColorSpace colorSpace, stAPIColorPatchType patch, double colorTemperature,
                                       double whiteX, double whiteY, float systemGamma);

}  // namespace tintor
