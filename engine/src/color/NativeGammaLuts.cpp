#include "color/NativeGammaLuts.h"

namespace tintor {

NativeGammaLut measuredPanelNativeGammaLUTRed{};
NativeGammaLut measuredPanelNativeGammaLUTGreen{};
NativeGammaLut measuredPanelNativeGammaLUTBlue{};

}  // namespace tintor
