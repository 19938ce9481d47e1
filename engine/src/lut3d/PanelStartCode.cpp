/*
 * Converts a wanted colour into a panel code, letting the shared measured curve tables decide
 * whether the native curves or the panel's gamma are used.
 */
#include "lut3d/PanelStartCode.h"

#include <cmath>

#include "color/NativeGammaLuts.h"
#include "color/RgbXyzConversions.h"

namespace tintor {

namespace {

bool holdsResponse(const NativeGammaLut& curve) {
    const double top = curve.back().dResponse;
    return std::isfinite(top) && top > 0.0;
}

}  // namespace

bool nativeCurvesMeasured() {
    // One channel without a usable response rules out the native curves for all three.
    return holdsResponse(measuredPanelNativeGammaLUTRed) && holdsResponse(measuredPanelNativeGammaLUTGreen) &&
           holdsResponse(measuredPanelNativeGammaLUTBlue);
}

_SMCColorRGB panelStartCode(const _sMCColorXYZ& color, const _SMCClrInform& panel) {
    _SMCColorRGB code;
    XYZ2RGB(code, nativeCurvesMeasured(), color, panel);
    return code;
}

}  // namespace tintor
