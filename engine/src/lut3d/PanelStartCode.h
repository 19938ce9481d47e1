#pragma once

#include "color/ColorRecords.h"

// The panel code that the panel model says shows a colour: where the
// measured-correction algorithms start a grid point from.
namespace tintor {

// True when every channel's measured native curve holds a response (its
// entry at code 255 lies above 0).
bool nativeCurvesMeasured();

// XYZ2RGB of the colour under the panel colour information, through the
// measured native curves; while none are measured, through the panel's gamma
// (all-zero curves would send every colour to black).
_SMCColorRGB panelStartCode(const _sMCColorXYZ& color, const _SMCClrInform& panel);

}  // namespace tintor
