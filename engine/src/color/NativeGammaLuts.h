#pragma once

#include "color/ColorRecords.h"

namespace tintor {

// The panel's measured native response per channel.
extern NativeGammaLut measuredPanelNativeGammaLUTRed;
extern NativeGammaLut measuredPanelNativeGammaLUTGreen;
extern NativeGammaLut measuredPanelNativeGammaLUTBlue;

}  // namespace tintor
