/*
 * Declares two ways to run the gamma stage, one correcting measured grey tables per channel, the
 * other converting each grey through a colour model.
 */
#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The 1D gamma stage: measured grey ladder, or the colour-space model variant.
namespace tintor {

extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GammaCorrection(double targetGamma, double targetColorTemperature,
                                                                stAPIColorPatchType patch, stColorSpace colorSpace);

// `measureNativeLut` measures the native curves rather than deriving them from the ramp;
// `keepPanelColorSpace` keeps the panel's own primaries and white.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_GammaCorrectionWithColorSpaceConversion(
    bool measureNativeLut, bool keepPanelColorSpace, double targetGamma, double targetColorTemperature, double whiteX,
    double whiteY, double whiteLuminance, double targetBlackLuminance, float systemGamma, stAPIColorPatchType patch,
    stColorSpace colorSpace);

}  // namespace tintor
