#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace app::report {

// One value per 8-bit level.
using LevelCurve = std::array<double, 256>;

// The target-curve code of a stored target gamma: trunc((gamma + 0.01) * 10),
// in double precision; 0 for a gamma that is not a number.
std::int32_t gammaCode(float targetGamma);

// What a gamma code selects.
enum class ToneTargetKind { PowerLaw, Dicom, Srgb, Bt1886 };
ToneTargetKind toneTargetKind(std::int32_t code);

// The power law level^exponent on levels 0 to 255.
LevelCurve powerLawCurve(double exponent);

// The ITU-R BT.1886 reference EOTF (gamma 2.4) for white Lw and black Lb in
// cd/m2, divided by its value at level 255: level 0 is Lb / Lw, level 255 is 1.
// Empty when the curve has no shape: Lw not above Lb, a negative Lb, or a value that is not a number.
std::optional<LevelCurve> bt1886Curve(double whiteLuminance, double blackLuminance);

// The sRGB curve with the linear part below 0.03928; level 255 is 1.
LevelCurve srgbCurve();

}  // namespace app::report
