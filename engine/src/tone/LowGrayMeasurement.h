#pragma once

#include <optional>

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"

// One patch of the low-grey correction shown and measured.
namespace tintor {

// Draws the code triple and measures it; nothing when the patch was not shown
// or the reading was rejected. x and y are set when the reading has light.
std::optional<_sMCColorXYZ> showAndMeasure(const _SMCColorRGB& code, stAPIColorPatchType patch);

}  // namespace tintor
