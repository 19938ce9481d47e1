#pragma once

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

namespace tintor {

extern "C" {
// Measures the white through the test profile (saved, installed, then white
// shown and read three times). True when its colour temperature is within
// 100 K (targets of exactly 9300 K and 5000 K) or 70 K of the target. Otherwise
// moves the temperature input by half the error the other way and sets the
// colour information's white, the normalised white `normalisedWhite` (3),
// elements 9 to 11 of `luminance` and the adaptation matrix `adaptation` (9)
// from it, and answers false. Also false, with every input unchanged, when the
// test profile could not be saved or installed, the white could not be shown
// or measured, the reading has no colour temperature, the moved temperature
// has no daylight white, or the colour information gives that white no
// luminance.
TINTOR_EXPORT bool AdjustColorTempOnProfile(double* colorTemperature, _SMCClrInform* information,
                                            float* normalisedWhite, float* luminance, float* adaptation,
                                            stAPIColorPatchType patch, double targetColorTemperature);
}

}  // namespace tintor
