#pragma once

#include "color/ColorRecords.h"

namespace tintor {

// The panel's measured native response per channel.
extern NativeGammaLut measuredPanelNativeGammaLUTRed;
extern NativeGammaLut measuredPanelNativeGammaLUTGreen;
extern NativeGammaLut measuredPanelNativeGammaLUTBlue;

// Back to the state at load (all zero): a run never reads another run's or monitor's curves.
void resetNativeGammaLuts();

}  // namespace tintor
