#pragma once

#include <cstdint>

#include "color/ColorRecords.h"
#include "color/ToneCurveTables.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// What the low-grey correction aims at: the target tone curve of the run's
// gamma, and the panel's own primaries and white as measured.
namespace tintor {

// The target curve of a gamma value by its gamma code: 30 DICOM between the
// run's measured black and white, 33 sRGB, 34 BT.1886 for the white luminance,
// 32 the HLG curve (system gamma of the white luminance when `systemGamma` is
// 100), any other code the power law code/10. 0, or kToneCurveFailed (curve
// untouched) when the curve's inputs give none.
std::int32_t buildLowGrayTargetCurve(ToneCurve& curve, double gamma, double whiteLuminance, float systemGamma);

// Measures white, red, green and blue and writes them, with the data set
// (luminance, McCamy temperature of the white, gamma), into `information`.
// 0, or -1 when a measurement failed; `information` is then unchanged.
extern "C" TINTOR_EXPORT std::int32_t getMeasuredPanelColorSpace(_SMCClrInform& information, stAPIColorPatchType patch,
                                                                 double luminance, double gamma);

// XYZ of a code triple under a colour information (its gamma code's curve).
extern "C" TINTOR_EXPORT _sMCColorXYZ getTargetXYZ(const _SMCColorRGB& code, const _SMCClrInform& information);

}  // namespace tintor
