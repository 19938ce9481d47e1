#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The 3D LUT calibration of a calibration run: measure the panel, predict
// every node of the monitor's 17 × 17 × 17 3D LUT from a model of panel and
// target, correct it by measurement for the accurate options, and write it.
namespace tintor {

// Options: 1 and 3 model only; 2 and 4 also correct by measurement (3 and 4
// with the 1D gamma tables left on by the caller).
inline constexpr std::int32_t kLut3DAccurate = 2;
inline constexpr std::int32_t kLut3DAccurateWithGamma = 4;

// By the monitor's scaler: the MStar types (5, 6, 20, 21) run the MStar
// driver; Realtek, STM and Novatek (9, 13, 18, 19) have nothing to do (0);
// any other scaler -72. Every failure of the driver gives -72.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Calibration(std::int32_t option, std::int32_t one,
                                                                  double colorTemperature, double manualWhiteX,
                                                                  double manualWhiteY, double gamma, double brightness,
                                                                  double targetBlackLuminance, float systemGamma,
                                                                  stAPIColorPatchType patch, stColorSpace colorSpace);

// The MStar driver: 0; -71 when a reading of the model stage failed (the LUT
// is then not written); -72 when the target curve or the panel model cannot be
// had, working storage is missing, or the LUT was not applied. What the
// accurate stage's fine search and correction answer does not change the
// result: a node whose correction failed keeps the model's code.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_3DLUT_Calibration_MStar(std::int32_t option, std::int32_t one,
                                                                        double colorTemperature, double manualWhiteX,
                                                                        double manualWhiteY, double gamma,
                                                                        double brightness, double targetBlackLuminance,
                                                                        float systemGamma, stAPIColorPatchType patch,
                                                                        stColorSpace colorSpace);

}  // namespace tintor
