#pragma once

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

// HSV with H in degrees and S, V in percent.
namespace tintor {

extern "C" TINTOR_EXPORT ColorTriple& RGB2HSV(ColorTriple& out, const _SMCColorRGB& rgb);
extern "C" TINTOR_EXPORT _SMCColorRGB& HSV2RGB(_SMCColorRGB& out, const ColorTriple& hsv);

}  // namespace tintor
