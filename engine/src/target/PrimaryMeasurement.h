#pragma once

#include "color/ColorRecords.h"
#include "monitor/PatchTypes.h"

// Measuring the panel's own primaries for a target that leaves them to the panel.
namespace tintor {

enum class OnFailedPrimary { Stop, Continue };

// Shows full red, green and blue in that order and sets each primary's x, y
// from its reading. A failed reading, or one without light, leaves that
// primary as it was; Stop then shows no further patch. True when all three
// primaries were measured.
bool measureTargetPrimaries(_SMCClrInform& information, stAPIColorPatchType patch, OnFailedPrimary onFailure);

}  // namespace tintor
