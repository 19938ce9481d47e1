#pragma once

#include "color/ColorRecords.h"

// HSV with H in degrees and S, V in percent.
namespace tintor {

ColorTriple& RGB2HSV(ColorTriple& out, const _SMCColorRGB& rgb);
_SMCColorRGB& HSV2RGB(_SMCColorRGB& out, const ColorTriple& hsv);

}  // namespace tintor
