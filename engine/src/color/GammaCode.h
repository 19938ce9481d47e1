#pragma once

#include <cstdint>

namespace tintor {

// Gamma codes of the special tone curves; codes 10 to 26 are power laws of code/10.
inline constexpr std::int32_t kGammaCodeDicom = 30;
inline constexpr std::int32_t kGammaCodeHlg = 32;
inline constexpr std::int32_t kGammaCodeSrgb = 33;
inline constexpr std::int32_t kGammaCodeBt1886 = 34;
inline constexpr std::int32_t kGammaCodeHdr = 1000;

// trunc((gamma + 0.01) × 10): 2.2 gives 22, 1.8 gives 18, 100.0 gives 1000.
// A value outside the int32 range is clamped; NaN gives 0.
std::int32_t gammaCodeOf(double gamma);

}  // namespace tintor
