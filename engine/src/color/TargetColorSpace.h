#pragma once

#include <cstdint>

#include "color/ColorRecords.h"

// Pure steps of building a target colour information from the run's targets.
namespace tintor {

// The two readings of the colour-space ids. The target builders give BT.709
// for 0, 6 and every id outside 1..11; the target white-point routine gives
// the NTSC set for 6 and leaves 0 and the ids outside 1..11 to be measured.
// Both measure id 4 and id 3 with all six values 0, and keep id 3's own values
// otherwise.
enum class ColorSpaceTable { Builders, WhitePoint };

// True when the table leaves the id's primaries to be measured on the panel.
bool primariesAreMeasured(const stColorSpace& colorSpace, ColorSpaceTable table);

// Writes the primaries of the colour-space id into the colour space's six
// values (ids 3 and 4, and the measured ids, keep their own) and into the red,
// green and blue x, y.
void assignTargetPrimaries(stColorSpace& colorSpace, _SMCClrInform& information,
                           ColorSpaceTable table = ColorSpaceTable::Builders);

// Sets the white of `information` from a colour temperature (K) and white
// luminance (cd/m²): D65 at exactly 6500 K, D50 at 5000 K, the daylight locus
// otherwise. A temperature outside the locus returns its failure code and
// leaves the white untouched.
std::int32_t assignTargetWhite(_SMCClrInform& information, double colorTemperature, double whiteLuminance);

}  // namespace tintor
