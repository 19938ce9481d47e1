#pragma once

#include <cstdint>

#include "color/ToneCurveTables.h"

// The target tone curve of a 3D LUT calibration, by gamma code, in the
// engine's table that the colour conversions read for that code.
namespace tintor {

// Fills the curve of the gamma code and returns the table holding it:
// DICOM (30) between g_b_DICOM_Bright_Max and g_b_DICOM_Bright_Min into
// DICOM_Out_Gamma and Advanced_Out_Gamma; sRGB (33) and BT.1886 (34, white =
// brightness, black 0) into Advanced_Out_Gamma; HLG (32; system gamma 100
// takes that of the brightness) into HDR_Out_Gamma; HDR (1000) is the
// HDR_Out_Gamma the run prepared (prepareHdrTargetCurve), which is checked,
// not built; every other code the power curve of code / 10 into
// Advanced_Out_Gamma. Null when the code's curve cannot be had (a builder
// refused its luminances, an HDR table that holds no curve, an exponent not
// above 0).
const ToneCurve* prepareLut3DTargetCurve(double gamma, double brightness, float systemGamma);

// True when the table is a tone curve: finite, within 0..1, never falling,
// and above 0 at its end.
bool isToneCurve(const ToneCurve& curve);

// HDR_Out_Gamma for an HDR target of the run's HDR option, black 0 as for the
// HLG code: 2 the HLG curve of the peak and system gamma (100: that of the
// peak), 1 and 3 the PQ curve up to the peak, flat above; each normalised to
// the peak. Any other option, or a peak that gives no curve, leaves the table
// all zero (no curve) and returns false.
bool prepareHdrTargetCurve(std::int32_t hdrOption, double peakLuminance, float systemGamma);

}  // namespace tintor
