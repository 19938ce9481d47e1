/*
 * Holds the three per-channel native response curves as shared mutable globals, zeroed at load and
 * again by the reset.
 */
#include "color/NativeGammaLuts.h"

namespace tintor {

NativeGammaLut measuredPanelNativeGammaLUTRed{};
NativeGammaLut measuredPanelNativeGammaLUTGreen{};
NativeGammaLut measuredPanelNativeGammaLUTBlue{};

void resetNativeGammaLuts() {
    measuredPanelNativeGammaLUTRed = {};
    measuredPanelNativeGammaLUTGreen = {};
    measuredPanelNativeGammaLUTBlue = {};
}

}  // namespace tintor
