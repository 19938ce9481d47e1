#pragma once

#include <cstdint>

#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// White and colorants of a profile from four readings taken on the spot.
namespace tintor {

inline constexpr std::int32_t kColorantReadingFailed = -51;

extern "C" {
// Shows and measures white, red, green and blue (each with `patch`). The white
// out is A × `white` (three floats), each component within 0.002 of D50 set to
// D50's; the colorants out are A × each primary's reading over the white
// reading's Y, red, green and blue with X, Y, Z each (nine doubles). 0, or
// kColorantReadingFailed with the outputs untouched when an argument is
// missing, a patch was not shown or its reading rejected, the white reading has
// no luminance or a value is not finite.
TINTOR_EXPORT std::int32_t Kest_VEDU_GeneratePWB(const float* white, double* adaptedWhite, const float* adaptation,
                                                 double* colorants, stAPIColorPatchType patch);
}

}  // namespace tintor
