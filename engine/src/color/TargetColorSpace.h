#pragma once

#include <cstdint>

#include "color/ColorRecords.h"

// Pure steps of building a target colour information from the run's targets.
namespace tintor {

// Writes the primaries of the colour-space id into the colour space's six
// values (ids 3 and 4 keep their own) and into the red, green and blue x, y.
void assignTargetPrimaries(stColorSpace& colorSpace, _SMCClrInform& information);

// Sets the white of `information` from a colour temperature (K) and white
// luminance (cd/m²): D65 at exactly 6500 K, D50 at 5000 K, the daylight locus
// otherwise. A temperature outside the locus returns its failure code and
// leaves the white untouched.
std::int32_t assignTargetWhite(_SMCClrInform& information, double colorTemperature, double whiteLuminance);

}  // namespace tintor
