#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "color/ToneCurveTables.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// The low-grey correction: the darkest entries (grey codes 0 to 55) of the
// picture mode's own 1D LUT registers, corrected level by level on scalers 6
// and 21 until grey codes 5, 10, ..., 55 give the light the target curve asks
// of the panel's own white.
namespace tintor {

// 0 on scalers without the correction, and when the corrected block was
// written; the code of a failed LUT read (nothing is written then), of the
// first failed entry write, or of the closing register command; or
// kToneCurveFailed when the target curve cannot be built.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_LowGrayLUTCorrection(std::uint32_t pictureMode,
                                                                     stAPIColorPatchType patch, double whiteX,
                                                                     double whiteY, double colorTemperature,
                                                                     double gamma, double targetLuminance, double spare,
                                                                     float systemGamma, stColorSpace colorSpace);

// The target curve of the gamma and the target colour information built with
// it. 0, or kToneCurveFailed (both untouched) when the curve cannot be built.
extern "C" TINTOR_EXPORT std::int32_t getTargetColorSpace(_SMCClrInform& information, ToneCurve& targetCurve,
                                                          stAPIColorPatchType patch, double whiteX, double whiteY,
                                                          double colorTemperature, double gamma, double luminance,
                                                          float systemGamma, stColorSpace colorSpace);

// Shows the grey code, measures it and gives the ΔE ITP between the measured
// colour and the colour the code has under the target colour information of
// the arguments. 0, or kLowGrayLevelFailed when the measurement failed.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_Verify_One_LowGrayColors(_SMCColorRGB code, stAPIColorPatchType patch,
                                                                         double* deltaEITP, double colorTemperature,
                                                                         double gamma, double luminance,
                                                                         float systemGamma, stColorSpace colorSpace);

}  // namespace tintor
