#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Correction of one channel's 256-entry gamma LUT from a sparse measurement of
// the panel: every input code is sent to the panel code whose measured relative
// luminance meets the target tone curve there, and the codes between such
// anchors are filled in.
//
// measured: luminance by drawn code, 0 where there is no reading (a reading
// that is not a finite number counts as none); the white reading sits at
// whiteIndex. lut: the output, filled from index 0. maxCode: the scaler's top
// LUT value. gamma: the target gamma value, whose gamma code picks the target.
// Each answers 0, or kGammaCorrectionFailed (lut untouched) when the
// measurement has no usable white or an entry has no value.
namespace tintor {

inline constexpr std::int32_t kGammaCorrectionFailed = -14;

extern "C" {
// Table method: linear filling, then range and monotonic repairs.
TINTOR_EXPORT std::int32_t Kest_VEDU_CorrectGammaTBL(const double* measured, std::uint16_t* lut,
                                                     std::int32_t maxCode, std::int32_t whiteIndex, double gamma);
// Curve method: filling along the target curve.
TINTOR_EXPORT std::int32_t Kest_VEDU_CorrectGammaTBL_Curve(const double* measured, std::uint16_t* lut,
                                                           std::int32_t maxCode, std::int32_t whiteIndex,
                                                           double gamma);
// Curve method of Realtek scalers: reads the monitor IDs, which may pick a
// panel-specific target.
TINTOR_EXPORT std::int32_t Kest_VEDU_CorrectGammaTBL_Curve_Realtek(const double* measured, std::uint16_t* lut,
                                                                   std::int32_t maxCode, std::int32_t whiteIndex,
                                                                   double gamma);
}

}  // namespace tintor
