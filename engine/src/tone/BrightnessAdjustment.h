#pragma once

#include <cstdint>

#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

namespace tintor {

constexpr std::int32_t kBrightnessMeasurementFailed = -21;
constexpr std::int32_t kBrightnessCommandFailed = -22;

// Sets the brightness control so that full white reaches `targetLuminance`
// (cd/m^2; exactly 1000 asks for the top level). Writes the luminance at the
// top and bottom level to the two outputs. 0, -21 or -22.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_AdjustBrightness(std::uint32_t* maximumLuminance,
                                                                 std::uint32_t* minimumLuminance, bool fullScale,
                                                                 stAPIColorPatchType patch, double targetLuminance);

}  // namespace tintor
