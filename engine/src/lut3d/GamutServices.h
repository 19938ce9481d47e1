#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"

// Gamut mapping and 3D LUT calibration as the calibration run calls them.
namespace tintor {

std::int32_t Kest_VEDU_GamutMapping(double colorTemperature, double manualWhiteX, double manualWhiteY, double gamma,
                                    double targetBrightness, float systemGamma, bool isPanelTypeFive,
                                    bool isQuarnetPanelTypeFour, std::int32_t one, stAPIColorPatchType patch,
                                    stColorSpace colorSpace);

constexpr std::size_t kGamutWorkBufferBytes = 8 * 1024;
struct GamutWorkBuffers {
    unsigned char buffers[6][kGamutWorkBufferBytes];
};

std::int32_t Kest_VEDU_GamutMapping_With_Whitepoint_Calibration(double colorTemperature, double gamma,
                                                                double targetBrightness, float systemGamma,
                                                                GamutWorkBuffers& work, stColorSpace colorSpace,
                                                                std::int32_t one, stAPIColorPatchType patch);

std::int32_t Kest_VEDU_3DLUT_Calibration(std::int32_t option, std::int32_t one, double colorTemperature,
                                         double manualWhiteX, double manualWhiteY, double gamma, double brightness,
                                         double targetBlackLuminance, float systemGamma, stAPIColorPatchType patch,
                                         stColorSpace colorSpace);

}  // namespace tintor
