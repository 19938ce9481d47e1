#pragma once

#include "color/ColorRecords.h"
#include "lut3d/Lut3DNodes.h"
#include "tintor/TintorExport.h"

// How far a colour is from what the target asks for a node's input code.
namespace tintor {

// CIE94 of `color` (L*a*b* against `white`) from the target colour of the
// input code (RGB2XYZ under the target, L*a*b* against the target's white);
// the chroma weights follow the target colour. The output code plays no part.
extern "C" TINTOR_EXPORT double calculateDeltaE(_SMCColorRGB input, _SMCColorRGB output, _sMCColorXYZ color,
                                                const _SMCClrInform& target, _sMCColorXYZ white);

// The node's expected colour difference: calculateDeltaE of the colour the
// panel model gives its output code (RGB2XYZwithPanelNativeGammaLUT), against
// the target's white.
double expectedDeltaE(const S_3DLUT_NODE& node, bool useNativeCurve, const _SMCClrInform& panel,
                      const _SMCClrInform& target);

}  // namespace tintor
